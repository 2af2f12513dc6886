/*
 * Checks the fixed key tables and the conversions between them. These cover service names for key
 * indexes 0 to 40, the labels and extended-press virtual keys of function codes, and each key's
 * standard shortcut. They also cover shortcut records, the key-code table and conversion in both
 * directions between key codes and virtual keys. Only key codes 0x04 to 0x45 consult the keyboard
 * layout, and they do so by position. The fake layout counts its calls, so each case can show
 * whether it was asked. FrenchLikeLayout swaps two positions and drops one scan code, so
 * layout-dependent results differ from the US ones.
 */
#include "core/key_codes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/tests/us_layout.h"

namespace zuno {
namespace {

// A French-like layout: the A and Q positions exchanged; scan code 0x56 has no key at all.
struct FrenchLikeLayout : testing::UsLayout {
  FrenchLikeLayout() {
    Exchange(0x10, 0x1E);
    scanToKey.erase(0x56);
  }
};

// Keys 0-17 are Row1 M0-M17 and keys 18-35 are Row2 M0-M17. Keys 36-40 count down from M-5 to M-1,
// so key 38 is M-3.
TEST(KeyCodes, ServiceNamesAndTheirLookup) {
  const std::pair<int, const char*> cases[] = {
      {0, "Row1 - M0"},   {12, "Row1 - M12"}, {17, "Row1 - M17"}, {18, "Row2 - M0"},
      {35, "Row2 - M17"}, {36, "M-5"},        {40, "M-1"}};
  for (auto [key, name] : cases) EXPECT_EQ(KeyServiceName(key), name);
  // Every index must survive the trip to a name and back, which requires all names to be distinct.
  for (int key = 0; key < kKeyCount; ++key)
    EXPECT_EQ(KeyIndexFromServiceName(KeyServiceName(key)), key);
  // An index outside 0..40 gives an empty name rather than an error.
  EXPECT_EQ(KeyServiceName(-1), "");
  EXPECT_EQ(KeyServiceName(41), "");
  // Lookup is exact: empty, case-changed, out-of-range and trailing-space names all fail.
  for (const char* name : {"", "Row1 - M", "row1 - m0", "Row1 - M18", "M-0", "M-5 "})
    EXPECT_EQ(KeyIndexFromServiceName(name), std::nullopt) << name;
}

TEST(KeyCodes, FunctionLabelsAndExtendedPresses) {
  struct Case {
    std::uint8_t code;
    const char* label;
    std::uint8_t virtualKey;
  };
  // A code that presses nothing extra reports virtual key 0. The Internet Explorer and WWW Home
  // entries share 0xAC. Code 25, the macro code and 255 have no label.
  const Case cases[] = {{kFunctionStandard, "Standard", 0},
                        {kFunctionDeactivate, "Deactivate", 0},
                        {kFunctionEmail, "EMail", 0xB4},
                        {kFunctionCalculator, "Calculator", 0xB7},
                        {kFunctionMyComputer, "My Computer", 0xB6},
                        {kFunctionInternetExplorer, "Internet Explorer", 0xAC},
                        {kFunctionWwwSearch, "WWW Search", 0xAA},
                        {kFunctionWwwHome, "WWW Home", 0xAC},
                        {kFunctionWwwBack, "WWW Back", 0xA6},
                        {kFunctionWwwForward, "WWW Forward", 0xA7},
                        {kFunctionWwwStop, "WWW Stop", 0xA9},
                        {kFunctionWwwRefresh, "WWW Refresh", 0xA8},
                        {kFunctionWwwFavorites, "WWW Favorites", 0xAB},
                        {kFunctionOpenPlayer, "Open player", 0},
                        {kFunctionPreviousTrack, "Pre Track", 0},
                        {kFunctionStop, "Stop", 0},
                        {kFunctionMute, "Mute", 0xAD},
                        {kFunctionProfile1, "Profile #1", 0},
                        {kFunctionProfile5, "Profile #5", 0},
                        {kFunctionShortcut, "Assign a shortcut...", 0},
                        {25, "", 0},
                        {kFunctionMacro, "", 0},
                        {255, "", 0}};
  // Each code is checked for both its label and its extended-press key, so a labelled code without
  // a virtual key must still give 0.
  for (const Case& c : cases) {
    EXPECT_EQ(FunctionCodeLabel(c.code), c.label) << int(c.code);
    EXPECT_EQ(ExtendedPressVirtualKey(c.code), c.virtualKey) << int(c.code);
  }
}

TEST(KeyCodes, StandardShortcutsFollowTheTopRowByPosition) {
  struct Case {
    int key;
    std::optional<Shortcut> shortcut;
  };
  // Row1 keys 0-12 give a code with Shift, and Row2 keys 18-30 give the same codes with Ctrl,
  // since key 18+n mirrors key n. For example, 18 pairs with 0 (0x35) and 30 pairs with 12 (0x2E).
  // Keys 13-17, 31-40, -1 and 41 have no shortcut.
  const Case cases[] = {{0, Shortcut{0x35, kModifierShift}},
                        {1, Shortcut{0x1E, kModifierShift}},
                        {9, Shortcut{0x26, kModifierShift}},
                        {10, Shortcut{0x27, kModifierShift}},
                        {11, Shortcut{0x2D, kModifierShift}},
                        {12, Shortcut{0x2E, kModifierShift}},  // Shift + =
                        {18, Shortcut{0x35, kModifierCtrl}},
                        {30, Shortcut{0x2E, kModifierCtrl}},
                        {13, std::nullopt},
                        {17, std::nullopt},
                        {31, std::nullopt},
                        {40, std::nullopt},
                        {-1, std::nullopt},
                        {41, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(StandardShortcut(c.key), c.shortcut) << "key " << c.key;
}

TEST(KeyCodes, ShortcutRecordKeepsTheEventAreaBeyondTheKeyAndModifiers) {
  // Starts from the key's default record, then dirties the names, the count and a second event to
  // see which of them SetShortcutRecord resets.
  KeyRecord record = DefaultKeyRecord(7);
  SetText(record.setName, "Set", 3);
  record.eventCount = 3;
  record.events[1] = KeyEvent{0x04, 1, 20};
  SetShortcutRecord(record, Shortcut{0x3E, kModifierCtrl | kModifierShift});  // Ctrl+Shift+F5

  EXPECT_EQ(record.keyIndex, 7);
  // A shortcut record takes function code 24 and clears both names.
  EXPECT_EQ(record.functionCode, 24);
  EXPECT_STREQ(record.setName, "");
  EXPECT_STREQ(record.macroName, "");
  // The count drops to 1, yet event 1 keeps its old values, since only the first event is written.
  EXPECT_EQ(record.eventCount, 1);
  EXPECT_EQ(record.events[0].keyCode, 0x3E);
  EXPECT_EQ(record.events[0].action, 0x30);
  EXPECT_EQ(record.events[0].delayMs, 0);
  EXPECT_EQ(record.events[1].keyCode, 0x04);
  EXPECT_EQ(record.events[1].delayMs, 20);
}

TEST(KeyCodes, TableHasEveryKeyCodeAndVirtualKeyOnceInSearchOrder) {
  auto table = KeyCodeTable();
  // The table has 110 rows: one per key code, none repeated, and none for 0x32.
  ASSERT_EQ(table.size(), 110u);
  std::set<int> codes, keys;
  for (const KeyCodeRow& row : table) {
    EXPECT_TRUE(codes.insert(row.keyCode).second) << int(row.keyCode);
    EXPECT_TRUE(keys.insert(row.virtualKey).second) << int(row.virtualKey);
    // A row carries a scan code exactly when its key code lies in 0x04..0x45, the range converted
    // through the layout.
    EXPECT_EQ(row.scanCode != 0, row.keyCode >= 0x04 && row.keyCode <= 0x45) << int(row.keyCode);
  }
  EXPECT_EQ(codes.count(0x32), 0u);
  EXPECT_EQ(FindKeyCodeRow(0x32), nullptr);
  // Keypad 7 is searched before keypad 6; everything else runs in code order.
  const int expectedOrder[] = {0x5C, 0x5D, 0x5F, 0x5E, 0x60, 0x61};
  // The table starts at 0x04 and lacks one earlier code, so 0x5C sits at index 87.
  int at = 0x5C - 0x04 - 1;  // 0x32 is missing before these rows
  for (int code : expectedOrder) EXPECT_EQ(table[at++].keyCode, code);
  EXPECT_EQ(table.front().keyCode, 0x04);
  // 0xF0 to 0xF4 fill the last five rows, indexes 105 to 109.
  EXPECT_EQ(table[105].keyCode, 0xF0);
  EXPECT_EQ(table.back().keyCode, 0xF4);
}

TEST(KeyCodes, KeyCodeToVirtualKey) {
  struct Case {
    std::uint8_t keyCode;
    unsigned virtualKey;
    bool asksLayout;
  };
  // With the swapped layout, code 0x04 sends Q and 0x14 sends A, which shows that conversion goes
  // by position and not by letter.
  const Case cases[] = {{0x04, 'Q', true},  // the A position of the layout
                        {0x14, 'A', true},  // the Q position
                        {0x05, 'B', true},   {0x27, '0', true},   {0x28, 0x0D, true},
                        {0x2E, 0xBB, true},  {0x3A, 0x70, true},   // F1
                        {0x45, 0x7B, true},                        // F12
                        {0x46, 0x2C, false}, {0x52, 0x26, false},  // Print Screen, up arrow
                        {0x58, 0x6C, false}, {0x59, 0x61, false},  // keypad Enter, keypad 1
                        {0x5E, 0x66, false}, {0x5F, 0x67, false}, {0x62, 0x60, false},
                        {0x65, 0x5D, false}, {0xE0, 0xA2, false}, {0xE1, 0xA0, false},
                        {0xE3, 0x5B, false}, {0xE6, 0xA5, false}, {0xE7, 0x5C, false},
                        {0xF0, 0xF0, false}, {0xF2, 0xF2, false}, {0xF4, 0xF4, false},
                        {0x32, 0, false},    {0x00, 0, false},    {0x66, 0, false},
                        {0xE8, 0, false},    {0xF5, 0, false},    {0xFF, 0, false}};
  // A fresh layout is made for each case so its call count starts at zero; asksLayout is true
  // exactly for codes 0x04..0x45.
  for (const Case& c : cases) {
    FrenchLikeLayout layout;
    EXPECT_EQ(KeyCodeToVirtualKey(c.keyCode, layout), c.virtualKey) << std::hex << int(c.keyCode);
    EXPECT_EQ(layout.calls > 0, c.asksLayout) << std::hex << int(c.keyCode);
  }
  FrenchLikeLayout layout;
  layout.scanToKey.erase(0x3B);  // a layout without F1 sends nothing for it
  // If the layout lacks the scan code of a layout-converted key, the conversion gives 0 instead of
  // a US value.
  EXPECT_EQ(KeyCodeToVirtualKey(0x3A, layout), 0u);
}

TEST(KeyCodes, VirtualKeyToKeyCodeRecordsLayoutKeysByPosition) {
  // Reverse conversion with the swapped layout finds 'A' at the Q position, 0x14. Virtual keys
  // without a code give 0, including the plain 0x10 and anything above 0xFF.
  const std::pair<unsigned, std::uint8_t> cases[] = {
      {'A', 0x14},  {'Q', 0x04},  {'B', 0x05},  {0x0D, 0x28},  // keypad Enter arrives as Enter
      {0x70, 0x3A}, {0xBB, 0x2E}, {0x61, 0x59}, {0x66, 0x5E}, {0xA1, 0xE5}, {0x5C, 0xE7},
      {0xF3, 0xF3}, {0x10, 0},    {0xAD, 0},    {0x00, 0},    {0x1FF, 0}};
  for (auto [virtualKey, keyCode] : cases) {
    FrenchLikeLayout layout;
    EXPECT_EQ(VirtualKeyToKeyCode(virtualKey, layout), keyCode) << std::hex << virtualKey;
  }
  // A key the layout cannot produce keeps its US position rather than becoming Print Screen.
  FrenchLikeLayout layout;
  layout.scanToKey.erase(0x30);
  // With scan code 0x30 gone the layout cannot place B, so the US position 0x05 is kept.
  EXPECT_EQ(VirtualKeyToKeyCode('B', layout), 0x05);
}

TEST(KeyCodes, FoldsOnlyLeftAndRightModifiers) {
  // The left and right pairs 0xA0-0xA5 fold to 0x10, 0x11 and 0x12. 0x5B and 0x5C stay separate,
  // as do keys that are already plain and 0xA6, just past the folded range.
  const std::pair<unsigned, unsigned> cases[] = {
      {0xA0, 0x10}, {0xA1, 0x10}, {0xA2, 0x11}, {0xA3, 0x11}, {0xA4, 0x12}, {0xA5, 0x12},
      {0x5B, 0x5B}, {0x5C, 0x5C}, {0x10, 0x10}, {0x41, 0x41}, {0xA6, 0xA6}};
  for (auto [in, out] : cases) EXPECT_EQ(FoldModifierVirtualKey(in), out) << std::hex << in;
}

}  // namespace
}  // namespace zuno
