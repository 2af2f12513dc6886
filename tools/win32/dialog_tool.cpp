// zuno_dialog.exe: a program's dialog worked from a script (the demo), found by the
// program's file name and the dialog's width; WIDTH 0 finds the program's window with a
// caption, of any class (the keyboard window).
//   zuno_dialog wait PROGRAM WIDTH SECONDS   until such a dialog shows (exit 1: it did not)
//   zuno_dialog click PROGRAM WIDTH X Y      a real click at a point of its client area
//   zuno_dialog hold PROGRAM WIDTH X Y MS    the button held there for MS milliseconds
//   zuno_dialog shot PROGRAM WIDTH FILE.bmp  the screen under it
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/win32/program_windows.h"
#include "tools/win32/screenshot.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: zuno_dialog wait|click|hold|shot PROGRAM WIDTH ...\n");
    return 2;
  }
  const std::string verb = argv[1], program = argv[2];
  const int width = std::atoi(argv[3]);
  auto find = [&] {
    auto dialogs = width > 0 ? zuno::tools::ProgramDialogs(program, width)
                             : zuno::tools::ProgramWindows(program);
    return dialogs.empty() ? nullptr : dialogs.front();
  };
  if (verb == "wait") {
    const DWORD limit = static_cast<DWORD>(std::atoi(argv[4])) * 1000, start = GetTickCount();
    while (!find()) {
      if (GetTickCount() - start > limit) return 1;
      Sleep(100);
    }
    return 0;
  }
  HWND dialog = find();
  if (!dialog) {
    std::fprintf(stderr, "zuno_dialog: %s shows no dialog %d pixels wide\n", program.c_str(), width);
    return 1;
  }
  if (verb == "click" && argc == 6) {
    zuno::tools::ClickClientPoint(dialog, POINT{std::atoi(argv[4]), std::atoi(argv[5])});
    return 0;
  }
  if (verb == "hold" && argc == 7) {
    zuno::tools::HoldClientPoint(dialog, POINT{std::atoi(argv[4]), std::atoi(argv[5])},
                                 std::atoi(argv[6]));
    return 0;
  }
  if (verb == "shot") return zuno::tools::SaveWindowScreenshot(dialog, argv[4]) ? 0 : 1;
  std::fprintf(stderr, "zuno_dialog: unknown command %s\n", verb.c_str());
  return 2;
}
