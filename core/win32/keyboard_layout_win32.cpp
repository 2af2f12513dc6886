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
  const int count = ToAscii(virtualKey, scanCode, state, &typed, 0);
  // A dead key (an accent) leaves itself pending for the next key the user types: asking
  // once more takes it back out, so naming a key never changes what is typed next.
  if (count < 0) {
    WORD pending = 0;
    ToAscii(virtualKey, scanCode, state, &pending, 0);
  }
  return count == 0 ? '\0' : static_cast<char>(typed & 0xFF);
}

}  // namespace zuno::win32
