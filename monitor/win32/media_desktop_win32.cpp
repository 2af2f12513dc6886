/*
 * Implements MediaDesktop with Win32 calls, casting WindowId values to and from window handles, so
 * 0 means no window just as a null handle does.
 */
#include "monitor/win32/media_desktop_win32.h"

#include <string>

#include "winui/window.h"

namespace zuno::monitor::win32 {
namespace {

HWND Window(WindowId window) { return reinterpret_cast<HWND>(window); }
WindowId Id(HWND window) { return reinterpret_cast<WindowId>(window); }

}  // namespace

std::optional<std::string> Win32MediaDesktop::ReadMachineString(std::string_view key, std::string_view name) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, std::string(key).c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
    return std::nullopt;
  char value[MAX_PATH] = {};
  DWORD size = sizeof value - 1;  // room for the terminator RegQueryValueEx may leave out
  DWORD type = 0;
  const std::string valueName(name);
  // An empty name reads the key's default value.
  const LONG status = RegQueryValueExA(handle, valueName.empty() ? nullptr : valueName.c_str(), nullptr, &type,
                                       reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(handle);
  // Only string types are accepted. A value longer than the buffer fails the query and gives
  // nothing, and REG_EXPAND_SZ is returned unexpanded.
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
  return std::string(value);
}

std::string Win32MediaDesktop::ExpandEnvironment(const std::string& text) {
  char expanded[MAX_PATH] = {};
  const DWORD length = ExpandEnvironmentStringsA(text.c_str(), expanded, sizeof expanded);
  // The return value is the size needed, including the terminator. 0 means failure, and more than
  // the buffer means the result did not fit; in both cases the text comes back unchanged.
  if (length == 0 || length > sizeof expanded) return text;
  return expanded;
}

void Win32MediaDesktop::RunCommandLine(const std::string& commandLine) {
  WinExec(commandLine.c_str(), SW_SHOWNORMAL);
}

WindowId Win32MediaDesktop::FindTopWindow(const char* className, const char* title) {
  // A null class or title matches any window, and no match gives 0.
  return Id(FindWindowA(className, title));
}

// Gives the next window below in z-order, or 0 after the last.
WindowId Win32MediaDesktop::NextWindow(WindowId window) { return Id(GetWindow(Window(window), GW_HWNDNEXT)); }

std::string Win32MediaDesktop::WindowTitle(WindowId window) {
  return winui::WindowText(Window(window));
}

std::string Win32MediaDesktop::WindowClass(WindowId window) {
  char name[256] = {};
  // Class names longer than 255 characters come back cut.
  GetClassNameA(Window(window), name, sizeof name);
  return name;
}

void Win32MediaDesktop::BringToForeground(WindowId window) {
  // The system lets a program take the foreground only from the thread that has the input:
  // borrow it for the call.
  const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  const DWORD ownThread = GetCurrentThreadId();
  // Attaches only to another thread that owns a foreground window, and detaches only what it
  // attached.
  const bool attached = foregroundThread != 0 && foregroundThread != ownThread &&
                        AttachThreadInput(foregroundThread, ownThread, TRUE);
  SetForegroundWindow(Window(window));
  if (attached) AttachThreadInput(foregroundThread, ownThread, FALSE);
}

void Win32MediaDesktop::PostMessageTo(WindowId window, unsigned message, std::uintptr_t wParam,
                                      std::intptr_t lParam) {
  PostMessageA(Window(window), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}

void Win32MediaDesktop::SendMessageTo(WindowId window, unsigned message, std::uintptr_t wParam,
                                      std::intptr_t lParam) {
  SendMessageA(Window(window), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}

void Win32MediaDesktop::PostAppCommand(unsigned command) {
  if (serviceWindow_)
    PostMessageA(serviceWindow_, WM_APPCOMMAND, reinterpret_cast<WPARAM>(serviceWindow_),
                 static_cast<LPARAM>(command << 16));
}

}  // namespace zuno::monitor::win32
