// `KeyCaptureHook`: a low-level keyboard hook for the whole desktop that hands every key
// stroke to one window (UM_HOOK_KEY: the virtual key; 0x80 in lParam for a release) and
// swallows it, so that no program sees keys while a shortcut or a macro is being captured.
// At most one is active in the program.
#pragma once

#include <windows.h>

namespace zuno::option::win32 {

// Installs the hook for `window`; false when the system refused it. A hook still installed
// for another window is removed first.
bool InstallCaptureHook(HWND window);
// Removes the hook, if one is installed.
void RemoveCaptureHook();
bool CaptureHookInstalled();

}  // namespace zuno::option::win32
