// zuno_keylog SECONDS: prints the keyboard and mouse input the system sees for that long,
// with the time of each event from the first, and the text the key presses typed. The
// demo shows with it what a macro played.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/win32/input_recorder.h"

namespace {

std::string KeyName(DWORD virtualKey) {
  char name[64] = {};
  const UINT scan = MapVirtualKeyA(virtualKey, 0);
  if (scan != 0 && GetKeyNameTextA(static_cast<LONG>(scan << 16), name, sizeof name) > 0) return name;
  std::snprintf(name, sizeof name, "VK 0x%02lX", static_cast<unsigned long>(virtualKey));
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
  zuno::tools::InputRecorder recorder;
  if (!recorder.Hooked()) {
    std::printf("the input hooks could not be installed\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(seconds > 0 ? seconds : 5) * 1000);

  std::string typed;
  bool shift = false;
  std::int64_t first = -1;
  for (const zuno::tools::RecordedInput& input : recorder.Events()) {
    if (first < 0) first = input.timeUs;
    const double ms = static_cast<double>(input.timeUs - first) / 1000.0;
    if (input.mouse) {
      std::printf("  %8.1f ms  mouse message 0x%04lX\n", ms, static_cast<unsigned long>(input.virtualKey));
      continue;
    }
    std::printf("  %8.1f ms  %-10s %s\n", ms, KeyName(input.virtualKey).c_str(), input.up ? "up" : "down");
    const DWORD key = input.virtualKey;
    if (key == VK_SHIFT || key == VK_LSHIFT || key == VK_RSHIFT) shift = !input.up;
    if (input.up) continue;
    if (key >= 'A' && key <= 'Z') typed += static_cast<char>(shift ? key : key - 'A' + 'a');
    if ((key >= '0' && key <= '9') || key == ' ') typed += static_cast<char>(key);
  }
  std::printf("typed: \"%s\"\n", typed.c_str());
  return 0;
}
