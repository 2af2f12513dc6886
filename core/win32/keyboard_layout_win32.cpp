#include "core/win32/keyboard_layout_win32.h"

#include <windows.h>

namespace zuno::win32 {

unsigned Win32KeyboardLayout::ScanToVirtualKey(unsigned scanCode) {
  return MapVirtualKeyA(scanCode, MAPVK_VSC_TO_VK_EX);
}

unsigned Win32KeyboardLayout::VirtualKeyToScan(unsigned virtualKey) {
  return MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
}

char Win32KeyboardLayout::Character(unsigned virtualKey, unsigned scanCode) {
  // Every key of the state up, no menu active: the key's own character in the layout.
  BYTE state[256] = {};
  WORD typed = 0;
  ToAscii(virtualKey, scanCode, state, &typed, 0);
  return static_cast<char>(typed & 0xFF);
}

}  // namespace zuno::win32
