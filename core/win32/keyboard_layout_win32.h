// The active keyboard layout of the user's session, for key codes that follow the layout.
#pragma once

#include "core/key_codes.h"

namespace zuno::win32 {

class Win32KeyboardLayout : public KeyboardLayout {
 public:
  unsigned ScanToVirtualKey(unsigned scanCode) override;
  unsigned VirtualKeyToScan(unsigned virtualKey) override;
  char Character(unsigned virtualKey, unsigned scanCode) override;
};

}  // namespace zuno::win32
