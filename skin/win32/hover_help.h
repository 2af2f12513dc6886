// The application-wide hover help: one current help text shared by every control, and the
// main window that is told (`UM_QUICK_HELP`) to show it in its quick help bar. A program
// without a help bar (the firmware updater) names no help window, and no control posts it.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace zuno::skin::win32 {

const std::string& CurrentHelpText();
void SetCurrentHelpText(std::string_view text);

void SetHelpWindow(HWND mainWindow);
HWND HelpWindow();

// Posts `UM_QUICK_HELP` (wParam 1 entering, 0 leaving) to the help window, if there is one.
void PostQuickHelp(bool entering);

}  // namespace zuno::skin::win32
