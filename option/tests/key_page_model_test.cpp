/*
 * Tests the key page. It checks the button spec for each key and that no button overlaps another
 * key or layer button, and it checks how the Esc switch flag is shown and toggled. It also tests
 * KeyMenuSession: Open records the key and the record being edited and returns its menu, and Run
 * writes the chosen command into the current layer's record and flag. Run hands dialogs back to
 * the page as steps, and TakeShortcut writes a dialog's result afterwards; until Open is called,
 * neither Run nor TakeShortcut writes anything.
 */
#include "option/keys/key_page_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "core/tests/us_layout.h"
#include "skin/control_spec.h"

namespace zuno::option {
namespace {

using testing::UsLayout;

// The strict comparisons mean rectangles that only share an edge do not count as overlapping.
bool Overlap(const skin::Rect& a, const skin::Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(KeyPageModel, KeyButtonsAreNamedByRowAndSitApart) {
  const std::string tip = ",Set the functions of the individual keys here";
  // Buttons on a row are 26 apart: key 14 sits at 114 + 14 * 26 = 478. Keys 15–17 continue that
  // row as C3–C5, and keys 36–40 form the M column at x 79.
  const std::pair<int, std::string> cases[] = {
      {0, "B0,114,133,25,19"},  {14, "B14,478,133,25,19"}, {15, "C3,514,133,25,19"},
      {17, "C5,566,133,25,19"}, {18, "A0,114,153,25,19"},  {32, "A14,478,153,25,19"},
      {33, "C0,514,153,25,19"}, {35, "C2,566,153,25,19"},  {36, "M-5,79,182,28,24"},
      {40, "M-1,79,286,28,24"},
  };
  for (const auto& [key, spec] : cases) EXPECT_EQ(KeyButtonSpec(key), spec + tip) << key;

  // Every key has a name of its own and a place no other key or layer button covers.
  std::set<std::string> names;
  std::vector<skin::Rect> places;
  for (int key = 0; key < kKeyCount; ++key) {
    const skin::ControlSpec spec = skin::ParseControlSpec(KeyButtonSpec(key));
    EXPECT_TRUE(names.insert(spec.name).second) << spec.name;
    places.push_back(spec.rect);
  }
  // Layer buttons are added so that key buttons are also checked against them.
  for (const char* layer : kKeyPageLayerSpecs) places.push_back(skin::ParseControlSpec(layer).rect);
  for (std::size_t a = 0; a < places.size(); ++a)
    for (std::size_t b = a + 1; b < places.size(); ++b)
      EXPECT_FALSE(Overlap(places[a], places[b])) << a << " and " << b;
}

TEST(KeyPageModel, EscSwitchShowsAnyValueButZeroSwappedAndSwitchesToOneOrZero) {
  struct Case {
    std::int32_t flag;
    bool swapped;
    const char* command;
    std::int32_t after;
  };
  // Any nonzero flag counts as swapped. Toggling sets 0 only when the flag is exactly 1, and sets
  // 1 otherwise.
  const Case cases[] = {
      {0, false, "ESC/MRec Switch", 1},
      {1, true, "MRec/ESC Switch", 0},
      {2, true, "MRec/ESC Switch", 1},
      {-1, true, "MRec/ESC Switch", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    GlobalSettings settings{};
    settings[Setting::SwitchEscFlag] = c.flag;
    EXPECT_EQ(EscSwitched(settings), c.swapped);
    EXPECT_EQ(EscSwitchCommandText(EscSwitched(settings)), c.command);
    ToggleEscSwitch(settings);
    EXPECT_EQ(settings[Setting::SwitchEscFlag], c.after);
  }
}

class KeyMenuSessionTest : public ::testing::Test {
 protected:
  // Profile 1, layer 2 is current. The library holds one set with one macro, so kKeyMenuFirstMacro
  // names "Dash" and the id after it names nothing.
  KeyMenuSessionTest() {
    working->settings[Setting::CurrentProfile] = 1;
    working->profiles[1].currentLayer = 2;
    EXPECT_TRUE(library.AddMacroSet("Moves"));
    EXPECT_TRUE(library.AddMacro(0, "Dash"));
  }
  KeyRecord& PcRecord(int layer, int key) {
    return working->profiles[1].layers[layer].macroKeyInfo[key];
  }
  // Reads the PC-side flag through the same index KeyFlagIndex gives the code under test.
  int ChangedA(int layer, int key) { return working->keyChangedA[KeyFlagIndex(1, layer, key)]; }

  std::unique_ptr<ConfigModel> working = std::make_unique<ConfigModel>();
  MacroLibrary library;
  UsLayout us;
  KeyMenuSession session;
};

TEST_F(KeyMenuSessionTest, NothingIsWrittenBeforeAMenuWasOpened) {
  // 1003 would write code 2, but no key has been opened yet.
  EXPECT_EQ(session.Run(1003, *working, library).kind, KeyMenuSession::Step::kNone);
  session.TakeShortcut(*working, {0x04, kModifierCtrl});
  for (int key = 0; key < kKeyCount; ++key) {
    EXPECT_EQ(PcRecord(2, key).functionCode, 0);
    EXPECT_EQ(ChangedA(2, key), 0);
  }
}

TEST_F(KeyMenuSessionTest, CodesAndMacrosAreWrittenIntoTheOpenKeyWithItsFlag) {
  // Code 19 gives the caption "Profile #1", which the menu's first entry must show.
  PcRecord(2, 7).functionCode = 19;
  const std::vector<KeyMenuEntry> menu = session.Open(*working, 7, library, us);
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu.front().text, "Profile #1");
  EXPECT_EQ(session.key(), 7);

  // 1003 writes code 2 and sets the key's PC flag.
  EXPECT_EQ(session.Run(1003, *working, library).kind, KeyMenuSession::Step::kNone);
  EXPECT_EQ(PcRecord(2, 7).functionCode, 2);
  EXPECT_EQ(ChangedA(2, 7), 1);
  // The copy taken at the opening stays as it was, for the macro manager.
  EXPECT_EQ(session.editing().functionCode, 19);

  // A macro the library does not have leaves the key alone.
  std::fill(std::begin(working->keyChangedA), std::end(working->keyChangedA), 0);
  // Set 0 has no macro 1, so both the record and the flag stay as they were.
  EXPECT_EQ(session.Run(kKeyMenuFirstMacro + 1, *working, library).kind,
            KeyMenuSession::Step::kNone);
  EXPECT_EQ(PcRecord(2, 7).functionCode, 2);
  EXPECT_EQ(ChangedA(2, 7), 0);
  session.Run(kKeyMenuFirstMacro, *working, library);
  EXPECT_EQ(PcRecord(2, 7).functionCode, kFunctionMacro);
  EXPECT_EQ(std::string(FieldText(PcRecord(2, 7).macroName)), "Dash");
  EXPECT_EQ(ChangedA(2, 7), 1);
}

TEST_F(KeyMenuSessionTest, ALayerStoredInTheKeyboardTakesTheKeyboardsRecordAndFlag) {
  working->profiles[1].layers[2].hddKeyboard = 1;
  session.Open(*working, 3, library, us);
  // 1002 writes code 1 into the keyboard array, and only the keyChangedB flag is set.
  session.Run(1002, *working, library);
  EXPECT_EQ(working->profiles[1].layers[2].sMacroKeyInfo[3].functionCode, 1);
  EXPECT_EQ(PcRecord(2, 3).functionCode, 0);
  EXPECT_EQ(working->keyChangedB[KeyFlagIndex(1, 2, 3)], 1);
  EXPECT_EQ(ChangedA(2, 3), 0);
}

TEST_F(KeyMenuSessionTest, DialogsAreLeftToThePageAndWriteNothingThemselves) {
  session.Open(*working, 4, library, us);
  struct Case {
    unsigned id;
    KeyMenuSession::Step::Kind kind;
    int set;
  };
  // Only the edit-set command carries a set. The other dialogs report -1, and 1006 is no command
  // at all.
  const Case cases[] = {
      {kKeyMenuMediaPlayer, KeyMenuSession::Step::kMediaPlayerDialog, -1},
      {kKeyMenuNewMacro, KeyMenuSession::Step::kMacroManager, -1},
      {kKeyMenuFirstEditSet + 2, KeyMenuSession::Step::kMacroManager, 2},
      {kKeyMenuShortcut, KeyMenuSession::Step::kShortcutDialog, -1},
      {1006, KeyMenuSession::Step::kNone, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const KeyMenuSession::Step step = session.Run(c.id, *working, library);
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_EQ(step.set, c.set);
    EXPECT_EQ(ChangedA(2, 4), 0);
  }
}

TEST_F(KeyMenuSessionTest, AShortcutGoesToTheRecordOfTheLayerCurrentWhenTheDialogEnds) {
  // The key's current shortcut must come back in the step so the dialog can start from it.
  PcRecord(2, 9).events[0] = {0x3E, kModifierAlt, 250};
  session.Open(*working, 9, library, us);
  const KeyMenuSession::Step step = session.Run(kKeyMenuShortcut, *working, library);
  EXPECT_EQ(step.shortcut, (Shortcut{0x3E, kModifierAlt}));
  // The keyboard's layer key changed the current layer while the dialog was open.
  working->profiles[1].currentLayer = 0;
  // The record is looked up again when the shortcut is taken, so it lands in layer 0 and not in
  // layer 2.
  session.TakeShortcut(*working, {0x04, kModifierCtrl});
  EXPECT_EQ(PcRecord(0, 9).functionCode, kFunctionShortcut);
  EXPECT_EQ(PcRecord(0, 9).events[0].keyCode, 0x04);
  EXPECT_EQ(PcRecord(0, 9).events[0].action, kModifierCtrl);
  EXPECT_EQ(ChangedA(0, 9), 1);
  EXPECT_EQ(PcRecord(2, 9).functionCode, 0);
  EXPECT_EQ(ChangedA(2, 9), 0);
}

}  // namespace
}  // namespace zuno::option
