/*
 * Tests the macro editor's logic without a window. It covers the rows a macro shows and where the
 * caret goes after a rebuild, a recorder that turns keystrokes into events with delays, and the
 * context commands with the effect each reports. It also covers conversion between events and
 * time-line bars, undo history, and the name rules for macros and sets. An event's delay is the
 * time from it to the next event, capped at 65,535 ms; a recording leaves the last event's delay
 * at 0. Helpers build records on the heap, find a model's rows as the list shows them, and compare
 * events field by field.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/tests/us_layout.h"
#include "option/macros/macro_history.h"
#include "option/macros/macro_names.h"
#include "option/macros/macro_recording.h"
#include "option/macros/macro_timeline.h"

namespace zuno::option {
namespace {

using testing::UsLayout;

using skin::TimelineBar;

// These are the codes the macro stores, not the 'A' and 'B' characters OnStroke is given with the
// layout. P and R are the press and release actions.
constexpr std::uint8_t A = 0x04, B = 0x05, C = 0x06, kLeftShift = 0xE1, kLeftButton = 0xF0;
constexpr std::uint8_t P = 1, R = 2;

// Builds the record on the heap and resets it before copying the events and setting the count;
// callers pass no more events than the record holds.
std::unique_ptr<MacroRecord> Macro(std::vector<KeyEvent> events) {
  auto macro = std::make_unique<MacroRecord>();
  *macro = MacroRecord{};
  for (std::size_t i = 0; i < events.size(); ++i) macro->events[i] = events[i];
  macro->eventCount = static_cast<std::int32_t>(events.size());
  return macro;
}

// Copies the model's working events into a vector, so EventsAre can compare them.
std::vector<KeyEvent> Events(const MacroRecorderModel& model) { return {model.events().begin(), model.events().end()}; }

bool SameEvent(const KeyEvent& a, const KeyEvent& b) {
  return a.keyCode == b.keyCode && a.action == b.action && a.delayMs == b.delayMs;
}

// A size mismatch fails with no message; otherwise the first differing event is reported with its
// index, code, action and delay.
MATCHER_P(EventsAre, expected, "") {
  if (arg.size() != expected.size()) return false;
  for (std::size_t i = 0; i < arg.size(); ++i) {
    if (SameEvent(arg[i], expected[i])) continue;
    *result_listener << "event " << i << " is " << int(arg[i].keyCode) << "/" << int(arg[i].action) << "/"
                     << arg[i].delayMs;
    return false;
  }
  return true;
}

// The row of an event, or of its delay, as the list would hand it to a command.
SelectedRow RowOf(const MacroRecorderModel& model, int event, bool delay, UsLayout& us) {
  // Rows are built with no focus (-1). A row's event() is its event's 1-based number, hence event
  // + 1, and isDelay tells a delay row from its event row.
  const EventRows rows = BuildEventRows(model.events(), -1, us);
  for (std::size_t r = 0; r < rows.rows.size(); ++r) {
    const SelectedRow row{static_cast<int>(r), rows.rows[r].data};
    if (row.event() == event + 1 && row.isDelay() == delay) return row;
  }
  ADD_FAILURE() << "no row for event " << event;
  return {};
}

TEST(MacroEventRows, ShowEachEventWithItsIconAndADelayRowOnlyForADelay) {
  UsLayout us;
  const std::vector<KeyEvent> events = {{A, P, 120}, {A, R, 0}, {kLeftButton, P, 5}, {kLeftButton, R, 0}};
  // A delay row follows an event only when its delay is nonzero, so A Release and the last event
  // have none. Focus is on event 2. A row's data holds the 1-based event number above bit 16 and
  // the row's icon below it.
  const EventRows rows = BuildEventRows(events, 2, us);
  const std::vector<EventRow> expected = {
      {"A Press", 1u << 16 | 138},           {"120 ms", 1u << 16 | 135},
      {"A Release", 2u << 16 | 137},         {"Left Button Press", 3u << 16 | 146},
      {"5 ms", 3u << 16 | 135},              {"Left Button Release", 4u << 16 | 146}};
  EXPECT_EQ(rows.rows, expected);
  EXPECT_EQ(rows.focusRow, 4);  // the last row of event 2 is its delay
}

TEST(MacroEventRows, TheCaretGoesTwoRowsPastTheWantedRowWellInsideTheList) {
  struct Case {
    int scrollRow, rows, caret;
  };
  // With 10 rows: -1 and 25, outside the list, give the last row, 9. Rows 4 and 6 move two on, to
  // 6 and 8, while 3 and 7 stay where they are. One row gives 0 and an empty list gives -1.
  for (const Case c : {Case{-1, 10, 9}, Case{25, 10, 9}, Case{3, 10, 3}, Case{4, 10, 6}, Case{6, 10, 8},
                       Case{7, 10, 7}, Case{0, 1, 0}, Case{0, 0, -1}})
    EXPECT_EQ(CaretRowAfterRebuild(c.scrollRow, c.rows), c.caret) << c.scrollRow << " of " << c.rows;
}

TEST(MacroRecorder, RecordsStrokesWithTheTimeToTheNextStrokeAsDelay) {
  UsLayout us;
  MacroRecorderModel model;
  model.Load(nullptr);
  model.SetRecordDelays(true);
  model.StartNewRecording();
  // A goes down at 1000 and the next added stroke comes at 1101, so A Press waits 101 ms.
  EXPECT_EQ(model.OnStroke('A', false, 1000, us), MacroRecorderModel::Stroke::kAdded);
  // A second press of a held key, with no stroke between, is auto-repeat and adds nothing.
  EXPECT_EQ(model.OnStroke('A', false, 1030, us), MacroRecorderModel::Stroke::kIgnored);  // auto-repeat
  EXPECT_EQ(model.OnStroke('A', true, 1101, us), MacroRecorderModel::Stroke::kAdded);
  // This code makes no event, and its time sets no delay: A Release waits 1199 - 1101 = 98 ms.
  EXPECT_EQ(model.OnStroke(0xAD, false, 1150, us), MacroRecorderModel::Stroke::kIgnored);
  model.OnStroke('B', false, 1199, us);
  model.OnStroke('B', true, 100000, us);  // a pause longer than 65.535 s
  // B down to B up is 98,801 ms, capped at 65,535; the last event keeps 0.
  EXPECT_THAT(Events(model), EventsAre(std::vector<KeyEvent>{{A, P, 101}, {A, R, 98}, {B, P, 65535}, {B, R, 0}}));
}

TEST(MacroRecorder, WithoutTheDelayBoxEveryDelayIsZero) {
  UsLayout us;
  MacroRecorderModel model;
  model.StartNewRecording();
  model.OnStroke('A', false, 10, us);
  model.OnStroke('A', true, 200, us);
  // Without SetRecordDelays(true), the 190 ms between the strokes is not stored.
  EXPECT_THAT(Events(model), EventsAre(std::vector<KeyEvent>{{A, P, 0}, {A, R, 0}}));
}

TEST(MacroRecorder, ANewRecordingTakesAPressOfTheKeyTheLastOneEndedOn) {
  UsLayout us;
  MacroRecorderModel model;
  model.StartNewRecording();
  model.OnStroke('A', false, 10, us);
  model.StopRecording();
  model.StartNewRecording();
  // A was still down when the first recording stopped, yet the next recording does not treat its
  // press as auto-repeat.
  EXPECT_EQ(model.OnStroke('A', false, 20, us), MacroRecorderModel::Stroke::kAdded);
}

TEST(MacroRecorder, TheReleaseOfAKeyPressedBeforeTheRecordingIsNotRecorded) {
  UsLayout us;
  MacroRecorderModel model;
  model.StartNewRecording();
  // The Enter that chose "Start Record after" in the menu comes up.
  EXPECT_EQ(model.OnStroke(0x0D, true, 0, us), MacroRecorderModel::Stroke::kIgnored);
  EXPECT_EQ(model.OnStroke(0x0D, false, 5, us), MacroRecorderModel::Stroke::kAdded);  // pressed anew
  EXPECT_EQ(model.OnStroke(0x0D, true, 9, us), MacroRecorderModel::Stroke::kAdded);
  // Only the press and release made during this recording are stored.
  EXPECT_EQ(model.count(), 2);
  model.StopRecording();
  model.StartRecording(-1);
  EXPECT_EQ(model.OnStroke(0x0D, true, 20, us), MacroRecorderModel::Stroke::kIgnored) << "pressed in the last recording";
}

TEST(MacroRecorder, RecordingBeforeTheFirstAndAfterTheLastRowKeepsTheStrokesInOrder) {
  UsLayout us;
  auto macro = Macro({{C, P, 0}, {C, R, 0}});
  MacroRecorderModel model;
  model.Load(macro.get());
  model.SetRecordDelays(true);
  // Recording before event 0 puts the strokes ahead of C Press, and A Press waits the 40 ms until
  // A Release.
  model.StartRecordingAt(RowOf(model, 0, false, us), true);
  model.OnStroke('A', false, 0, us);
  model.OnStroke('A', true, 40, us);
  model.StopRecording();
  EXPECT_THAT(Events(model), EventsAre(std::vector<KeyEvent>{{A, P, 40}, {A, R, 0}, {C, P, 0}, {C, R, 0}}));
  // Recording after event 3, the last one, appends B's strokes, with B Press waiting 7 ms.
  model.StartRecordingAt(RowOf(model, 3, false, us), false);
  model.OnStroke('B', false, 0, us);
  model.OnStroke('B', true, 7, us);
  EXPECT_THAT(Events(model),
              EventsAre(std::vector<KeyEvent>{{A, P, 40}, {A, R, 0}, {C, P, 0}, {C, R, 0}, {B, P, 7}, {B, R, 0}}));
  // WriteBack copies the working events into the record, so the appended B Press sits at index 4.
  model.WriteBack(*macro);
  EXPECT_EQ(macro->eventCount, 6);
  EXPECT_EQ(macro->events[4].delayMs, 7);
}

TEST(MacroRecorder, RecordingStopsWhenTheMacroIsFull) {
  UsLayout us;
  MacroRecorderModel model;
  model.StartNewRecording();
  // A and B alternate, so no press repeats the one before it and each of the 499 is added.
  for (int i = 0; i < 499; ++i)
    ASSERT_EQ(model.OnStroke(i % 2 ? 'B' : 'A', false, 0, us), MacroRecorderModel::Stroke::kAdded);
  // The count shows this 500th stroke is stored as well; it is answered kFull and ends the
  // recording.
  EXPECT_EQ(model.OnStroke('C', false, 0, us), MacroRecorderModel::Stroke::kFull);
  EXPECT_FALSE(model.recording());
  EXPECT_EQ(model.count(), 500);
}

TEST(MacroEventRows, TheCaretSitsOnTheLastRowShownOncePastTheFirstScreen) {
  struct Case {
    int caret, visible, top;
  };
  // The top row is caret - visible + 1, never below 0: caret 15 with 15 visible gives 1, and caret
  // 40 gives 26.
  for (const Case c : {Case{0, 15, 0}, Case{14, 15, 0}, Case{15, 15, 1}, Case{40, 15, 26}})
    EXPECT_EQ(TopRowForCaret(c.caret, c.visible), c.top) << c.caret;
}

// Each context command changes the working copy as its own function does, and tells the panel
// what to show again: the keys left held only when events came or went.
TEST(MacroRecorderCommands, EachCommandTellsThePanelWhatChanged) {
  using Effect = MacroRecorderModel::Effect;
  UsLayout us;
  struct Case {
    const char* what;
    unsigned command;
    int event;  // the selected row's event, -1 for none
    bool delayRow;
    Effect effect;
    int count;  // events afterwards
  };
  // Every case starts from three events: A Press waiting 10 ms, A Release and B Press. A count of
  // 3 means nothing was added or removed. A click adds a press and a release, taking 3 to 5.
  // Delete with no selection still reports kEventsChanged while all three events stay.
  const Case cases[] = {
      {"undo", kCommandUndo, -1, false, Effect::kUndo, 3},
      {"redo", kCommandRedo, -1, false, Effect::kRedo, 3},
      {"record before", kCommandRecordBefore, 1, false, Effect::kRecord, 3},
      {"a delay between events", kCommandInsertDelay, 2, false, Effect::kRowsChanged, 3},
      {"no delay before the first event", kCommandInsertDelay, 0, false, Effect::kNone, 3},
      {"edit a delay row", kCommandEditDelay, 0, true, Effect::kEditDelay, 3},
      {"edit an event row", kCommandEditDelay, 1, false, Effect::kNone, 3},
      {"delete an event", kCommandDelete, 1, false, Effect::kEventsChanged, 2},
      {"delete without a selection", kCommandDelete, -1, false, Effect::kEventsChanged, 3},
      {"a mouse click", kMouseCommandFirst + 2, -1, false, Effect::kEventsChanged, 5},
      {"an unknown command", 1006, -1, false, Effect::kNone, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto macro = Macro({{A, P, 10}, {A, R, 0}, {B, P, 0}});
    MacroRecorderModel model;
    model.Load(macro.get());
    const SelectedRow row = c.event >= 0 ? RowOf(model, c.event, c.delayRow, us) : SelectedRow{};
    EXPECT_EQ(model.RunCommand(c.command, row), c.effect);
    EXPECT_EQ(model.count(), c.count);
    // Only the record command leaves the model recording.
    EXPECT_EQ(model.recording(), c.effect == Effect::kRecord);
  }
}

TEST(MacroRecorderCommands, WithoutAMacroOrWhileRecordingOnlyTheHistoryAnswers) {
  using Effect = MacroRecorderModel::Effect;
  using RecordButton = MacroRecorderModel::RecordButton;
  MacroRecorderModel none;
  none.Load(nullptr);
  // With no macro loaded, the record button and the editing commands ask for a macro set; undo is
  // still answered.
  EXPECT_EQ(none.RecordButtonAction(), RecordButton::kAskForMacroSet);
  EXPECT_EQ(none.RunCommand(kCommandInsertDelay, SelectedRow{}), Effect::kAskForMacroSet);
  EXPECT_EQ(none.RunCommand(kMouseCommandFirst, SelectedRow{}), Effect::kAskForMacroSet);
  EXPECT_EQ(none.RunCommand(kCommandUndo, SelectedRow{}), Effect::kUndo);

  auto macro = Macro({{A, P, 0}});
  MacroRecorderModel model;
  model.Load(macro.get());
  EXPECT_EQ(model.RecordButtonAction(), RecordButton::kStartNew);
  // The new recording empties the working copy, as the final count of 0 shows. While recording,
  // delete and mouse insertion answer kNone.
  model.StartNewRecording();
  EXPECT_EQ(model.RecordButtonAction(), RecordButton::kStop);
  EXPECT_EQ(model.RunCommand(kCommandDelete, SelectedRow{}), Effect::kNone);
  EXPECT_EQ(model.RunCommand(kMouseCommandFirst, SelectedRow{}), Effect::kNone);
  EXPECT_EQ(model.RunCommand(kCommandRedo, SelectedRow{}), Effect::kRedo);
  EXPECT_EQ(model.count(), 0);
}

TEST(MacroRecorderCommands, InsertDelayOnlyBetweenEventsAndNeverOverAnExistingOne) {
  UsLayout us;
  auto macro = Macro({{A, P, 0}, {A, R, 30}, {B, P, 0}});
  MacroRecorderModel model;
  model.Load(macro.get());
  EXPECT_FALSE(model.InsertDelay(RowOf(model, 0, false, us)));  // the first event
  EXPECT_FALSE(model.InsertDelay(RowOf(model, 1, true, us)));   // a delay row
  EXPECT_FALSE(model.InsertDelay(RowOf(model, 2, false, us)));  // event 1 already waits 30 ms
  // Selecting event 1 gives the event before it, event 0, a delay of 1 ms.
  EXPECT_TRUE(model.InsertDelay(RowOf(model, 1, false, us)));
  EXPECT_FALSE(model.InsertDelay(SelectedRow{}));
  EXPECT_THAT(Events(model), EventsAre(std::vector<KeyEvent>{{A, P, 1}, {A, R, 30}, {B, P, 0}}));
}

TEST(MacroRecorderCommands, DeletingADelayRowClearsTheDelayAndAnEventRowRemovesTheEvent) {
  UsLayout us;
  auto macro = Macro({{A, P, 10}, {A, R, 30}, {B, P, 0}});
  MacroRecorderModel model;
  model.Load(macro.get());
  // The delay row clears event 0's 10 ms; the event row then removes A Release together with its
  // 30 ms.
  EXPECT_TRUE(model.Delete(RowOf(model, 0, true, us)));
  EXPECT_TRUE(model.Delete(RowOf(model, 1, false, us)));
  EXPECT_FALSE(model.Delete(SelectedRow{}));
  EXPECT_THAT(Events(model), EventsAre(std::vector<KeyEvent>{{A, P, 0}, {B, P, 0}}));
}

// Several rows deleted together: every event row goes with its delay, a delay row alone only
// clears its delay, whatever order the rows came in; the rows map back to their events once.
TEST(MacroRecorderCommands, DeletingSeveralRowsTakesEveryOneOfThem) {
  UsLayout us;
  auto macro = Macro({{A, P, 10}, {A, R, 30}, {B, P, 0}, {B, R, 5}, {C, P, 0}});
  MacroRecorderModel model;
  model.Load(macro.get());
  // Rows: A Press, 10 ms, A Release, 30 ms, B Press, B Release, 5 ms, C Press.
  const std::vector<SelectedRow> rows = {RowOf(model, 3, true, us), RowOf(model, 0, false, us),
                                         RowOf(model, 1, true, us), RowOf(model, 2, false, us),
                                         RowOf(model, 0, true, us)};
  // Each event appears once, in order, whatever the row order and whether a delay or an event row
  // chose it: 3, 0, 1, 2, 0 becomes 0 to 3.
  EXPECT_EQ(EventsOfRows(rows), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(model.RunCommand(kCommandDelete, rows[0], rows),
            MacroRecorderModel::Effect::kEventsChanged);
  // A Press and B Press go with their delays, while A Release and B Release stay with their delays
  // cleared. Focus moves to event 0.
  EXPECT_THAT(Events(model), EventsAre(std::vector<KeyEvent>{{A, R, 0}, {B, R, 0}, {C, P, 0}}));
  EXPECT_EQ(model.focusEvent(), 0);
  // The empty row names no event, and event 40 lies past the three events, so nothing is deleted.
  EXPECT_FALSE(model.Delete(std::vector<SelectedRow>{{}, {40, (40u << 16) | kRowIconPress}}))
      << "rows past the macro delete nothing";
  EXPECT_THAT(Events(model), EventsAre(std::vector<KeyEvent>{{A, R, 0}, {B, R, 0}, {C, P, 0}}));
}

TEST(MacroRecorderCommands, MouseEventsGoBeforeTheSelectedEventOrAtTheEnd) {
  UsLayout us;
  auto macro = Macro({{A, P, 0}});
  MacroRecorderModel model;
  model.Load(macro.get());
  // As these cases show, an id from 1020 picks a button and an action as 1020 + 3 × button +
  // action. The actions are press, release and click: 1022 is button 0's click, 1030 is button 3's
  // release and 1026 is button 2's press. Button n is code 0xF0 + n, and a click adds a press and
  // a release.
  EXPECT_TRUE(model.InsertMouseEvent(1022, SelectedRow{}));                 // left click at the end
  EXPECT_TRUE(model.InsertMouseEvent(1030, RowOf(model, 0, false, us)));  // side 1 up before A
  EXPECT_TRUE(model.InsertMouseEvent(1026, SelectedRow{}));                 // wheel down
  EXPECT_THAT(Events(model), EventsAre(std::vector<KeyEvent>{
                                 {0xF3, R, 0}, {A, P, 0}, {0xF0, P, 0}, {0xF0, R, 0}, {0xF2, P, 0}}));
  // 1019 lies below the first mouse command and inserts nothing.
  EXPECT_FALSE(model.InsertMouseEvent(1019, SelectedRow{}));
}

TEST(MacroRecorderCommands, AClickNeedsTwoFreePlaces) {
  std::vector<KeyEvent> full(499, KeyEvent{A, P, 0});
  auto macro = Macro(full);
  MacroRecorderModel model;
  model.Load(macro.get());
  // At 499 events a click's two events do not fit, but a single press does; after it the macro is
  // full.
  EXPECT_FALSE(model.InsertMouseEvent(1022, SelectedRow{}));
  EXPECT_TRUE(model.InsertMouseEvent(1020, SelectedRow{}));
  EXPECT_FALSE(model.InsertMouseEvent(1021, SelectedRow{}));
  EXPECT_EQ(model.count(), 500);
}

TEST(MacroRecorderCommands, AnEditedDelayIsHeldToOneAndTheLargestDelay) {
  UsLayout us;
  auto macro = Macro({{A, P, 10}, {A, R, 0}});
  struct Case {
    const char* text;
    int value;
    bool corrected;
  };
  // The text may have leading spaces and an ms suffix. Values are held between 1 and 65,535, and
  // 0, an empty text and anything larger come back corrected. Typing 65535 exactly is also
  // reported as corrected.
  for (const Case c : {Case{"250", 250, false}, Case{"  42ms", 42, false}, Case{"0", 1, true}, Case{"", 1, true},
                       Case{"70000", 65535, true}, Case{"65535", 65535, true}, Case{"99999999999999", 65535, true}}) {
    MacroRecorderModel model;
    model.Load(macro.get());
    // BeginDelayEdit answers the event whose delay is being edited, here 0, or -1 for an event
    // row.
    ASSERT_EQ(model.BeginDelayEdit(RowOf(model, 0, true, us)), 0);
    const auto edit = model.FinishDelayEdit(c.text);
    EXPECT_EQ(edit.value, c.value) << c.text;
    EXPECT_EQ(edit.corrected, c.corrected) << c.text;
    EXPECT_EQ(model.events()[0].delayMs, c.value) << c.text;
  }
  MacroRecorderModel model;
  model.Load(macro.get());
  EXPECT_EQ(model.BeginDelayEdit(RowOf(model, 0, false, us)), -1);  // an event row has no delay to edit
  // An edit left open when another macro is loaded writes nothing into that one.
  ASSERT_EQ(model.BeginDelayEdit(RowOf(model, 0, true, us)), 0);
  auto other = Macro({{B, P, 77}, {B, R, 0}});
  // Loading another macro drops the open edit, so the 77 ms is left as it was.
  model.Load(other.get());
  model.FinishDelayEdit("5");
  EXPECT_EQ(model.events()[0].delayMs, 77);
}

TEST(MacroRecorderCommands, TheContextMenuKeepsEveryEntryAtItsIdentifier) {
  const std::vector<skin::MenuEntry> menu = RecorderContextMenu();
  std::vector<unsigned> ids;
  for (const skin::MenuEntry& entry : menu) ids.push_back(entry.id);
  // The zeros are entries with no command of their own: the mouse submenu at index 3 and the
  // separator at index 6.
  EXPECT_EQ(ids, (std::vector<unsigned>{1001, 1002, 1003, 0, 1004, 1005, 0, 1040, 1041}));
  EXPECT_EQ(menu[3].text, "Insert Mouse Event");
  EXPECT_EQ(menu[6].text, "");  // a separator before undo and redo
  unsigned expected = 1020;
  ASSERT_EQ(menu[3].submenu.size(), 5u);
  // Action ids run on from 1020 across the five buttons' submenus, in order and without a gap.
  for (const skin::MenuEntry& button : menu[3].submenu)
    for (const skin::MenuEntry& action : button.submenu) EXPECT_EQ(action.id, expected++) << button.text << action.text;
  EXPECT_EQ(menu[3].submenu[4].text, "Side Button 2");
  EXPECT_EQ(menu[3].submenu[4].submenu[2].text, "Click");
}

TEST(MacroRecorder, ADamagedCountLoadsNoMoreThanTheEventsThereAre) {
  auto macro = Macro({{A, P, 0}});
  // A count beyond the record's events loads 500 events, and a negative count loads none.
  macro->eventCount = 40000;
  MacroRecorderModel model;
  model.Load(macro.get());
  EXPECT_EQ(model.count(), 500);
  macro->eventCount = -3;
  model.Load(macro.get());
  EXPECT_EQ(model.count(), 0);
}

TEST(KeysLeftDown, NamesEveryKeyPressedMoreOftenThanReleased) {
  UsLayout us;
  const std::vector<KeyEvent> events = {{kLeftShift, P, 0}, {A, P, 0}, {A, R, 0}, {B, R, 0},
                                        {kLeftButton, P, 0}, {A, P, 0}, {A, P, 0}, {A, R, 0}};
  // A key is left down when its presses outnumber its releases. B's release with no press does not
  // count, while A's three presses against two releases do. Keys are listed in the order of their
  // first press.
  EXPECT_EQ(KeysLeftDown(events), (std::vector<std::uint8_t>{kLeftShift, A, kLeftButton}));
  // Keys are named through the layout; when no key is left down, the text is empty.
  EXPECT_EQ(KeysLeftDownText(events, us), "Never released: Left Shift, A, Left Button");
  EXPECT_EQ(KeysLeftDownText(std::vector<KeyEvent>{{A, P, 0}, {A, R, 0}}, us), "");
}

struct Conversion {
  const char* name;
  std::vector<KeyEvent> events;
  std::vector<TimelineBar> bars;
  std::vector<KeyEvent> back;  // the events the bars give again
};

TEST(MacroTimeline, EventsBecomeBarsAndBarsBecomeEvents) {
  // Bars hold a key with its start and end, summed from the delays with the first event at 0. In
  // the overlapping case, A goes down at 0, B at 50, A up at 100 and B up at 150.
  const std::vector<Conversion> cases = {
      {"a press and its release", {{A, P, 100}, {A, R, 0}}, {{A, 0, 100}}, {{A, P, 100}, {A, R, 0}}},
      {"overlapping keys",
       {{A, P, 50}, {B, P, 50}, {A, R, 50}, {B, R, 0}},
       {{A, 0, 100}, {B, 50, 150}},
       {{A, P, 50}, {B, P, 50}, {A, R, 50}, {B, R, 0}}},
      {"nested keys, bars in press order",
       {{A, P, 10}, {B, P, 20}, {B, R, 30}, {A, R, 5}},
       {{A, 0, 60}, {B, 10, 30}},
       {{A, P, 10}, {B, P, 20}, {B, R, 30}, {A, R, 0}}},
      {"a repeated press pairs with the most recent one",
       {{A, P, 10}, {A, P, 20}, {A, R, 5}, {A, R, 0}},
       {{A, 10, 30}, {A, 0, 35}},
       {{A, P, 10}, {A, P, 20}, {A, R, 5}, {A, R, 0}}},
      {"presses only", {{A, P, 10}, {B, P, 10}}, {}, {}},
      {"an unmatched release is dropped with its delay",
       {{B, R, 70}, {A, P, 40}, {C, R, 90}, {A, R, 0}},
       {{A, 0, 40}},
       {{A, P, 40}, {A, R, 0}}},
      {"a release before any press", {{A, R, 10}}, {}, {}},
  };
  for (const Conversion& c : cases) {
    // Going back, events are ordered by time and each delay is the gap to the next event, so the
    // last event's own delay becomes 0, like A's 5 ms in the nested case. Presses never released
    // make no bar, and a release with no open press vanishes along with its delay.
    const std::vector<TimelineBar> bars = EventsToBars(c.events);
    EXPECT_EQ(bars, c.bars) << c.name;
    EXPECT_THAT(BarsToEvents(bars), EventsAre(c.back)) << c.name;
  }
}

// Times past 65,535 ms order the events as they are; a pause longer than a delay holds is
// the longest delay, as a recorded one is.
TEST(MacroTimeline, BarsWithoutAKeyAndLongTimesKeepTheirWholeTimes) {
  // A bar with key -1 becomes events with code 0xFF. Sorted by time they fall at 0, 0, 40,000,
  // 65,541, 65,543 and 65,545, giving delays 0, 40,000, 25,541, 2, 2 and 0.
  const std::vector<TimelineBar> bars = {{A, 65536 + 5, 65536 + 9}, {-1, 0, 0}, {B, 40000, 65536 + 7}};
  EXPECT_THAT(BarsToEvents(bars), EventsAre(std::vector<KeyEvent>{
                                      {0xFF, P, 0}, {0xFF, R, 40000}, {B, P, 25541}, {A, P, 2}, {B, R, 2}, {A, R, 0}}));
  // A's release waits 69,999 ms for B's press and is capped at 65,535.
  EXPECT_THAT(BarsToEvents(std::vector<TimelineBar>{{A, 0, 1}, {B, 70000, 70001}}),
              EventsAre(std::vector<KeyEvent>{{A, P, 1}, {A, R, 65535}, {B, P, 1}, {B, R, 0}}));
}

// Committing the time line: a look at it changes no macro, to the last event; changed bars
// are written at their times, and the bars left as they were keep their events' order where
// times are equal.
TEST(MacroTimeline, ACommitChangesOnlyWhatTheBarsChanged) {
  // A down at 40 s, A up, B down, B up, all after C went down at the start.
  const std::vector<KeyEvent> longer = {{C, P, 40000}, {A, P, 30000}, {A, R, 100}, {B, P, 100}, {B, R, 100}, {C, R, 0}};
  const std::vector<KeyEvent> nested = {{kLeftShift, P, 0}, {A, P, 0}, {A, R, 0}, {kLeftShift, R, 0}};
  const std::vector<KeyEvent> unmatched = {{B, R, 70}, {A, P, 40}, {C, R, 90}, {A, R, 5}, {C, P, 0}};
  struct Case {
    const char* name;
    std::vector<KeyEvent> events;
    std::function<void(std::vector<TimelineBar>&)> edit;  // what the user did on the grid
    std::optional<std::vector<KeyEvent>> committed;        // none: the macro stays as it is
  };
  // Untouched bars commit nothing, even for times over 65,535 ms, equal times, or events no bar
  // shows. Moving B's bar to 70,150–70,250 gives A's release 150 ms and B's release 50 ms before
  // C's release at 70,300. With every time 0, the bars keep the macro's order and the added B
  // comes last.
  const std::vector<Case> cases = {
      {"longer than 65.5 s, untouched", longer, [](auto&) {}, std::nullopt},
      {"equal times, untouched", nested, [](auto&) {}, std::nullopt},
      {"events no bar shows, untouched", unmatched, [](auto&) {}, std::nullopt},
      {"longer than 65.5 s, one bar moved", longer, [](auto& bars) { bars[2] = {B, 70150, 70250}; },
       std::vector<KeyEvent>{{C, P, 40000}, {A, P, 30000}, {A, R, 150}, {B, P, 100}, {B, R, 50}, {C, R, 0}}},
      {"equal times, a bar added", nested, [](auto& bars) { bars.push_back({B, 0, 0}); },
       std::vector<KeyEvent>{{kLeftShift, P, 0}, {A, P, 0}, {A, R, 0}, {kLeftShift, R, 0}, {B, P, 0}, {B, R, 0}}},
      {"a bar stretched", std::vector<KeyEvent>{{A, P, 100}, {A, R, 0}}, [](auto& bars) { bars[0].end = 250; },
       std::vector<KeyEvent>{{A, P, 250}, {A, R, 0}}},
      {"events no bar shows, a bar deleted", unmatched, [](auto& bars) { bars.clear(); }, std::vector<KeyEvent>{}},
  };
  for (const Case& c : cases) {
    std::vector<TimelineBar> bars = EventsToBars(c.events);
    c.edit(bars);
    // CommittedEvents answers nothing when the edited bars are the macro's own bars; otherwise it
    // answers the events rebuilt from them.
    const std::optional<std::vector<KeyEvent>> committed = CommittedEvents(c.events, bars);
    ASSERT_EQ(committed.has_value(), c.committed.has_value()) << c.name;
    if (committed) {
      EXPECT_THAT(*committed, EventsAre(*c.committed)) << c.name;
    }
  }
  // The long macro's bars keep their whole times, and give its events back exactly.
  EXPECT_EQ(EventsToBars(longer), (std::vector<TimelineBar>{{C, 0, 70300}, {A, 40000, 70000}, {B, 70100, 70200}}));
  EXPECT_THAT(BarsToEvents(EventsToBars(longer)), EventsAre(longer));
}

TEST(MacroTimeline, AtMost250BarsBecomeEvents) {
  const std::vector<TimelineBar> bars(260, TimelineBar{A, 0, 1});
  // 260 bars would give 520 events, but only 250 are converted, two events each, making 500.
  EXPECT_EQ(BarsToEvents(bars).size(), 500u);
}

TEST(MacroHistory, UndoesAndRedoesChangesStepByStep) {
  auto macro = Macro({{A, P, 0}});
  MacroHistory history;
  const MacroState first = MacroState::Of(*macro);
  macro->events[1] = {A, R, 0};
  macro->eventCount = 2;
  // Changed records one step holding the state before a change; a call whose state equals the
  // macro records none.
  history.Changed(first, *macro);
  const MacroState second = MacroState::Of(*macro);
  history.Changed(second, *macro);  // nothing changed: no step
  macro->eventCount = 0;
  history.Changed(second, *macro);
  // Two steps: undo restores 2 events, then 1, and a third undo finds nothing.
  ASSERT_TRUE(history.Undo(*macro));
  EXPECT_EQ(macro->eventCount, 2);
  ASSERT_TRUE(history.Undo(*macro));
  EXPECT_EQ(macro->eventCount, 1);
  EXPECT_FALSE(history.Undo(*macro));
  ASSERT_TRUE(history.Redo(*macro));
  EXPECT_EQ(macro->eventCount, 2);
  // A new change drops what was undone.
  const MacroState third = MacroState::Of(*macro);
  // Changing the macro after an undo discards the redo step; undoing this change restores the
  // delay of 0.
  macro->events[0].delayMs = 9;
  history.Changed(third, *macro);
  EXPECT_FALSE(history.canRedo());
  ASSERT_TRUE(history.Undo(*macro));
  EXPECT_EQ(macro->events[0].delayMs, 0);
}

TEST(MacroHistory, KeepsOnlyTheNewestSteps) {
  auto macro = Macro({});
  MacroHistory history;
  // There are 250 changes, but only the newest 200 steps are kept, so undoing all of them stops at
  // a count of 50.
  for (int i = 1; i <= 250; ++i) {
    const MacroState before = MacroState::Of(*macro);
    macro->eventCount = i;
    history.Changed(before, *macro);
  }
  int undone = 0;
  while (history.Undo(*macro)) ++undone;
  EXPECT_EQ(undone, 200);
  EXPECT_EQ(macro->eventCount, 50);
}

TEST(MacroNames, ANewNameMayNotBeginAnyNameAboveIt) {
  struct Case {
    std::vector<std::string> items;
    std::string name;
    bool accepted;
  };
  // The name at the list's last index is compared, trimmed and ignoring case, with the names above
  // it. It is refused when it begins one of them: Jump begins Jumper, and JUMP matches Jump. Empty
  // and blank names are refused.
  for (const Case& c : {Case{{"Jumper", "Jump"}, "Jump", false}, Case{{"Jump", "Jumper"}, "Jumper", true},
                        Case{{"Jump", "JUMP"}, "JUMP", false}, Case{{"Run", "Jump", "run"}, "run", false},
                        Case{{"Run"}, "Run", true}, Case{{"Run", ""}, "", false},
                        // Names with spaces at their ends, as a file may hold them.
                        Case{{" Jump ", "jump"}, "jump", false}, Case{{"  Jumper", "JUMP"}, "JUMP", false},
                        Case{{"Run", "  "}, "  ", false}}) {
    const int index = static_cast<int>(c.items.size()) - 1;
    EXPECT_EQ(NewMacroNameAccepted(c.items, index, c.name), c.accepted) << c.name;
  }
  const std::vector<std::string> items = {"Dash", "Jumper", "jump"};
  // Answers the first item that begins with the text, ignoring case: JUM finds Jumper at 1 before
  // jump, and no match gives -1.
  EXPECT_EQ(FindItemWithPrefix(items, "JUM"), 1);
  EXPECT_EQ(FindItemWithPrefix(items, "x"), -1);
  // An item edited in place above others may not take a name below it either.
  EXPECT_FALSE(NewMacroNameAccepted(std::vector<std::string>{"Dash", "Walk", " walk "}, 1, "Walk"));
}

// A set's name is taken trimmed; one the library cannot store apart from its sets is refused
// with a word, and an empty one is not taken at all.
TEST(MacroNames, ANewSetNameIsTrimmedAndRefusedWhenTheLibraryHasIt) {
  MacroLibrary library;
  ASSERT_TRUE(library.AddMacroSet("Raid"));
  struct Case {
    const char* typed;
    const char* name;
    bool refused;
  };
  // "  Arena " is taken as Arena. A name the library has, ignoring case, and SetMacro are refused
  // with a reason and no name. Blank text gives neither a name nor a reason.
  for (const Case& c :
       {Case{"  Arena ", "Arena", false}, Case{"raid", "", true}, Case{" RAID  ", "", true},
        Case{"SetMacro", "", true}, Case{"   ", "", false}, Case{"", "", false}}) {
    const SetNameVerdict verdict = CheckNewSetName(library, c.typed);
    EXPECT_EQ(verdict.name, c.name) << c.typed;
    EXPECT_EQ(verdict.refusal.empty(), !c.refused) << c.typed;
  }
}

}  // namespace
}  // namespace zuno::option
