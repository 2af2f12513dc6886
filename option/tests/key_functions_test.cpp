/*
 * Tests the key-function helpers. They cover the caption of a key record for each kind of
 * function, the context menu built for a key and its macro submenu, decoding menu command ids, and
 * writing codes and macros into a record. They also cover finding the record and flag that belong
 * to the current layer's storage, and converting shortcut modifier boxes to bits and back.
 */
#include "option/keys/key_functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/tests/us_layout.h"

namespace zuno::option {
namespace {

using testing::UsLayout;

// Value-initialises the record so every field besides key index and function code is zero. Later
// tests compare whole records against it with memcmp.
KeyRecord Record(int key, std::uint8_t code) {
  KeyRecord record{};
  record.keyIndex = static_cast<std::uint8_t>(key);
  record.functionCode = code;
  return record;
}

// The shortcut's key goes into the first event's keyCode and its modifier bits into that event's
// action. Key 5 is arbitrary here.
KeyRecord ShortcutRecord(std::uint16_t count, std::uint8_t keyCode, std::uint8_t modifiers) {
  KeyRecord record = Record(5, kFunctionShortcut);
  record.eventCount = count;
  record.events[0].keyCode = keyCode;
  record.events[0].action = modifiers;
  return record;
}

TEST(KeyFunctions, TextsOfEveryKindOfFunction) {
  UsLayout us;
  struct Case {
    KeyRecord record;
    const char* text;
  };
  KeyRecord macro = Record(40, kFunctionMacro);
  SetText(macro.macroName, "Dash", 4);
  // With code 0, keys 0–12 and 18–30 show a modifier plus the layout's character for the key, and
  // keys 13 and 31 show "Standard". Codes 25 and 33 give an empty text, and so does a shortcut
  // with no events. When kModifierNone is set alongside Ctrl, only the key name is shown.
  const Case cases[] = {
      {Record(0, 0), "Shift+^"},
      {Record(9, 0), "Shift+9"},
      {Record(10, 0), "Shift+0"},
      {Record(11, 0), "Shift+\xA6\xC2"},
      {Record(12, 0), "Shift+\xA1\xE4"},
      {Record(13, 0), "Standard"},
      {Record(18, 0), "Ctrl+^"},
      {Record(29, 0), "Ctrl+\xA6\xC2"},
      {Record(30, 0), "Ctrl+\xA1\xE4"},
      {Record(31, 0), "Standard"},
      {Record(3, 1), "Deactivate"},
      {Record(3, 2), "eMail"},
      {Record(3, 5), "Internet Explorer"},
      {Record(3, 12), "WWW Favorites"},
      {Record(3, 13), "Open player"},
      {Record(3, 14), "Next Track"},
      {Record(3, 15), "Pre Track"},
      {Record(3, 18), "Mute"},
      {Record(3, 19), "Profile #1"},
      {Record(3, 23), "Profile #5"},
      {Record(3, 25), ""},
      {Record(3, 33), ""},
      {ShortcutRecord(0, 0x3E, kModifierCtrl), ""},
      {ShortcutRecord(1, 0x3E, kModifierCtrl | kModifierShift), "Ctrl+Shift+F5"},
      {ShortcutRecord(1, 0x3E, 0xF0), "Ctrl+Shift+Alt+Win+F5"},
      {ShortcutRecord(1, 0x04, kModifierNone | kModifierCtrl), "A"},
      {macro, "Dash"},
  };
  // Streaming the key index and code identifies which case failed.
  for (const Case& c : cases)
    EXPECT_EQ(KeyFunctionText(c.record, us), c.text) << int(c.record.keyIndex) << " " << int(c.record.functionCode);
}

// Keeps only the captions so a whole menu can be compared as a list of strings.
std::vector<std::string> Texts(const std::vector<KeyMenuEntry>& menu) {
  std::vector<std::string> texts;
  for (const KeyMenuEntry& entry : menu) texts.push_back(entry.text);
  return texts;
}

TEST(KeyFunctions, TheMenuOffersStandardOnlyToKeysThatHaveIt) {
  UsLayout us;
  MacroLibrary library;
  // These keys sit on each side of the 12/13, 17/18 and 30/31 boundaries where "Standard" appears
  // or disappears.
  for (int key : {0, 12, 13, 17, 18, 30, 31, 35, 40}) {
    const auto menu = KeyFunctionMenu(Record(key, 1), key, library, us);
    const bool standard = (key <= 12) || (key >= 18 && key <= 30);
    std::vector<std::string> expected = {"Deactivate", "", "Assign Macro", "Internet Explorer", "Multimedia",
                                         "Profile", "Assign a shortcut..."};
    if (standard) expected.push_back("Standard");
    for (const char* text : {"Deactivate", "EMail", "Calculator", "My Computer"}) expected.push_back(text);
    EXPECT_EQ(Texts(menu), expected) << key;
    // The first entry repeats the key's current function text and carries the kKeyMenuCurrent id.
    EXPECT_TRUE(menu[0].highlighted);
    EXPECT_EQ(menu[0].id, kKeyMenuCurrent);
  }
  // No set: the macro submenu holds only "Create New Macro...".
  const auto menu = KeyFunctionMenu(Record(11, 0), 11, library, us);
  EXPECT_EQ(menu[0].text, "Shift+\xA6\xC2");
  ASSERT_EQ(menu[2].submenu.size(), 1u);
  EXPECT_EQ(menu[2].submenu[0].id, kKeyMenuNewMacro);
  // Entry 4 is the Multimedia submenu, listed in this fixed order.
  EXPECT_EQ(Texts(menu[4].submenu),
            (std::vector<std::string>{"Open player", "Pre Track", "Next Track", "Play/Pause", "Stop", "Select Player"}));
}

// 39 sets of 50 macros at most; the key's own set and macro are highlighted, compared
// without regard to case; each macro's command names its set and place.
TEST(KeyFunctions, TheMacroSubmenuIsBoundedAndShowsTheKeysOwnMacro) {
  UsLayout us;
  MacroLibrary library;
  // Forty sets are added but the menu shows only 39. Set 2 has padding spaces, and set 3 has a
  // name longer than a key's set field.
  for (int s = 0; s < 40; ++s)
    ASSERT_TRUE(library.AddMacroSet(s == 2 ? " Raid " : s == 3 ? "A set with a very long name" : "Set " + std::to_string(s)));
  // Set 2 gets 51 macros, one more than the 50 the submenu shows. Macro 7 is the one the key
  // names.
  for (int j = 0; j < 51; ++j) ASSERT_TRUE(library.AddMacro(2, j == 7 ? "Dash" : "Macro " + std::to_string(j)));
  KeyRecord key = Record(40, kFunctionMacro);
  // Differs from the set " Raid " only in case. The menu still shows the set as "Raid", without
  // its spaces.
  SetText(key.setName, " RAID ", 6);
  SetText(key.macroName, "dash", 4);

  const auto menu = KeyFunctionMenu(key, 40, library, us);
  const auto& macros = menu[2].submenu;
  ASSERT_EQ(macros.size(), 2u + 39u) << "Create New Macro..., a separator, 39 sets";
  // Index 2 + set: the two leading entries come first, then the sets in order.
  EXPECT_EQ(macros[2 + 2].text, "Raid");
  EXPECT_TRUE(macros[2 + 2].highlighted);
  EXPECT_FALSE(macros[2 + 3].highlighted);
  const auto& raid = macros[2 + 2].submenu;
  ASSERT_EQ(raid.size(), 2u + 50u) << "Edit Macro..., a separator, 50 macros";
  EXPECT_EQ(raid[0].id, kKeyMenuFirstEditSet + 2);
  // A macro's id is kKeyMenuFirstMacro + 50 * set + macro. For set 2, macro 7 that is
  // kKeyMenuFirstMacro + 107, which CommandsDecode shows as 1157.
  EXPECT_EQ(raid[2 + 7].id, kKeyMenuFirstMacro + 50 * 2 + 7);
  EXPECT_TRUE(raid[2 + 7].highlighted);
  EXPECT_FALSE(raid[2 + 8].highlighted);
  // Names longer than the key's fields match as far as the fields hold them.
  KeyRecord cut = Record(40, kFunctionMacro);
  // The stored name keeps only as many characters as the field holds (19, per the assignment test
  // below). The highlight must still find set 3.
  SetText(cut.setName, "A set with a very long name", 27);
  EXPECT_TRUE(KeyFunctionMenu(cut, 40, library, us)[2].submenu[2 + 3].highlighted);
  // A key without a macro highlights nothing.
  const auto plain = KeyFunctionMenu(Record(40, 1), 40, library, us);
  // Submenu entry 4 is set 2, which a key with function code 1 must not highlight.
  EXPECT_FALSE(plain[2].submenu[4].highlighted);
}

TEST(KeyFunctions, CommandsDecode) {
  struct Case {
    unsigned id;
    KeyCommand::Kind kind;
    int code, set, macro;
  };
  using K = KeyCommand;
  // Ids that write a code give code = id - 1001; for example, 1003 writes 2 and 1024 writes 23.
  // 1000 and 1006 do nothing. 1050–2999 name a macro, where (id - 1050) / 50 is the set and the
  // remainder is the macro: 2999 gives 1949, which is set 38, macro 49. 3500 + set edits a set up
  // to 38. Unused set and macro fields are -1.
  const Case cases[] = {
      {1000, K::kNothing, 0, -1, -1},      {1001, K::kWriteCode, 0, -1, -1},    {1002, K::kWriteCode, 1, -1, -1},
      {1005, K::kWriteCode, 4, -1, -1},    {1006, K::kNothing, 0, -1, -1},      {1007, K::kWriteCode, 6, -1, -1},
      {1013, K::kWriteCode, 12, -1, -1},   {1014, K::kWriteCode, 13, -1, -1},   {1015, K::kWriteCode, 14, -1, -1},
      {1016, K::kWriteCode, 15, -1, -1},   {1018, K::kWriteCode, 17, -1, -1},   {1019, K::kMediaPlayer, 0, -1, -1},
      {1020, K::kWriteCode, 19, -1, -1},   {1024, K::kWriteCode, 23, -1, -1},   {1025, K::kShortcut, 0, -1, -1},
      {1030, K::kMacroManager, 0, -1, -1}, {1050, K::kMacro, 0, 0, 0},          {1157, K::kMacro, 0, 2, 7},
      {2999, K::kMacro, 0, 38, 49},        {3000, K::kNothing, 0, -1, -1},      {3500, K::kMacroManager, 0, 0, -1},
      {3538, K::kMacroManager, 0, 38, -1}, {3539, K::kNothing, 0, -1, -1},
  };
  for (const Case& c : cases) {
    const KeyCommand command = DecodeKeyCommand(c.id);
    EXPECT_EQ(command.kind, c.kind) << c.id;
    EXPECT_EQ(command.code, c.code) << c.id;
    EXPECT_EQ(command.set, c.set) << c.id;
    EXPECT_EQ(command.macro, c.macro) << c.id;
  }
}

TEST(KeyFunctions, WritingACodeClearsTheRecordAndAMacroIsCopiedWhole) {
  KeyRecord record = Record(7, kFunctionMacro);
  SetText(record.setName, "Old", 3);
  SetText(record.macroName, "Old", 3);
  record.eventCount = 3;
  record.events[499].keyCode = 0x04;
  // Writing a code must reset the names, the count and even the last event. Only the key index and
  // the new code survive.
  WriteFunctionCode(record, kFunctionCalculator);
  const KeyRecord cleared = Record(7, kFunctionCalculator);
  EXPECT_EQ(std::memcmp(&record, &cleared, sizeof record), 0);

  MacroLibrary library;
  ASSERT_TRUE(library.AddMacroSet("A set with a rather long name"));
  ASSERT_TRUE(library.AddMacro(0, "Twenty-five characters!!"));
  MacroRecord& macro = *library.FindMacro(0, 0);
  macro.eventCount = 0x10002;  // damaged: the key gets at most its 500 events
  macro.events[0] = {0x04, kActionPress, 10};
  macro.events[499] = {0x05, kActionRelease, 20};
  ASSERT_TRUE(AssignMacro(record, library, 0, 0));
  EXPECT_EQ(record.functionCode, kFunctionMacro);
  EXPECT_EQ(record.keyIndex, 7);
  // The damaged count is capped at the 500 events the record holds.
  EXPECT_EQ(record.eventCount, 500);
  // Both names are cut to 19 characters plus a terminator.
  EXPECT_STREQ(record.setName, "A set with a rather");
  EXPECT_STREQ(record.macroName, "Twenty-five charact");
  EXPECT_EQ(std::memcmp(record.events, macro.events, sizeof record.events), 0);
  const KeyRecord before = record;
  // A missing macro or set makes AssignMacro fail and leaves the record unchanged byte for byte.
  EXPECT_FALSE(AssignMacro(record, library, 0, 1));
  EXPECT_FALSE(AssignMacro(record, library, 1, 0));
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
}

// A layer kept in the keyboard is edited in its keyboard array and flagged in KeyChangedB;
// one on the PC in MacroKeyInfo and KeyChangedA.
TEST(KeyFunctions, TheEditedRecordAndItsFlagFollowTheLayersStorage) {
  auto model = std::make_unique<ConfigModel>();
  ClearConfig(*model);
  SetDefaultConfig(*model);
  model->settings[Setting::CurrentProfile] = 4;
  model->profiles[4].currentLayer = 2;
  // Storage 0 means the layer is kept on the PC. Any nonzero value means it is kept in the
  // keyboard.
  for (int storage : {0, 1, 2}) {
    model->profiles[4].layers[2].hddKeyboard = storage;
    LayerRecord& layer = model->profiles[4].layers[2];
    EXPECT_EQ(&EditedKeyRecord(*model, 40), storage ? &layer.sMacroKeyInfo[40] : &layer.macroKeyInfo[40]);
    std::memset(model->keyChangedA, 0, sizeof model->keyChangedA);
    std::memset(model->keyChangedB, 0, sizeof model->keyChangedB);
    MarkKeyChanged(*model, 40);
    // Flag index = (profile * 4 + layer) * 41 + key. Here that is (16 + 2) * 41 + 40 = 778.
    const int index = (4 * 4 + 2) * 41 + 40;
    EXPECT_EQ(model->keyChangedA[index], storage ? 0 : 1);
    EXPECT_EQ(model->keyChangedB[index], storage ? 1 : 0);
  }
  // A damaged selection edits the first profile's first layer.
  model->settings[Setting::CurrentProfile] = 9;
  // Profile 9 is out of range, so the first profile's first layer is edited instead.
  EXPECT_EQ(&EditedKeyRecord(*model, 3), &model->profiles[0].layers[0].macroKeyInfo[3]);
}

TEST(KeyFunctions, ShortcutModifierBits) {
  using M = ShortcutModifiers;
  // Ctrl and Shift together give 0x30, and all four real modifiers give 0xF0. None discards the
  // others.
  EXPECT_EQ(ShortcutModifierBits(M{true, true, false, false, false}), kModifierNone) << "None wins";
  EXPECT_EQ(ShortcutModifierBits(M{false, true, true, false, false}), 0x30);
  EXPECT_EQ(ShortcutModifierBits(M{false, true, true, true, true}), 0xF0);
  EXPECT_EQ(ShortcutModifierBits(M{}), 0);
  // 0x28 reads back as None together with Shift.
  EXPECT_EQ(ShortcutModifiersOf(0x28), (M{true, false, true, false, false}));
}

// Each box stands for its own modifier, in the order the bits are made from; while None is
// chosen only None can be changed.
TEST(KeyFunctions, ShortcutBoxesStandForTheirModifiers) {
  const std::uint8_t bits[] = {kModifierNone, kModifierCtrl, kModifierShift, kModifierAlt,
                               kModifierWindows};
  // Box 0 is None. Choosing it disables every other box, while choosing any other box leaves all
  // five enabled.
  for (int box = 0; box < kShortcutBoxes; ++box) {
    ShortcutModifiers choices;
    ShortcutChoice(choices, box) = true;
    EXPECT_EQ(ShortcutModifierBits(choices), bits[box]) << box;
    for (int other = 0; other < kShortcutBoxes; ++other)
      EXPECT_EQ(ShortcutBoxEnabled(choices, other), box != 0 || other == 0) << box << "/" << other;
  }
}

}  // namespace
}  // namespace zuno::option
