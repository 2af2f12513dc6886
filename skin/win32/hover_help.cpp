#include "skin/win32/hover_help.h"

#include "skin/bitmap_button_model.h"

namespace zuno::skin::win32 {
namespace {

// The user-interface thread is the only one that reads or writes these.
std::string& Text() {
  static std::string text;
  return text;
}
HWND helpWindow = nullptr;

}  // namespace

const std::string& CurrentHelpText() { return Text(); }
void SetCurrentHelpText(std::string_view text) { Text().assign(text); }
void SetHelpWindow(HWND mainWindow) { helpWindow = mainWindow; }
HWND HelpWindow() { return helpWindow; }

void PostQuickHelp(bool entering) {
  if (helpWindow) PostMessageA(helpWindow, UM_QUICK_HELP, entering ? 1 : 0, 0);
}

}  // namespace zuno::skin::win32
