// The media control's desktop on Windows: the registry under HKEY_LOCAL_MACHINE, top-level
// windows, posted and sent messages, and application commands through the service window.
#pragma once

#include <windows.h>

#include "monitor/media_control.h"

namespace zuno::monitor::win32 {

class Win32MediaDesktop : public MediaDesktop {
 public:
  // `serviceWindow` receives the application commands it leaves to the system.
  void SetServiceWindow(HWND window) { serviceWindow_ = window; }

  std::optional<std::string> ReadMachineString(std::string_view key, std::string_view name) override;
  std::string ExpandEnvironment(const std::string& text) override;
  void RunCommandLine(const std::string& commandLine) override;
  WindowId FindTopWindow(const char* className, const char* title) override;
  WindowId NextWindow(WindowId window) override;
  std::string WindowTitle(WindowId window) override;
  std::string WindowClass(WindowId window) override;
  void BringToForeground(WindowId window) override;
  void PostMessageTo(WindowId window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
  void SendMessageTo(WindowId window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
  void PostAppCommand(unsigned command) override;

 private:
  HWND serviceWindow_ = nullptr;
};

}  // namespace zuno::monitor::win32
