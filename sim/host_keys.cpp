#include "sim/host_keys.h"

#include <array>

#include "core/config_model.h"
#include "sim/panel_layout.h"

namespace zuno::sim {
namespace {

constexpr int kRowKeys = 18;        // keys 0..17 are row 1, 18..35 row 2
constexpr int kTypedPerRow = 12;    // M0..M11 of each row come from a typing row
constexpr int kFirstMacroKey = 36;  // M-5; M-1 is key 40
constexpr int kMacroKeys = 5;

// Scan codes (set 1) of the digit row "1".."=" and the row below it "Q".."]", and what the
// caps of a US keyboard show for them.
constexpr unsigned kDigitRowScan = 0x02;
constexpr unsigned kLetterRowScan = 0x10;
constexpr std::array<const char*, kTypedPerRow> kDigitRowHints = {"1", "2", "3", "4", "5", "6",
                                                                  "7", "8", "9", "0", "-", "="};
constexpr std::array<const char*, kTypedPerRow> kLetterRowHints = {"Q", "W", "E", "R", "T", "Y",
                                                                   "U", "I", "O", "P", "[", "]"};

// Virtual-key codes of the function keys.
constexpr unsigned kVirtualF1 = 0x70;
constexpr unsigned kVirtualF13 = 0x7C;
constexpr int kFunctionKeysPerRow = kRowKeys - kTypedPerRow;  // F13..F18, F19..F24

}  // namespace

std::optional<int> KeyForHostKey(unsigned scanCode, unsigned virtualKey) {
  if (virtualKey >= kVirtualF13 && virtualKey < kVirtualF13 + 2 * kFunctionKeysPerRow) {
    const int n = static_cast<int>(virtualKey - kVirtualF13);
    return n / kFunctionKeysPerRow * kRowKeys + kTypedPerRow + n % kFunctionKeysPerRow;
  }
  if (virtualKey >= kVirtualF1 && virtualKey < kVirtualF1 + kMacroKeys)
    return kKeyCount - 1 - static_cast<int>(virtualKey - kVirtualF1);  // F1 is M-1
  if (scanCode >= kDigitRowScan && scanCode < kDigitRowScan + kTypedPerRow)
    return static_cast<int>(scanCode - kDigitRowScan);
  if (scanCode >= kLetterRowScan && scanCode < kLetterRowScan + kTypedPerRow)
    return kRowKeys + static_cast<int>(scanCode - kLetterRowScan);
  return std::nullopt;
}

std::string HostKeyHint(int keyIndex) {
  if (keyIndex < 0 || keyIndex >= kKeyCount) return "";
  if (keyIndex >= kFirstMacroKey) return "F" + std::to_string(kKeyCount - keyIndex);
  const int row = keyIndex / kRowKeys, column = keyIndex % kRowKeys;
  if (column < kTypedPerRow) return row == 0 ? kDigitRowHints[column] : kLetterRowHints[column];
  return "F" + std::to_string(13 + row * kFunctionKeysPerRow + column - kTypedPerRow);
}

namespace {

const PanelControl& KeyControl(int keyIndex) {
  // The programmable keys come first in the face's controls, in key order.
  return PanelControls()[static_cast<std::size_t>(keyIndex)];
}

constexpr std::uint64_t Bit(int keyIndex) { return std::uint64_t{1} << keyIndex; }

}  // namespace

std::string HostKeys::Down(unsigned scanCode, unsigned virtualKey, const Indicators& keyboard) {
  const auto key = KeyForHostKey(scanCode, virtualKey);
  if (!key || (down_ & Bit(*key))) return "";
  std::string command = PressCommand(KeyControl(*key), keyboard);
  if (!command.empty()) down_ |= Bit(*key);
  return command;
}

std::string HostKeys::Up(unsigned scanCode, unsigned virtualKey) {
  const auto key = KeyForHostKey(scanCode, virtualKey);
  if (!key || !(down_ & Bit(*key))) return "";
  down_ &= ~Bit(*key);
  return ReleaseCommand(KeyControl(*key));
}

std::vector<std::string> HostKeys::ReleaseAll() {
  std::vector<std::string> releases;
  for (int key = 0; key < kKeyCount; ++key)
    if (down_ & Bit(key)) releases.push_back(ReleaseCommand(KeyControl(key)));
  down_ = 0;
  return releases;
}

}  // namespace zuno::sim
