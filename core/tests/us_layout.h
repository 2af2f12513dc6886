// The keyboard layout of the tests: the US arrangement of the key code table, with the
// modifiers at their usual scan codes. Letters type their lower case, digits themselves and
// the US minus and quote positions their characters. A test makes another layout by moving
// positions (Exchange, or scanToKey directly) and can see whether the layout was asked.
#pragma once

#include <map>
#include <utility>

#include "core/key_codes.h"

namespace zuno::testing {

class UsLayout : public KeyboardLayout {
 public:
  UsLayout() {
    for (const KeyCodeRow& row : KeyCodeTable())
      if (row.scanCode != 0) scanToKey[row.scanCode] = row.virtualKey;
    scanToKey[0x2A] = 0x10;  // shift
    scanToKey[0x1D] = 0x11;  // control
    scanToKey[0x38] = 0x12;  // alt
    scanToKey[0x5B] = 0x5B;  // the left Windows key
  }
  void Exchange(unsigned scanA, unsigned scanB) { std::swap(scanToKey[scanA], scanToKey[scanB]); }

  unsigned ScanToVirtualKey(unsigned scan) override {
    ++calls;
    auto it = scanToKey.find(scan);
    return it == scanToKey.end() ? 0 : it->second;
  }
  unsigned VirtualKeyToScan(unsigned virtualKey) override {
    ++calls;
    for (auto [scan, key] : scanToKey)
      if (key == virtualKey) return scan;
    return 0;
  }
  char Character(unsigned virtualKey, unsigned scan) override {
    if (scan == 0) return 0;
    if (virtualKey >= 'A' && virtualKey <= 'Z') return static_cast<char>(virtualKey - 'A' + 'a');
    if (virtualKey >= '0' && virtualKey <= '9') return static_cast<char>(virtualKey);
    if (virtualKey == 0xBD) return '-';
    if (virtualKey == 0xDE) return '\'';
    return 0;
  }

  std::map<unsigned, unsigned> scanToKey;
  int calls = 0;
};

}  // namespace zuno::testing
