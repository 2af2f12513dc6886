// zuno_post.exe, for scripts and the demo (not installed):
//   zuno_post TITLE MESSAGE [WPARAM [LPARAM]]   posts a message to the window with that title
//   zuno_post --lcd ITEM TEXT                    hands the service an LCD line, as an applet does
// Exits 1 when no such window exists.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/process_links.h"

namespace {

int SendLcdLine(int item, const char* text) {
  HWND service = FindWindowA(nullptr, zuno::kMonitorWindowTitle);
  if (!service) {
    std::fprintf(stderr, "zuno_post: the service is not running\n");
    return 1;
  }
  zuno::LcdLineRecord record = zuno::MakeLcdLine(static_cast<std::uint8_t>(item), text, std::strlen(text));
  COPYDATASTRUCT data{};
  data.dwData = 0;
  data.cbData = sizeof record;
  data.lpData = &record;
  SendMessageA(service, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--lcd") == 0) return SendLcdLine(std::atoi(argv[2]), argv[3]);
  if (argc < 3) {
    std::fprintf(stderr, "usage: zuno_post TITLE MESSAGE [WPARAM [LPARAM]] | --lcd ITEM TEXT\n");
    return 2;
  }
  HWND window = FindWindowA(nullptr, argv[1]);
  if (!window) {
    std::fprintf(stderr, "zuno_post: no window titled \"%s\"\n", argv[1]);
    return 1;
  }
  const UINT message = static_cast<UINT>(std::strtoul(argv[2], nullptr, 0));
  const WPARAM wParam = argc > 3 ? static_cast<WPARAM>(std::strtoul(argv[3], nullptr, 0)) : 0;
  const LPARAM lParam = argc > 4 ? static_cast<LPARAM>(std::strtol(argv[4], nullptr, 0)) : 0;
  return PostMessageA(window, message, wParam, lParam) ? 0 : 1;
}
