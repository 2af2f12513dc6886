/*
 * Holds the tables behind the key code declarations: the service names of the programmable keys,
 * the function code labels, the extended press keys, the standard shortcuts and a key code table
 * built during compilation. Each conversion searches that table linearly, and the first matching
 * row wins. Key codes 0x04..0x45 carry a US scan code, which is passed to the `KeyboardLayout` so
 * the result follows the user's arrangement. All other codes use the row's fixed virtual key.
 */
#include "core/key_codes.h"

#include <array>
#include <cstring>

namespace zuno {
namespace {

// Indexed by key: 0..17 are row 1, 18..35 are row 2 and 36..40 are the "M-" keys, 41 names in all.
constexpr const char* kServiceNames[kKeyCount] = {
    "Row1 - M0",  "Row1 - M1",  "Row1 - M2",  "Row1 - M3",  "Row1 - M4",  "Row1 - M5",
    "Row1 - M6",  "Row1 - M7",  "Row1 - M8",  "Row1 - M9",  "Row1 - M10", "Row1 - M11",
    "Row1 - M12", "Row1 - M13", "Row1 - M14", "Row1 - M15", "Row1 - M16", "Row1 - M17",
    "Row2 - M0",  "Row2 - M1",  "Row2 - M2",  "Row2 - M3",  "Row2 - M4",  "Row2 - M5",
    "Row2 - M6",  "Row2 - M7",  "Row2 - M8",  "Row2 - M9",  "Row2 - M10", "Row2 - M11",
    "Row2 - M12", "Row2 - M13", "Row2 - M14", "Row2 - M15", "Row2 - M16", "Row2 - M17",
    "M-5",        "M-4",        "M-3",        "M-2",        "M-1"};

// The index is the function code, so "Assign a shortcut..." sits at 24; the assertion below keeps
// the last entry at `kFunctionShortcut`.
constexpr const char* kFunctionLabels[] = {
    "Standard",          "Deactivate",  "EMail",         "Calculator",  "My Computer",
    "Internet Explorer", "WWW Search",  "WWW Home",      "WWW Back",    "WWW Forward",
    "WWW Stop",          "WWW Refresh", "WWW Favorites", "Open player", "Next Track",
    "Pre Track",         "Play/Pause",  "Stop",          "Mute",        "Profile #1",
    "Profile #2",        "Profile #3",  "Profile #4",    "Profile #5",  "Assign a shortcut..."};
static_assert(std::size(kFunctionLabels) == kFunctionShortcut + 1);

// Virtual keys of the extended presses, indexed by function code 2..18 (0 = not a press).
constexpr std::uint8_t kExtendedPressKeys[] = {
    0, 0, 0xB4, 0xB7, 0xB6, 0xAC, 0xAA, 0xAC, 0xA6, 0xA7, 0xA9, 0xA8, 0xAB, 0, 0, 0, 0, 0, 0xAD};
// The entries cover codes 0..18 only; `ExtendedPressVirtualKey` bounds-checks, so 19 and above
// give 0.
static_assert(std::size(kExtendedPressKeys) == kFunctionMute + 1);

// The top row of a US keyboard from the left: grave accent, 1..9, 0, minus, equals.
constexpr std::uint8_t kTopRowKeyCodes[13] = {0x35, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23,
                                              0x24, 0x25, 0x26, 0x27, 0x2D, 0x2E};
// The first key index of row 2. `StandardShortcut` maps keys 18..30 onto the same 13 top row
// positions as keys 0..12.
constexpr int kRow2First = 18;

// Adds rows in search order while `n` counts them. A row added or dropped makes `n` differ from
// `kKeyCodeRowCount`, and the throw then fails compilation. The shown rows add up to 36 letters
// and digits, 17 punctuation and control keys, 12 function keys, 24 fixed keys, 8 more keypad
// keys, 8 modifiers and 5 mouse buttons, which is 110.
constexpr std::array<KeyCodeRow, kKeyCodeRowCount> BuildKeyCodeTable() {
  std::array<KeyCodeRow, kKeyCodeRowCount> rows{};
  std::size_t n = 0;
  auto add = [&](int keyCode, int virtualKey, int scanCode) {
    rows[n++] =
        KeyCodeRow{static_cast<std::uint8_t>(keyCode), static_cast<std::uint8_t>(virtualKey),
                   static_cast<std::uint8_t>(scanCode)};
  };
  // The scan code of each letter's US position, from A to Z. For example, i = 0 gives the row
  // {0x04, 'A', 0x1E}.
  constexpr std::uint8_t letterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                            0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                            0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  for (int i = 0; i < 26; ++i) add(0x04 + i, 'A' + i, letterScans[i]);
  // Digits 1..9 become key codes 0x1E..0x26 with scan codes 0x02..0x0A. Zero is added separately
  // because its key code and scan code follow 9, while its virtual key '0' precedes '1'.
  for (int i = 0; i < 9; ++i) add(0x1E + i, '1' + i, 0x02 + i);
  add(0x27, '0', 0x0B);

  add(0x28, 0x0D, 0x1C);  // Enter
  add(0x29, 0x1B, 0x01);  // Escape
  add(0x2A, 0x08, 0x0E);  // Backspace
  add(0x2B, 0x09, 0x0F);  // Tab
  add(0x2C, 0x20, 0x39);  // Space
  add(0x2D, 0xBD, 0x0C);  // - _
  add(0x2E, 0xBB, 0x0D);  // = +
  add(0x2F, 0xDB, 0x1A);  // [ {
  add(0x30, 0xDD, 0x1B);  // ] }
  add(0x31, 0xDC, 0x2B);  // \ |

  // Key code 0x32 is skipped here, so it has no row and converts to 0.
  add(0x33, 0xBA, 0x27);                                           // ; :
  add(0x34, 0xDE, 0x28);                                           // ' "
  add(0x35, 0xC0, 0x29);                                           // ` ~
  add(0x36, 0xBC, 0x33);                                           // , <
  add(0x37, 0xBE, 0x34);                                           // . >
  add(0x38, 0xBF, 0x35);                                           // / ?
  add(0x39, 0x14, 0x3A);                                           // Caps Lock
  for (int i = 0; i < 10; ++i) add(0x3A + i, 0x70 + i, 0x3B + i);  // F1..F10
  add(0x44, 0x7A, 0x57);                                           // F11
  add(0x45, 0x7B, 0x58);                                           // F12
  constexpr std::uint8_t fixedKeys[] = {
      0x2C, 0x91, 0x13, 0x2D, 0x24, 0x21, 0x2E, 0x23,  // 0x46..0x4D: Print Screen .. End
      0x22, 0x27, 0x25, 0x28, 0x26,                    // 0x4E..0x52: Page Down, arrows
      0x90, 0x6F, 0x6A, 0x6D, 0x6B, 0x6C,              // 0x53..0x58: Num Lock, keypad operators
      0x61, 0x62, 0x63, 0x64, 0x65};                   // 0x59..0x5D: keypad 1..5
  // Fixed keys take consecutive key codes from 0x46 in array order. Their scan code is 0, since
  // `FollowsLayout` is false for them.
  for (int i = 0; i < static_cast<int>(std::size(fixedKeys)); ++i) add(0x46 + i, fixedKeys[i], 0);
  add(0x5F, 0x67, 0);  // keypad 7 is searched before keypad 6
  add(0x5E, 0x66, 0);
  add(0x60, 0x68, 0);  // keypad 8
  add(0x61, 0x69, 0);  // keypad 9
  add(0x62, 0x60, 0);  // keypad 0
  add(0x63, 0x6E, 0);  // keypad decimal
  add(0x64, 0xE2, 0);  // the extra key of European keyboards
  add(0x65, 0x5D, 0);  // application (menu) key

  constexpr std::uint8_t modifierKeys[8] = {0xA2, 0xA0, 0xA4, 0x5B, 0xA3, 0xA1, 0xA5, 0x5C};
  for (int i = 0; i < 8; ++i) add(0xE0 + i, modifierKeys[i], 0);
  // The mouse codes 0xF0..0xF4 are used as their own virtual keys.
  for (int i = 0; i < 5; ++i) add(0xF0 + i, 0xF0 + i, 0);  // mouse buttons stay pseudo codes
  if (n != rows.size()) throw "key code table size";       // stops the constant evaluation
  return rows;
}

// Built during compilation, so a row count mismatch is caught when building and never at run time.
constexpr std::array<KeyCodeRow, kKeyCodeRowCount> kKeyCodeRows = BuildKeyCodeTable();

// Exactly the rows that carry a non-zero scan code, function keys F1..F12 included.
constexpr bool FollowsLayout(std::uint8_t keyCode) { return keyCode >= 0x04 && keyCode <= 0x45; }

}  // namespace

// An empty view for any index outside the table rather than a failure.
std::string_view KeyServiceName(int keyIndex) {
  if (keyIndex < 0 || keyIndex >= kKeyCount) return {};
  return kServiceNames[keyIndex];
}

// A linear, exact, case-sensitive comparison; the first matching key is returned.
std::optional<int> KeyIndexFromServiceName(std::string_view name) {
  for (int key = 0; key < kKeyCount; ++key)
    if (name == kServiceNames[key]) return key;
  return std::nullopt;
}

// The table holds 25 labels, so codes 25 and above give empty, 32 (macro) included.
std::string_view FunctionCodeLabel(std::uint8_t code) {
  if (code < std::size(kFunctionLabels)) return kFunctionLabels[code];
  return {};
}

std::uint8_t ExtendedPressVirtualKey(std::uint8_t code) {
  return code < std::size(kExtendedPressKeys) ? kExtendedPressKeys[code] : 0;
}

// Key 0 gives key code 0x35 with Shift and key 12 gives 0x2E with Shift. Key 20 uses index 2,
// giving 0x1F with Ctrl. Keys 13..17 and 31 and above give none.
std::optional<Shortcut> StandardShortcut(int keyIndex) {
  if (keyIndex >= 0 && keyIndex < 13) return Shortcut{kTopRowKeyCodes[keyIndex], kModifierShift};
  if (keyIndex >= kRow2First && keyIndex < kRow2First + 13)
    return Shortcut{kTopRowKeyCodes[keyIndex - kRow2First], kModifierCtrl};
  return std::nullopt;
}

// The modifier bits go in event 0's action byte. Both names are cleared so no earlier macro name
// stays with the record. Setting the count to 1 leaves later events in the array but uncounted.
void SetShortcutRecord(KeyRecord& record, Shortcut shortcut) {
  record.functionCode = kFunctionShortcut;
  std::memset(record.setName, 0, sizeof record.setName);
  std::memset(record.macroName, 0, sizeof record.macroName);
  record.eventCount = 1;
  record.events[0].keyCode = shortcut.keyCode;
  record.events[0].action = shortcut.modifiers;
}

std::span<const KeyCodeRow> KeyCodeTable() { return kKeyCodeRows; }

const KeyCodeRow* FindKeyCodeRow(std::uint8_t keyCode) {
  for (const KeyCodeRow& row : kKeyCodeRows)
    if (row.keyCode == keyCode) return &row;
  return nullptr;
}

// Key code 0x28 returns its row's 0x0D directly. Key code 0x04 instead passes scan 0x1E to the
// layout and returns whatever the layout gives, which may be 0.
unsigned KeyCodeToVirtualKey(std::uint8_t keyCode, KeyboardLayout& layout) {
  const KeyCodeRow* row = FindKeyCodeRow(keyCode);
  if (row == nullptr) return 0;
  if (FollowsLayout(keyCode)) return layout.ScanToVirtualKey(row->scanCode);
  return row->virtualKey;
}

// Works in two steps. The first row with this virtual key decides whether the key follows the
// layout. If it does, the layout's scan code picks the row by position. Example: when the layout
// produces 'A' from scan 0x10, the row with scan 0x10 is letter index 16, so the result is key
// code 0x14 rather than 0x04.
std::uint8_t VirtualKeyToKeyCode(unsigned virtualKey, KeyboardLayout& layout) {
  const KeyCodeRow* found = nullptr;
  for (const KeyCodeRow& row : kKeyCodeRows)
    if (row.virtualKey == virtualKey) {
      found = &row;
      break;
    }
  if (found == nullptr) return 0;
  if (!FollowsLayout(found->keyCode)) return found->keyCode;
  // The position that produces this key in the user's layout. A layout without such a
  // position (scan code 0) keeps the US meaning: 0 would otherwise match the first row
  // without a scan code, Print Screen.
  unsigned scan = layout.VirtualKeyToScan(virtualKey);
  // A scan code with no row falls through to the US key code of the virtual key's own row.
  if (scan != 0)
    for (const KeyCodeRow& row : kKeyCodeRows)
      if (row.scanCode == scan) return row.keyCode;
  return found->keyCode;
}

// Each left and right pair of Shift, Ctrl and Alt folds to one generic code. The Windows keys 0x5B
// and 0x5C and every other value pass through unchanged.
unsigned FoldModifierVirtualKey(unsigned virtualKey) {
  switch (virtualKey) {
    case 0xA0:
    case 0xA1:
      return 0x10;
    case 0xA2:
    case 0xA3:
      return 0x11;
    case 0xA4:
    case 0xA5:
      return 0x12;
    default:
      return virtualKey;
  }
}

}  // namespace zuno
