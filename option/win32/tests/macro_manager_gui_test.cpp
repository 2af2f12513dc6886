// The macro manager as a user works it: recording from the real keyboard, the event list's
// context menu, the macro sets and names, the timeline editor and undo. The manager runs
// modally on the test's thread; a second thread clicks, types and reads what it shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "option/macros/macro_library.h"
#include "option/macros/win32/macro_manager_dialog.h"
#include "option/win32/tests/dialog_driver.h"
#include "skin/win32/skin_menu.h"
#include "tools/win32/input_recorder.h"
#include "tools/win32/program_windows.h"

namespace zuno::option::win32 {
namespace {

constexpr int kManagerWidth = 715, kSmallDialog = 303;
constexpr POINT kOk = {562, 443}, kCancel = {650, 443}, kNew = {50, 443}, kDelete = {137, 444},
                kSwitch = {241, 443}, kTestPlay = {463, 443};
constexpr POINT kQuestionOk = {77, 174};
constexpr POINT kDelayBox = {484, 153}, kRecord = {544, 117};
constexpr POINT kAddBar = {235, 389};
constexpr std::uint8_t A = 0x04, B = 0x05, C = 0x06, D = 0x07;

POINT EventRow(int row) { return {281, 108 + 20 * row}; }

std::vector<std::string> Rows(MacroEventList& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.Count(); ++i) rows.push_back(list.ItemText(i));
  return rows;
}

// Chooses entry `entry` (1-based, separators not counted) of the menu open now.
void ChooseFromMenu(int entry) {
  ASSERT_TRUE(WaitForMenu()) << "no menu";
  tools::StrikeKey(VK_DOWN, entry);
  tools::StrikeKey(VK_RETURN);
  Sleep(250);
}

// Chooses "[+]Add Macro Set", the selector's last entry but one, and types `name` into the
// dialog that asks for it; that dialog, or null when none came.
HWND AddSetThroughTheSelector(HWND window, const char* name) {
  Click(window, 114, 86);  // the set selector
  if (!WaitForMenu()) return nullptr;
  tools::StrikeKey(VK_END);
  tools::StrikeKey(VK_UP);
  tools::StrikeKey(VK_RETURN);
  HWND ask = WaitForDialog(kSmallDialog);
  if (!ask) return nullptr;
  tools::TypeText(name);
  tools::StrikeKey(VK_RETURN);
  Sleep(300);
  return ask;
}

void ContextCommand(HWND window, POINT row, int entry) {
  tools::RightClickClientPoint(window, row);
  ChooseFromMenu(entry);
}

void CtrlKey(WORD key) {
  tools::SendKey(VK_LCONTROL, true);
  tools::StrikeKey(key);
  tools::SendKey(VK_LCONTROL, false);
  Sleep(200);
}

struct Library {
  MacroLibrary library;
  Library(int sets, int macrosInFirst) {
    for (int s = 0; s < sets; ++s) library.AddMacroSet(s == 0 ? "Raid" : "Set" + std::to_string(s));
    for (int m = 0; m < macrosInFirst; ++m)
      library.AddMacro(0, m == 0 ? "Dash" : "M" + std::to_string(m));
  }
  MacroRecord& first() { return *library.FindMacro(0, 0); }
  void Set(std::vector<KeyEvent> events) {
    first() = MacroRecord{};
    std::snprintf(first().name, sizeof first().name, "Dash");
    for (std::size_t i = 0; i < events.size(); ++i) first().events[i] = events[i];
    first().eventCount = static_cast<std::int32_t>(events.size());
  }
};

// Runs the manager here while `user` works its window from another thread; its end.
INT_PTR RunManager(MacroManagerDialog& manager, const std::function<void(HWND)>& user) {
  return RunWorked(manager, [&] {
    HWND window = WaitForDialog(kManagerWidth);
    ASSERT_TRUE(window) << "no macro manager";
    user(window);
  });
}

class MacroManager : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { skin::win32::CoolMenu::Install(); }
  static void TearDownTestSuite() { skin::win32::CoolMenu::Uninstall(); }
  KeyRecord noKey_{};
};

// With the delay box the time to the next stroke is each stroke's delay; a held key's
// repeats make one press; without the box every delay is 0.
TEST_F(MacroManager, RecordsTheRealKeyboardWithOrWithoutDelays) {
  Library fixture(1, 1);
  MacroManagerDialog withDelays(fixture.library, noKey_, 0, false);
  EXPECT_EQ(RunManager(withDelays,
                       [&](HWND window) {
                         Click(window, kDelayBox.x, kDelayBox.y);
                         Click(window, kRecord.x, kRecord.y);
                         Sleep(300);
                         tools::HoldKey('A', 100, 100);
                         tools::SendKey('B', true);
                         for (int repeat = 0; repeat < 3; ++repeat) {
                           Sleep(30);
                           tools::SendKey('B', true);
                         }
                         Sleep(10);
                         tools::SendKey('B', false);
                         Sleep(300);
                         Screenshot(window, "macro-recording");
                         Click(window, kRecord.x, kRecord.y);
                         // Four events, each but the last with its delay row.
                         const std::vector<std::string> rows = Rows(withDelays.recorder().list());
                         ASSERT_EQ(rows.size(), 7u);
                         EXPECT_EQ(rows[0], "A Press");
                         EXPECT_EQ(rows[2], "A Release");
                         EXPECT_EQ(rows[4], "B Press");
                         EXPECT_EQ(rows[6], "B Release");
                         Screenshot(window, "macro-manager-recorder");
                         Click(window, kOk.x, kOk.y);
                       }),
            IDOK);
  const MacroRecord& recorded = fixture.first();
  ASSERT_EQ(recorded.eventCount, 4);
  const int expected[] = {100, 100, 100, 0};  // B is held through three repeats
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(recorded.events[i].keyCode, i < 2 ? A : B) << i;
    EXPECT_EQ(recorded.events[i].action, i % 2 == 0 ? 1 : 2) << i;
    // Sleep and the message times are good to the scheduler's tick.
    EXPECT_LE(std::abs(recorded.events[i].delayMs - expected[i]), i == 3 ? 0 : 25)
        << "event " << i << " waits " << recorded.events[i].delayMs;
  }

  MacroManagerDialog withoutDelays(fixture.library, noKey_, 0, false);
  EXPECT_EQ(RunManager(withoutDelays,
                       [&](HWND window) {
                         Click(window, kRecord.x, kRecord.y);
                         Sleep(300);
                         tools::HoldKey('C', 80, 80);
                         tools::HoldKey('D', 80, 80);
                         Click(window, kRecord.x, kRecord.y);
                         Click(window, kOk.x, kOk.y);
                       }),
            IDOK);
  ASSERT_EQ(fixture.first().eventCount, 4) << "a new recording replaces the macro";
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(fixture.first().events[i].keyCode, i < 2 ? C : D);
    EXPECT_EQ(fixture.first().events[i].delayMs, 0);
  }
}

// Typing at 20 strokes a second into a long macro, the list rebuilt after every stroke:
// no stroke is lost or out of order.
TEST_F(MacroManager, RecordingKeepsUpWithFastTyping) {
  Library fixture(1, 1);
  std::vector<KeyEvent> long_(400);
  for (std::size_t i = 0; i < long_.size(); ++i)
    long_[i] = {static_cast<std::uint8_t>(0x1E + i / 2 % 10), static_cast<std::uint8_t>(1 + i % 2),
                30};
  fixture.Set(long_);
  constexpr int kStrokes = 40;
  MacroManagerDialog manager(fixture.library, noKey_, 0, false);
  EXPECT_EQ(RunManager(manager,
                       [&](HWND window) {
                         Click(window, kDelayBox.x, kDelayBox.y);
                         // "Start Record after" on the last row: the strokes follow the 400 events.
                         ContextCommand(window, EventRow(14), 2);
                         Sleep(300);
                         for (int i = 0; i < kStrokes; ++i)
                           tools::HoldKey(static_cast<WORD>('A' + i % 26), 25, 25);
                         Sleep(300);
                         Click(window, kRecord.x, kRecord.y);
                         EXPECT_EQ(manager.recorder().list().Count(), 2 * (400 + 2 * kStrokes) - 1);
                         Click(window, kOk.x, kOk.y);
                       }),
            IDOK);
  const MacroRecord& macro = fixture.first();
  ASSERT_EQ(macro.eventCount, 400 + 2 * kStrokes);
  for (int i = 0; i < kStrokes; ++i) {
    const KeyEvent& press = macro.events[400 + 2 * i];
    const KeyEvent& release = macro.events[400 + 2 * i + 1];
    EXPECT_EQ(press.keyCode, A + i % 26) << "stroke " << i;
    EXPECT_EQ(press.action, 1) << "stroke " << i;
    EXPECT_EQ(release.keyCode, A + i % 26) << "stroke " << i;
    EXPECT_EQ(release.action, 2) << "stroke " << i;
  }
}

// Recording after the last row appends and before the first inserts at the front; a mouse
// click at the end adds a press and a release; Insert Delay on the first event does nothing;
// deleting a delay row clears the delay; a delay edited to 70000 is held at 65,535.
TEST_F(MacroManager, TheContextMenuEditsTheMacroInPlace) {
  Library fixture(1, 1);
  fixture.Set({{A, 1, 0}, {A, 2, 40}, {B, 1, 0}, {B, 2, 0}});
  MacroManagerDialog manager(fixture.library, noKey_, 0, false);
  EXPECT_EQ(RunManager(
                manager,
                [&](HWND window) {
                  MacroEventList& list = manager.recorder().list();
                  ASSERT_EQ(list.Count(), 5);
                  // "Start Record after" on B Release, chosen with Enter, which comes up only
                  // once the recording runs: its release is not recorded.
                  tools::RightClickClientPoint(window, EventRow(4));
                  ASSERT_TRUE(WaitForMenu());
                  tools::StrikeKey(VK_DOWN, 2);
                  tools::SendKey(VK_RETURN, true);
                  Sleep(400);
                  tools::SendKey(VK_RETURN, false);
                  Sleep(200);
                  tools::HoldKey('C', 40, 40);
                  Click(window, kRecord.x, kRecord.y);
                  ContextCommand(window, EventRow(0), 1);  // "Start Record before" A Press
                  Sleep(200);
                  tools::HoldKey('D', 40, 40);
                  Click(window, kRecord.x, kRecord.y);
                  ContextCommand(window, EventRow(0), 3);  // "Insert Delay" on the first event
                  // "Insert Mouse Event" > "Left Button" > "Click" below the last row.
                  tools::RightClickClientPoint(window, EventRow(13));
                  ASSERT_TRUE(WaitForMenu());
                  tools::StrikeKey(VK_DOWN, 4);
                  tools::StrikeKey(VK_RIGHT);
                  Sleep(150);
                  tools::StrikeKey(VK_RIGHT);
                  Sleep(150);
                  tools::StrikeKey(VK_DOWN, 2);
                  Sleep(150);
                  Screenshot(window, "macro-context-menu");
                  tools::StrikeKey(VK_RETURN);
                  Sleep(300);
                  EXPECT_EQ(Rows(list), (std::vector<std::string>{
                                            "D Press", "D Release", "A Press", "A Release", "40 ms",
                                            "B Press", "B Release", "C Press", "C Release",
                                            "Left Button Press", "Left Button Release"}));
                  ContextCommand(window, EventRow(4), 6);  // "Delete" the delay row
                  ContextCommand(window, EventRow(0), 3);  // "Insert Delay" is refused on the first
                  ContextCommand(window, EventRow(2), 3);  // but gives D Release 1 ms
                  EXPECT_EQ(list.ItemText(2), "1 ms");
                  ContextCommand(window, EventRow(2), 5);  // "Edit Delay"
                  EXPECT_TRUE(WaitUntil([&] { return list.editing(); }));
                  Sleep(300);
                  EXPECT_TRUE(list.editing())
                      << "the Enter that chose the entry does not end the edit";
                  tools::TypeText("70000");
                  tools::StrikeKey(VK_RETURN);
                  Sleep(300);
                  EXPECT_EQ(list.ItemText(2), "65535 ms");
                  Click(window, kOk.x, kOk.y);
                }),
            IDOK);
  const std::vector<std::pair<std::uint8_t, int>> expected = {
      {D, 0}, {D, 65535}, {A, 0}, {A, 0}, {B, 0}, {B, 0}, {C, 0}, {C, 0}, {0xF0, 0}, {0xF0, 0}};
  const MacroRecord& macro = fixture.first();
  ASSERT_EQ(macro.eventCount, 10);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(macro.events[i].keyCode, expected[i].first) << i;
    EXPECT_EQ(macro.events[i].delayMs, expected[i].second) << i;
  }
}

// Record, delete two rows, undo both, redo one; the keys left held are reported.
TEST_F(MacroManager, UndoAndRedoStepThroughTheChanges) {
  Library fixture(1, 1);
  MacroManagerDialog manager(fixture.library, noKey_, 0, false);
  EXPECT_EQ(
      RunManager(
          manager,
          [&](HWND window) {
            MacroEventList& list = manager.recorder().list();
            Click(window, kRecord.x, kRecord.y);
            Sleep(300);
            tools::HoldKey('A', 30, 30);
            tools::SendKey(VK_LSHIFT, true);
            Sleep(60);
            Click(window, kRecord.x, kRecord.y);
            tools::SendKey(VK_LSHIFT, false);
            EXPECT_EQ(manager.recorder().report(), "Never released: Left Shift");
            Screenshot(window, "macro-left-held");
            ContextCommand(window, EventRow(0), 6);
            ContextCommand(window, EventRow(0), 6);
            EXPECT_EQ(Rows(list), (std::vector<std::string>{"Left Shift Press"}));
            CtrlKey('Z');
            CtrlKey('Z');
            EXPECT_EQ(Rows(list),
                      (std::vector<std::string>{"A Press", "A Release", "Left Shift Press"}));
            CtrlKey('Y');
            EXPECT_EQ(Rows(list), (std::vector<std::string>{"A Release", "Left Shift Press"}));
            Click(window, kOk.x, kOk.y);
          }),
      IDOK);
  EXPECT_EQ(fixture.first().eventCount, 2);
}

// An empty library asks for a set at once; names that begin a name above them, or repeat
// one, are refused; a macro and the last set are deleted after their questions; no more
// than 50 macros in a set and 39 sets.
TEST_F(MacroManager, SetsAndNamesFollowTheirRules) {
  MacroLibrary empty;
  MacroManagerDialog first(empty, noKey_, -1, false);
  EXPECT_EQ(
      RunManager(first,
                 [&](HWND window) {
                   HWND ask = WaitForDialog(kSmallDialog);
                   ASSERT_TRUE(ask) << "no set yet: the manager asks for one at once";
                   tools::TypeText("  Raid ");
                   tools::StrikeKey(VK_RETURN);
                   EXPECT_TRUE(WaitUntil([&] { return first.selectorCaption() == "Raid"; }));
                   for (const char* name : {"Jumper", "Jump", "JUMPER", "Dash"}) {
                     Click(window, kNew.x, kNew.y);
                     tools::TypeText(name);
                     tools::StrikeKey(VK_RETURN);
                     Sleep(200);
                   }
                   EXPECT_EQ(Rows(first.names()), (std::vector<std::string>{"Jumper", "Dash"}));
                   // "Dash" deleted after its question.
                   Click(window, 79, 128);
                   Click(window, kDelete.x, kDelete.y);
                   HWND question = WaitForDialog(kSmallDialog);
                   ASSERT_TRUE(question);
                   Click(question, kQuestionOk.x, kQuestionOk.y);
                   // The list loses the row before the manager moves its choice.
                   EXPECT_TRUE(WaitUntil([&] {
                     return first.names().Count() == 1 && first.macroIndex() == 0;
                   })) << "rows "
                       << first.names().Count() << ", macro " << first.macroIndex();
                   Click(window, kOk.x, kOk.y);
                 }),
      IDOK);
  ASSERT_EQ(empty.SetCount(), 1);
  EXPECT_EQ(empty.FindMacroSet(0)->name, "Raid");
  ASSERT_EQ(empty.FindMacroSet(0)->macros.size(), 1u);
  EXPECT_STREQ(empty.FindMacro(0, 0)->name, "Jumper");

  // The last set deleted: no set chosen, an empty caption.
  MacroManagerDialog last(empty, noKey_, 0, false);
  EXPECT_EQ(RunManager(last,
                       [&](HWND window) {
                         Click(window, 114, 86);
                         ASSERT_TRUE(WaitForMenu());
                         tools::StrikeKey(VK_END);  // "[x]Delete Macro Set"
                         tools::StrikeKey(VK_RETURN);
                         HWND question = WaitForDialog(kSmallDialog);
                         ASSERT_TRUE(question);
                         Click(question, kQuestionOk.x, kQuestionOk.y);
                         EXPECT_TRUE(WaitUntil([&] { return last.setIndex() == -1; }));
                         EXPECT_EQ(last.macroIndex(), -1);
                         EXPECT_EQ(last.selectorCaption(), "");
                         EXPECT_EQ(last.names().Count(), 0);
                         Click(window, kOk.x, kOk.y);
                       }),
            IDOK);
  EXPECT_EQ(empty.SetCount(), 0);

  Library full(39, 50);
  MacroManagerDialog limits(full.library, noKey_, 0, false);
  EXPECT_EQ(RunManager(limits,
                       [&](HWND window) {
                         Click(window, kNew.x, kNew.y);
                         EXPECT_FALSE(limits.names().editing())
                             << "the 51st macro cannot be started";
                         ASSERT_TRUE(AddSetThroughTheSelector(window, "Fortieth"));
                         Click(window, kCancel.x, kCancel.y);
                       }),
            IDCANCEL);
  EXPECT_EQ(full.library.SetCount(), 39) << "the 40th set cannot be added";
}

// Names are compared without the white space at their ends, so a library whose names carry
// some (a file may hold such names) refuses a new macro or set of the same name as before:
// the macro's item goes without a word, the set's dialog says why and stays open.
TEST_F(MacroManager, NamesWithSpacesAtTheirEndsCollideToo) {
  MacroLibrary library;
  ASSERT_TRUE(library.AddMacroSet(" Raid "));
  ASSERT_TRUE(library.AddMacro(0, " Dash "));
  MacroManagerDialog manager(library, noKey_, 0, false);
  EXPECT_EQ(RunManager(manager,
                       [&](HWND window) {
                         for (const char* name : {"dash", "DASH "}) {
                           Click(window, kNew.x, kNew.y);
                           tools::TypeText(name);
                           tools::StrikeKey(VK_RETURN);
                           Sleep(200);
                         }
                         EXPECT_EQ(Rows(manager.names()), (std::vector<std::string>{" Dash "}));
                         HWND ask = AddSetThroughTheSelector(window, "raid");
                         ASSERT_TRUE(ask);
                         EXPECT_TRUE(IsWindowVisible(ask)) << "the name is refused where it was typed";
                         Screenshot(ask, "macro-set-name-refused");
                         Click(ask, 212, 177);  // No
                         EXPECT_TRUE(WaitUntil([&] { return !IsWindow(ask); }));
                         Click(window, kOk.x, kOk.y);
                       }),
            IDOK);
  ASSERT_EQ(library.SetCount(), 1);
  EXPECT_EQ(library.FindMacroSet(0)->macros.size(), 1u);
}

// The manager opens on the set and macro of the key whose menu opened it; "Edit Macro..." of
// a set opens that set for a key without a macro; "Create New Macro..." opens no set.
TEST_F(MacroManager, OpensOnTheKeysMacroOrTheChosenSet) {
  Library fixture(3, 3);
  fixture.library.AddMacro(2, "Third");
  KeyRecord carriesM2{};
  carriesM2.functionCode = 32;
  std::snprintf(carriesM2.setName, sizeof carriesM2.setName, "RAID");
  std::snprintf(carriesM2.macroName, sizeof carriesM2.macroName, "m2");
  struct Case {
    const char* name;
    const KeyRecord& key;
    int preferred;
    bool newMacro;
    int set, macro;
    std::string caption;
  };
  const Case cases[] = {
      {"Edit Macro... of set 2, key with a macro of set 0", carriesM2, 2, false, 0, 2, "Raid"},
      {"Edit Macro... of set 2, key without a macro", noKey_, 2, false, 2, 0, "Set2"},
      {"Create New Macro...", carriesM2, -1, true, -1, -1, ""}};
  for (const Case& c : cases) {
    MacroManagerDialog manager(fixture.library, c.key, c.preferred, c.newMacro);
    EXPECT_EQ(RunManager(manager,
                         [&](HWND window) {
                           EXPECT_EQ(manager.setIndex(), c.set) << c.name;
                           EXPECT_EQ(manager.macroIndex(), c.macro) << c.name;
                           EXPECT_EQ(manager.selectorCaption(), c.caption) << c.name;
                           EXPECT_EQ(manager.names().Selection(), c.macro) << c.name;
                           Click(window, kCancel.x, kCancel.y);
                         }),
              IDCANCEL);
  }
}

// A bar added for a captured key and stretched with the pointer comes back to the basic
// editor as events at the new times; undo and redo work on the timeline too.
TEST_F(MacroManager, TheTimelineAddsAndStretchesBars) {
  Library fixture(1, 1);
  fixture.Set({{A, 1, 100}, {A, 2, 0}});
  MacroManagerDialog manager(fixture.library, noKey_, 0, false);
  skin::TimelineBar stretched{};
  EXPECT_EQ(
      RunManager(
          manager,
          [&](HWND window) {
            Click(window, kSwitch.x, kSwitch.y);
            EXPECT_FALSE(manager.basicEditorShown());
            Click(window, kAddBar.x, kAddBar.y);
            Sleep(200);
            tools::StrikeKey('B');
            Sleep(300);
            ASSERT_EQ(manager.timeline().grid().model().count(), 2);
            EXPECT_EQ(manager.timeline().grid().model().bars()[1], (skin::TimelineBar{B, 0, 100}));
            // Row 2's bar ends at 100 ms: 12 pixels into the row at the first zoom.
            const int y = 72 + 32 + 14 + 6;
            tools::DragClientPoints(window, POINT{217 + 72 + 12, y}, POINT{217 + 72 + 50, y});
            Sleep(300);
            stretched = manager.timeline().grid().model().bars()[1];
            Screenshot(window, "macro-manager-timeline");
            // Undo takes back what the grid changed, redo brings it again.
            CtrlKey('Z');
            EXPECT_EQ(manager.timeline().grid().model().count(), 1);
            CtrlKey('Y');
            ASSERT_EQ(manager.timeline().grid().model().count(), 2);
            EXPECT_EQ(manager.timeline().grid().model().bars()[1], stretched);
            Click(window, kSwitch.x, kSwitch.y);
            EXPECT_TRUE(manager.basicEditorShown());
            Click(window, kOk.x, kOk.y);
          }),
      IDOK);
  EXPECT_GT(stretched.end, 300) << "the end was dragged to the right";
  const MacroRecord& macro = fixture.first();
  ASSERT_EQ(macro.eventCount, 4);
  // A and B pressed together; A released at 100, B at its new end.
  EXPECT_EQ(macro.events[0].delayMs, 0);
  EXPECT_EQ(macro.events[1].keyCode, B);
  EXPECT_EQ(macro.events[1].delayMs, 100);
  EXPECT_EQ(macro.events[2].keyCode, A);
  EXPECT_EQ(macro.events[2].action, 2);
  EXPECT_EQ(macro.events[2].delayMs, stretched.end - 100);
  EXPECT_EQ(macro.events[3].keyCode, B);
  EXPECT_EQ(macro.events[3].delayMs, 0);
}

// Switching to the timeline and back, and OK while it shows, leave a macro the grid did not
// change as it was, to the last byte: one longer than 65.5 s, keys pressed together at one
// moment, and events no bar shows.
TEST_F(MacroManager, ALookAtTheTimelineChangesNoMacro) {
  Library fixture(1, 1);
  fixture.Set({{C, 1, 40000}, {A, 1, 30000}, {A, 2, 100}, {B, 1, 0}, {D, 1, 0}, {D, 2, 0}, {B, 2, 100},
               {C, 2, 250}, {D, 2, 70}});
  const MacroRecord before = fixture.first();
  MacroManagerDialog manager(fixture.library, noKey_, 0, false);
  EXPECT_EQ(RunManager(manager,
                       [&](HWND window) {
                         Click(window, kSwitch.x, kSwitch.y);
                         EXPECT_FALSE(manager.basicEditorShown());
                         EXPECT_EQ(manager.timeline().grid().model().count(), 4);
                         Click(window, kSwitch.x, kSwitch.y);
                         EXPECT_TRUE(manager.basicEditorShown());
                         Click(window, kSwitch.x, kSwitch.y);
                         Click(window, kOk.x, kOk.y);
                       }),
            IDOK);
  EXPECT_EQ(std::memcmp(&fixture.first(), &before, sizeof before), 0);
}

// A test play plays the macro as the list shows it with the service's player, into the
// manager: the delays it achieved show on the rows and as a summary, no other program sees a
// key or a click, and from the timeline the bars get their played times beside them.
TEST_F(MacroManager, TestPlayMeasuresTheDelaysAndKeepsTheInputToItself) {
  constexpr std::uint8_t kRightButton = 0xF1;
  Library fixture(1, 1);
  fixture.Set({{A, 1, 100},
               {A, 2, 50},
               {B, 1, 30},
               {B, 2, 0},
               {kRightButton, 1, 40},
               {kRightButton, 2, 20},
               {C, 1, 250},
               {C, 2, 0}});
  tools::InputRecorder others;  // every input the system lets through, from now on
  ASSERT_TRUE(others.Hooked());
  MacroManagerDialog manager(fixture.library, noKey_, 0, false);
  std::optional<TestPlayReport> basic, timeline;
  // One test play from the editor shown. Four test programs share this machine's two cores
  // under `make test`, and Wine returns from each of the player's sends only once the hook
  // has seen it (now and then after several milliseconds, measured by `make bench`): a play
  // whose largest error is past 3 ms is played again, up to three plays; the third counts.
  int plays = 0;
  const auto testPlay = [&](HWND window) -> std::optional<TestPlayReport> {
    for (int attempt = 0; attempt < 3; ++attempt) {
      Click(window, kTestPlay.x, kTestPlay.y);
      if (!WaitUntil([&] { return manager.testPlays() == plays + 1; })) return std::nullopt;
      ++plays;
      if (manager.lastTestPlay()->largestErrorMs < 3.0) break;
    }
    return manager.lastTestPlay();
  };
  EXPECT_EQ(RunManager(manager,
                       [&](HWND window) {
                         basic = testPlay(window);
                         ASSERT_TRUE(basic);
                         const std::vector<std::string> rows = Rows(manager.recorder().list());
                         ASSERT_GE(rows.size(), 2u);
                         EXPECT_EQ(rows[1].rfind("100 ms  played ", 0), 0u) << rows[1];
                         EXPECT_EQ(manager.recorder().TestPlaySummary(), basic->Summary());
                         Sleep(200);  // the list shows the new rows
                         Screenshot(window, "macro-test-play-basic");
                         Click(window, kSwitch.x, kSwitch.y);
                         timeline = testPlay(window);
                         ASSERT_TRUE(timeline);
                         EXPECT_EQ(manager.timeline().grid().model().ghosts().size(), 4u);
                         Sleep(200);
                         Screenshot(window, "macro-test-play-timeline");
                         Click(window, kSwitch.x, kSwitch.y);
                         Click(window, kOk.x, kOk.y);
                       }),
            IDOK);
  for (const auto& report : {basic, timeline}) {
    ASSERT_TRUE(report);
    EXPECT_EQ(report->missing, 0);
    EXPECT_EQ(report->measured, 7);
    for (std::size_t i = 0; i + 1 < report->delays.size(); ++i)
      EXPECT_LT(std::abs(report->delays[i].errorMs()), 3.0)
          << "event " << i << ": asked " << report->delays[i].requestedMs << " ms, played "
          << report->delays[i].achievedMs.value_or(-1);
  }
  for (const tools::RecordedInput& input : others.Events()) {
    EXPECT_FALSE(!input.mouse &&
                 (input.virtualKey == 'A' || input.virtualKey == 'B' || input.virtualKey == 'C'))
        << "key " << input.virtualKey << " reached the system";
    EXPECT_FALSE(input.mouse &&
                 (input.virtualKey == WM_RBUTTONDOWN || input.virtualKey == WM_RBUTTONUP))
        << "the right button reached the system";
  }
}

// Stop ends a test play at once, in the middle of a long press, and no key stays down.
TEST_F(MacroManager, StopEndsATestPlayAtOnceAndNoKeyStaysDown) {
  Library fixture(1, 1);
  fixture.Set({{A, 1, 5000}, {A, 2, 0}, {B, 1, 10}, {B, 2, 0}});
  MacroManagerDialog manager(fixture.library, noKey_, 0, false);
  DWORD stopTook = 0;
  EXPECT_EQ(RunManager(manager,
                       [&](HWND window) {
                         Click(window, kTestPlay.x, kTestPlay.y);
                         Sleep(700);  // A is held and repeating
                         ASSERT_TRUE(manager.testPlaying());
                         Screenshot(window, "macro-test-playing");
                         const DWORD stopped = GetTickCount();
                         Click(window, kTestPlay.x, kTestPlay.y);
                         ASSERT_TRUE(WaitUntil([&] { return manager.testPlays() == 1; }));
                         stopTook = GetTickCount() - stopped;
                         Click(window, kOk.x, kOk.y);
                       }),
            IDOK);
  EXPECT_LT(stopTook, 1000u) << "the rest of the 5 s hold was waited out";
  ASSERT_TRUE(manager.lastTestPlay());
  EXPECT_TRUE(manager.lastTestPlay()->stopped);
  EXPECT_EQ(manager.lastTestPlay()->missing, 0);
  EXPECT_EQ(GetAsyncKeyState('A') & 0x8000, 0);
  EXPECT_EQ(GetAsyncKeyState('B') & 0x8000, 0);
}

// A rubber band across two rows chooses their bars; scaling them by 200 % from the menu
// doubles their times from the first chosen press, the others stay; Undo takes it back.
// Dragging one chosen bar moves them together.
TEST_F(MacroManager, ARubberBandChoosesBarsWhoseTimesScaleAsOneStep) {
  Library fixture(1, 1);
  fixture.Set({{A, 1, 100}, {A, 2, 100}, {B, 1, 100}, {B, 2, 100}, {C, 1, 100}, {C, 2, 0}});
  MacroManagerDialog manager(fixture.library, noKey_, 0, false);
  using Bars = std::vector<skin::TimelineBar>;
  const Bars before = {{A, 0, 100}, {B, 200, 300}, {C, 400, 500}};
  Bars scaled, undone, moved;
  std::vector<int> chosen;
  // Row r's bar area in the manager: 3,000 ms over 380 pixels at the first zoom.
  const auto at = [](int ms, int row) {
    return POINT{289 + ms * 380 / 3000, 110 + 14 * (row - 1)};
  };
  const auto bars = [&] {
    const auto shown = manager.timeline().grid().model().bars();
    return Bars(shown.begin(), shown.end());
  };
  EXPECT_EQ(RunManager(manager,
                       [&](HWND window) {
                         Click(window, kSwitch.x, kSwitch.y);
                         ASSERT_EQ(bars(), before);
                         tools::DragClientPoints(window, at(150, 2), at(600, 3));
                         Sleep(200);
                         chosen = manager.timeline().grid().model().chosen();
                         tools::RightClickClientPoint(window, at(1000, 2));
                         ChooseFromMenu(1);  // "Scale the times of the chosen bars..."
                         HWND ask = WaitForDialog(kSmallDialog);
                         ASSERT_TRUE(ask) << "no question for the scale";
                         Screenshot(ask, "macro-timing-value");
                         tools::TypeText("200");
                         tools::StrikeKey(VK_RETURN);
                         // Wine may take a second or two to hand the focus back.
                         EXPECT_TRUE(WaitUntil([&] { return bars() != before; }, 5000));
                         Sleep(200);
                         scaled = bars();
                         Screenshot(window, "macro-timeline-scaled");
                         CtrlKey('Z');
                         undone = bars();
                         tools::DragClientPoints(window, at(250, 2), at(550, 2));
                         EXPECT_TRUE(WaitUntil([&] { return bars() != before; }));
                         moved = bars();
                         Click(window, kSwitch.x, kSwitch.y);
                         Click(window, kOk.x, kOk.y);
                       }),
            IDOK);
  EXPECT_EQ(chosen, (std::vector<int>{1, 2}));
  EXPECT_EQ(scaled, (Bars{{A, 0, 100}, {B, 200, 400}, {C, 600, 800}}));
  EXPECT_EQ(undone, before);
  EXPECT_EQ(moved, (Bars{{A, 0, 100}, {B, 500, 600}, {C, 700, 800}}));
  EXPECT_EQ(fixture.first().eventCount, 6);
  EXPECT_EQ(fixture.first().events[1].delayMs, 400);  // A's release to B's press
}

// In the basic editor Shift extends the selection from the row clicked; the delay entries of
// the context menu then act on the selected events only, as one undo step, and leave them
// selected; Delete takes every selected row. (The selection is extended with Shift and the
// arrow keys: under Wine a click injected by the test does not carry the Shift key.)
TEST_F(MacroManager, SelectedRowsHaveTheirDelaysChangedOrDeletedTogether) {
  Library fixture(1, 1);
  fixture.Set({{A, 1, 100}, {A, 2, 100}, {B, 1, 100}, {B, 2, 100}, {C, 1, 100}, {C, 2, 0}});
  MacroManagerDialog manager(fixture.library, noKey_, 0, false);
  std::vector<std::string> scaled, undone, deleted;
  std::vector<int> chosen, keptOnRightClick, selectedAfterScale;
  const auto selectDown = [](HWND window, int row, int more) {
    Click(window, EventRow(row).x, EventRow(row).y);
    tools::SendKey(VK_LSHIFT, true);
    tools::StrikeKey(VK_DOWN, more);
    tools::SendKey(VK_LSHIFT, false);
    Sleep(150);
  };
  EXPECT_EQ(RunManager(manager,
                       [&](HWND window) {
                         MacroEventList& list = manager.recorder().list();
                         // Rows: A Press, 100 ms, A Release, 100 ms, B Press, 100 ms, ...
                         selectDown(window, 2, 3);  // A Release to B Press's delay
                         chosen = list.Selections();
                         tools::RightClickClientPoint(window, EventRow(3));
                         ASSERT_TRUE(WaitForMenu());
                         Sleep(150);
                         Screenshot(window, "macro-selection-menu");
                         tools::StrikeKey(VK_ESCAPE);
                         Sleep(200);
                         keptOnRightClick = list.Selections();
                         // "Scale the delays of the selection..." to 200 %.
                         ContextCommand(window, EventRow(3), 8);
                         HWND ask = WaitForDialog(kSmallDialog);
                         ASSERT_TRUE(ask) << "no question for the scale";
                         tools::TypeText("200");
                         tools::StrikeKey(VK_RETURN);
                         EXPECT_TRUE(WaitUntil([&] { return list.ItemText(3) == "200 ms"; }, 5000));
                         Sleep(200);
                         scaled = Rows(list);
                         selectedAfterScale = list.Selections();
                         Screenshot(window, "macro-selection-scaled");
                         CtrlKey('Z');
                         undone = Rows(list);
                         selectDown(window, 8, 2);                // C Press to C Release
                         ContextCommand(window, EventRow(9), 6);  // "Delete"
                         deleted = Rows(list);
                         Click(window, kOk.x, kOk.y);
                       }),
            IDOK);
  EXPECT_EQ(chosen, (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(keptOnRightClick, chosen) << "a right click inside the selection keeps it";
  EXPECT_EQ(scaled, (std::vector<std::string>{"A Press", "100 ms", "A Release", "200 ms", "B Press",
                                              "200 ms", "B Release", "100 ms", "C Press", "100 ms",
                                              "C Release"}));
  EXPECT_EQ(selectedAfterScale, chosen);
  EXPECT_EQ(undone, (std::vector<std::string>{"A Press", "100 ms", "A Release", "100 ms", "B Press",
                                              "100 ms", "B Release", "100 ms", "C Press", "100 ms",
                                              "C Release"}));
  EXPECT_EQ(deleted, (std::vector<std::string>{"A Press", "100 ms", "A Release", "100 ms",
                                               "B Press", "100 ms", "B Release", "100 ms"}));
  ASSERT_EQ(fixture.first().eventCount, 4);
  EXPECT_EQ(fixture.first().events[1].delayMs, 100);
}

}  // namespace
}  // namespace zuno::option::win32
