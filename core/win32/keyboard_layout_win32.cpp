#include "core/win32/keyboard_layout_win32.h"

#include <windows.h>

namespace zuno::win32 {

unsigned Win32KeyboardLayout::ScanToVirtualKey(unsigned scanCode) {
  return MapVirtualKeyA(scanCode, MAPVK_VSC_TO_VK_EX);
}

unsigned Win32KeyboardLayout::VirtualKeyToScan(unsigned virtualKey) {
  return MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
}

}  // namespace zuno::win32
