/*
 * Finds the suite's windows by title, and holds the service's shared block only while the monitor
 * window exists, so a restarted service is opened again.
 */
#include "core/win32/process_ports_win32.h"

#include <windows.h>

#include <string>

#include "core/process_links.h"

namespace zuno::win32 {

bool Win32Windows::WindowExists(std::string_view title) {
  return FindWindowA(nullptr, std::string(title).c_str()) != nullptr;
}

bool Win32Windows::PostToWindow(std::string_view title, unsigned message, std::uint32_t wParam,
                                std::uint32_t lParam) {
  HWND window = FindWindowA(nullptr, std::string(title).c_str());
  // The 32-bit lParam is sign-extended through int32, so a value like 0xFFFFFFFF reaches a 64-bit
  // LPARAM as -1.
  return window && PostMessageA(window, message, wParam, static_cast<LPARAM>(static_cast<std::int32_t>(lParam)));
}

bool Win32ServiceBlock::Attach(bool* unmappable) {
  if (unmappable) *unmappable = false;
  if (!FindWindowA(nullptr, kMonitorWindowTitle)) {
    block_.reset();
    return false;
  }
  if (!block_) block_ = SharedBlock::Open(unmappable);
  return block_.has_value();
}

}  // namespace zuno::win32
