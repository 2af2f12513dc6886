// A window's whole text.
#pragma once

#include <windows.h>

#include <string>

namespace zuno::option::win32 {

// Sizes the buffer from GetWindowTextLengthA plus one for the terminator, then shrinks it to the
// count GetWindowTextA copied, so no trailing null remains.
inline std::string WindowText(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace zuno::option::win32
