// zuno_post.exe, for scripts and the demo (not installed):
//   zuno_post TITLE MESSAGE [WPARAM [LPARAM]]   posts a message to the window with that title
//   zuno_post --lcd ITEM TEXT                    hands the service an LCD line, as an applet does
//   zuno_post --block                            prints the shared block's global settings
// Exits 1 when no such window (or block) exists.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/config_model.h"
#include "core/process_links.h"
#include "core/win32/shared_block.h"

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

int PrintBlockSettings() {
  auto block = zuno::win32::SharedBlock::Open();
  auto model = std::make_unique<zuno::ConfigModel>();
  if (!block || !block->CopyOut(*model)) {
    std::fprintf(stderr, "zuno_post: the service's shared block is not there\n");
    return 1;
  }
  for (int i = 0; i < zuno::kGlobalSettingCount; ++i)
    std::printf("%s=%d\n", zuno::kGlobalSettingKeys[i], static_cast<int>(model->settings.values[i]));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--lcd") == 0) return SendLcdLine(std::atoi(argv[2]), argv[3]);
  if (argc == 2 && std::strcmp(argv[1], "--block") == 0) return PrintBlockSettings();
  if (argc < 3) {
    std::fprintf(stderr, "usage: zuno_post TITLE MESSAGE [WPARAM [LPARAM]] | --lcd ITEM TEXT | --block\n");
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
