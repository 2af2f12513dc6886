// A keyboard layout for the tests: the US arrangement of the key code table.
#pragma once

#include "core/key_codes.h"

namespace zuno::option {

// The US arrangement of the key code table; letters type their lower case.
class UsLayout : public KeyboardLayout {
 public:
  unsigned ScanToVirtualKey(unsigned scan) override {
    for (const KeyCodeRow& row : KeyCodeTable())
      if (row.scanCode == scan && scan != 0) return row.virtualKey;
    return 0;
  }
  unsigned VirtualKeyToScan(unsigned virtualKey) override {
    for (const KeyCodeRow& row : KeyCodeTable())
      if (row.virtualKey == virtualKey) return row.scanCode;
    return 0;
  }
  char Character(unsigned virtualKey, unsigned) override {
    return virtualKey >= 'A' && virtualKey <= 'Z' ? static_cast<char>(virtualKey - 'A' + 'a') : 0;
  }
};

}  // namespace zuno::option
