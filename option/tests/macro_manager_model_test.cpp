/*
 * Tests the model behind the macro manager dialog: which set and macro it opens on, the set menu
 * and its command ids, adding and deleting sets and macros, and when a new macro may be started.
 * Each test builds a MacroLibrary with LibraryOf and passes it, with a key record, to a
 * MacroManagerModel. Most tests call Open before anything else. The tests then check the model's
 * choice (set(), macro()), the caption and the name list as the library changes under it. Where a
 * set or macro goes away, the tests pin down where the choice moves.
 */
#include "option/macros/macro_manager_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "option/keys/key_functions.h"

namespace zuno::option {
namespace {

using Names = std::vector<std::string>;

// A library of sets "Set 0".."Set n-1", each with the named macros.
MacroLibrary LibraryOf(int sets, const Names& macros) {
  MacroLibrary library;
  for (int s = 0; s < sets; ++s) {
    // Each add is wrapped in EXPECT_TRUE, so a refused add fails the test here instead of leaving
    // fewer sets or macros than the cases count on; macros go into set s by its index.
    EXPECT_TRUE(library.AddMacroSet("Set " + std::to_string(s)));
    for (const std::string& name : macros) EXPECT_TRUE(library.AddMacro(s, name));
  }
  return library;
}

// A key that carries macro `macro` of set `set`, or nothing.
KeyRecord KeyCarrying(MacroLibrary& library, int set, int macro) {
  KeyRecord key{};
  // A negative set leaves the value-initialized KeyRecord, which stands for a key with no macro;
  // the cases pass -1 for that.
  if (set >= 0) {
    EXPECT_TRUE(AssignMacro(key, library, set, macro));
  }
  return key;
}

TEST(MacroManagerModel, OpensOnTheKeysOwnMacroOrThePreferredSetOrNone) {
  // One row per way of opening: sets is the library size, keySet and keyMacro the key's macro (-1
  // for none), preferred and newMacro the arguments to Open, and the rest the expected result.
  struct Case {
    const char* what;
    int sets, keySet, keyMacro, preferred;
    bool newMacro;
    bool asks;
    int set, macro;
    const char* caption;
  };
  // For example, a key carrying set 2, macro 1 wins over preferred set 0 and gives caption "Set
  // 2"; a preferred set 7 of only 3 is still reported by set() but with no macro and an empty
  // caption.
  const Case cases[] = {
      {"an empty library asks for a set", 0, -1, -1, -1, false, true, -1, -1, ""},
      {"a new macro starts with no set", 3, 1, 1, 2, true, false, -1, -1, ""},
      {"the key's own macro", 3, 2, 1, 0, false, false, 2, 1, "Set 2"},
      {"the preferred set, its first macro", 3, -1, -1, 1, false, false, 1, 0, "Set 1"},
      {"a preferred set that is gone chooses none", 3, -1, -1, 7, false, false, 7, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MacroLibrary library = LibraryOf(c.sets, {"Dash", "Heal", "Jump"});
    MacroManagerModel model(library, KeyCarrying(library, c.keySet, c.keyMacro));
    // Open's result says whether the dialog must ask for a set first; of these cases only the
    // empty library does.
    EXPECT_EQ(model.Open(c.preferred, c.newMacro), c.asks);
    EXPECT_EQ(model.set(), c.set);
    EXPECT_EQ(model.macro(), c.macro);
    EXPECT_EQ(model.SetCaption(), c.caption);
    // In these cases the names of the chosen set are listed only when a macro is chosen.
    EXPECT_EQ(model.MacroNames(), c.macro >= 0 ? Names({"Dash", "Heal", "Jump"}) : Names{});
  }
}

TEST(MacroManagerModel, TheSetMenuLightsTheKeysSetAndEndsWithAddAndDelete) {
  MacroLibrary library = LibraryOf(3, {"Dash"});
  MacroManagerModel model(library, KeyCarrying(library, 1, 0));
  const std::vector<skin::MenuEntry> menu = model.SetMenu();
  // Three sets, a separator, Add and Delete make six entries.
  ASSERT_EQ(menu.size(), 6u);
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(menu[s].id, kCommandFirstSet + s);
    EXPECT_EQ(menu[s].text, "Set " + std::to_string(s));
    // Only set 1, the set of the key's macro, is highlighted.
    EXPECT_EQ(menu[s].highlighted, s == 1);
  }
  EXPECT_EQ(menu[3].id, 0u);  // the separator
  EXPECT_EQ(menu[4].id, kCommandAddSet);
  EXPECT_EQ(menu[5].id, kCommandDeleteSet);

  // SetOfCommand maps kCommandFirstSet + s back to s, up to kCommandAddSet - 1 giving 997, so set
  // ids fill the range just below the add command; add, delete and ids below the first set give
  // -1.
  const std::pair<unsigned, int> commands[] = {
      {kCommandFirstSet, 0}, {kCommandFirstSet + 2, 2}, {kCommandAddSet - 1, 997},
      {kCommandAddSet, -1},  {kCommandDeleteSet, -1},   {kCommandFirstSet - 1, -1}};
  for (auto [command, set] : commands) EXPECT_EQ(MacroManagerModel::SetOfCommand(command), set);
}

TEST(MacroManagerModel, SetsComeAndGoAndTheChoiceFollows) {
  MacroLibrary library = LibraryOf(3, {"Dash"});
  MacroManagerModel model(library, KeyRecord{});
  model.Open(1, false);

  // " set 2 " differs from the existing "Set 2" only in case and outer spaces, and is refused as
  // the same name.
  EXPECT_FALSE(model.AddSet(" set 2 ")) << "a name the library cannot tell from another";
  // The name is trimmed to "Raid", appended as set 3 and chosen.
  EXPECT_TRUE(model.AddSet("  Raid "));
  EXPECT_EQ(model.set(), 3);
  EXPECT_EQ(model.SetCaption(), "Raid");
  EXPECT_EQ(model.macro(), -1) << "a new set has no macro";

  model.ChooseSet(1);
  // The sets are now Set 0, Set 1, Set 2, Raid; deleting index 1 keeps the choice at index 1,
  // which now holds "Set 2".
  EXPECT_TRUE(model.DeleteChosenSet());
  EXPECT_EQ(model.SetCaption(), "Set 2") << "the set now in its place";
  model.ChooseSet(2);
  // Index 2 is Raid, the last set, so the choice moves back to index 1.
  EXPECT_TRUE(model.DeleteChosenSet());
  EXPECT_EQ(model.SetCaption(), "Set 2") << "the last was deleted: the one before it";
  // Set 2 and then Set 0 go, leaving no sets, so set() becomes -1.
  EXPECT_TRUE(model.DeleteChosenSet());
  EXPECT_TRUE(model.DeleteChosenSet());
  EXPECT_EQ(model.set(), -1);
  EXPECT_FALSE(model.DeleteChosenSet()) << "nothing is chosen";

  // A library already holding kMaxMacroSets refuses another set and its count stays the same.
  MacroLibrary full = LibraryOf(kMaxMacroSets, {});
  MacroManagerModel fullModel(full, KeyRecord{});
  fullModel.Open(0, false);
  EXPECT_FALSE(fullModel.AddSet("One too many"));
  EXPECT_EQ(full.SetCount(), kMaxMacroSets);
}

TEST(MacroManagerModel, NewAndDeletedMacrosKeepTheChoiceWithinTheSet) {
  MacroLibrary library = LibraryOf(1, {"Dash", "Heal"});
  MacroManagerModel model(library, KeyRecord{});
  model.Open(0, false);

  // The list holds the set's names and the typed one last.
  EXPECT_EQ(model.TakeNewMacro({"Dash", "Heal", "  Jump "}, 2), std::optional<std::string>("Jump"));
  // TakeNewMacro gets the whole edited list and the row of the typed name; it trims "  Jump " to
  // "Jump", adds it and chooses row 2.
  EXPECT_EQ(model.macro(), 2);
  EXPECT_EQ(model.MacroNames(), (Names{"Dash", "Heal", "Jump"}));
  // "heal" matches "Heal" regardless of case, while "" and "   " are empty once trimmed; each
  // refusal returns nullopt and the set keeps its three names.
  for (const char* refused : {"heal", "Da", "", "   "}) {
    SCOPED_TRACE(refused);
    model.ChooseMacro(3);  // the new row, about to go
    EXPECT_EQ(model.TakeNewMacro({"Dash", "Heal", "Jump", refused}, 3), std::nullopt);
    EXPECT_EQ(model.macro(), 2) << "back within the set";
    EXPECT_EQ(model.MacroNames().size(), 3u);
  }

  // Deleting the chosen last row moves the choice to the new last row, 1.
  EXPECT_TRUE(model.DeleteMacro(2));
  EXPECT_EQ(model.macro(), 1) << "the chosen last macro went: the new last";
  model.ChooseMacro(0);
  // Deleting a row after the chosen one leaves the choice at 0.
  EXPECT_TRUE(model.DeleteMacro(1));
  EXPECT_EQ(model.macro(), 0);
  EXPECT_TRUE(model.DeleteMacro(0));
  EXPECT_EQ(model.macro(), -1);
  EXPECT_FALSE(model.DeleteMacro(0)) << "the set is empty";

  // There is room while the count is below kMaxMacrosPerSet.
  EXPECT_TRUE(MacroManagerModel::RoomForMacro(kMaxMacrosPerSet - 1));
  EXPECT_FALSE(MacroManagerModel::RoomForMacro(kMaxMacrosPerSet));
}

TEST(MacroManagerModel, TheNewButtonNeedsASetRoomAndNoNameBeingTyped) {
  using Step = MacroManagerModel::NewMacroStep;
  MacroLibrary library = LibraryOf(1, {"Dash"});
  MacroManagerModel chosen(library, KeyRecord{});
  chosen.Open(0, false);
  MacroManagerModel none(library, KeyRecord{});
  // Opening for a new macro leaves no set chosen, as in the opening cases.
  none.Open(-1, true);
  struct Case {
    // Cases hold the models by reference; both models outlive the table.
    const MacroManagerModel& model;
    int count;
    bool typing;
    Step step;
  };
  // With a set chosen, a name may be typed while the set has room; at kMaxMacrosPerSet, or while a
  // name is already being typed, nothing starts; with no set, the dialog asks for one first unless
  // typing.
  const Case cases[] = {
      {chosen, 1, false, Step::kTypeName},
      {chosen, kMaxMacrosPerSet - 1, false, Step::kTypeName},
      {chosen, kMaxMacrosPerSet, false, Step::kNone},
      {chosen, 2, true, Step::kNone},
      {none, 0, false, Step::kAskForMacroSet},
      {none, 0, true, Step::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.model.NewMacro(c.count, c.typing), c.step)
        << c.count << (c.typing ? " typing" : "");
}

}  // namespace
}  // namespace zuno::option
