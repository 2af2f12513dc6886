/*
 * Keeps the basic editor's working copy in a fixed array of `kMaxKeyEvents` events, of which the
 * first `count_` are live, and turns it into list rows whose item data carries each row's 1-based
 * event and icon. `SelectedRow` reads that data back, and the context commands act on the array
 * through it. `Insert` is the one path by which both recorded strokes and mouse commands add
 * events, at `insertionIndex_`, which it moves past each new event so that later ones follow in
 * order. `StartRecording` must come before strokes, and `BeginDelayEdit` before `FinishDelayEdit`.
 */
#include "option/macros/macro_recording.h"

#include <algorithm>
#include <cstdlib>

#include "core/key_names.h"

namespace zuno::option {
namespace {

// The cap on a recorded delay and the top of an edited one; it fits the 16-bit `delayMs`.
constexpr int kLongestDelay = 65535;

// The five mouse buttons' codes; their rows take the mouse icon whether pressed or released.
bool IsMouseCode(std::uint8_t code) { return code >= kFirstMouseCode && code <= kLastMouseCode; }

// The event index is stored plus one, so 0 in the high half means no event. Event 0 with the press
// icon gives (1 << 16) | 138 = 65674.
std::uint32_t RowData(int event, std::uint16_t icon) { return (static_cast<std::uint32_t>(event) + 1) << 16 | icon; }

}  // namespace

std::string DelayRowText(int delay) { return std::to_string(delay) + " ms"; }

// Both an event's own row and its delay row give the same event, so sorting and `unique` count it
// once. Rows with index -1 or event 0 are skipped.
std::vector<int> EventsOfRows(std::span<const SelectedRow> rows) {
  std::vector<int> events;
  for (const SelectedRow& row : rows)
    if (row.row >= 0 && row.event() >= 1) events.push_back(row.event() - 1);
  std::sort(events.begin(), events.end());
  events.erase(std::unique(events.begin(), events.end()), events.end());
  return events;
}

// Button b, action a gets command 1020 + 3b + a, so "Wheel" "Click" is 1028. `InsertMouseEvent`
// decodes the command with / 3 and % 3.
std::vector<skin::MenuEntry> RecorderContextMenu() {
  static const char* const kButtons[] = {"Left Button", "Right Button", "Wheel", "Side Button 1", "Side Button 2"};
  static const char* const kActions[] = {"Down", "Up", "Click"};
  skin::MenuEntry mouse{0, "Insert Mouse Event", false, {}};
  unsigned command = kMouseCommandFirst;
  for (const char* button : kButtons) {
    skin::MenuEntry entry{0, button, false, {}};
    for (const char* action : kActions) entry.submenu.push_back({command++, action, false, {}});
    mouse.submenu.push_back(std::move(entry));
  }
  return {{kCommandRecordBefore, "Start Record before", false, {}},
          {kCommandRecordAfter, "Start Record after", false, {}},
          {kCommandInsertDelay, "Insert Delay", false, {}},
          std::move(mouse),
          {kCommandEditDelay, "Edit Delay", false, {}},
          {kCommandDelete, "Delete", false, {}},
          {},
          {kCommandUndo, "Undo", false, {}},
          {kCommandRedo, "Redo", false, {}}};
}

// Example: "<key> Press" with 100 ms, then "<key> Release" with 0, gives three rows with data
// 1|138, 1|135 and 2|137 (event << 16 | icon). With `focusEvent` 0, `focusRow` is 1, the delay
// row.
EventRows BuildEventRows(std::span<const KeyEvent> events, int focusEvent, KeyboardLayout& layout,
                         const TestPlayReport* measured) {
  EventRows out;
  out.rows.reserve(events.size() * 2);
  for (std::size_t i = 0; i < events.size(); ++i) {
    const KeyEvent& event = events[i];
    const int index = static_cast<int>(i);
    const bool press = event.action == kActionPress;
    const std::uint16_t icon = IsMouseCode(event.keyCode) ? kRowIconMouse : press ? kRowIconPress : kRowIconRelease;
    const std::string played = measured ? measured->Achieved(index) : std::string();
    std::string text = KeyCodeName(event.keyCode, layout) + (press ? " Press" : " Release");
    // Without a delay row the measurement goes on the event's own row.
    if (event.delayMs == 0 && !played.empty()) text += "  " + played;
    out.rows.push_back({std::move(text), RowData(index, icon)});
    if (event.delayMs != 0)
      out.rows.push_back({DelayRowText(event.delayMs) + (played.empty() ? "" : "  " + played),
                          RowData(index, kRowIconDelay)});
    if (index == focusEvent) out.focusRow = static_cast<int>(out.rows.size()) - 1;
  }
  return out;
}

// With 20 rows: 10 gives 12, 2 stays 2, 17 stays 17, and -1 gives 19. The +2 applies only up to
// rowCount - 4, so the result stays inside the list.
int CaretRowAfterRebuild(int scrollRow, int rowCount) {
  if (rowCount <= 0) return -1;
  const int row = scrollRow < 0 || scrollRow >= rowCount ? rowCount - 1 : scrollRow;
  return row > 3 && row < rowCount - 3 ? row + 2 : row;
}

// Caret 25 with 10 visible rows gives 16, so rows 16..25 show. Caret 5 gives 0.
int TopRowForCaret(int caret, int visibleRows) {
  return caret >= visibleRows ? caret - visibleRows + 1 : 0;
}

std::vector<std::uint8_t> KeysLeftDown(std::span<const KeyEvent> events) {
  std::array<int, 256> depth{};
  std::vector<std::uint8_t> order;
  for (const KeyEvent& event : events) {
    // Counts unmatched presses per code. A release with no press open is dropped rather than made
    // negative.
    int& held = depth[event.keyCode];
    if (event.action == kActionPress) {
      // A key enters `order` only at its first press ever, so its place is kept through later
      // release and press cycles.
      if (held++ == 0 && std::find(order.begin(), order.end(), event.keyCode) == order.end())
        order.push_back(event.keyCode);
    } else if (held > 0) {
      --held;
    }
  }
  // Press, release, press of one key leaves depth 1, so it stays; a key whose every press was
  // released goes.
  std::erase_if(order, [&](std::uint8_t code) { return depth[code] == 0; });
  return order;
}

std::string KeysLeftDownText(std::span<const KeyEvent> events, KeyboardLayout& layout) {
  std::string text;
  for (const std::uint8_t code : KeysLeftDown(events)) {
    text += text.empty() ? "Never released: " : ", ";
    text += KeyCodeName(code, layout);
  }
  return text;
}

// `focusEvent_` becomes -1 for an empty macro, so no row is focused.
void MacroRecorderModel::Load(const MacroRecord* macro) {
  events_ = {};
  count_ = 0;
  hasMacro_ = macro != nullptr;
  if (macro != nullptr) {
    std::copy(std::begin(macro->events), std::end(macro->events), events_.begin());
    count_ = UsableEventCount(macro->eventCount);
  }
  focusEvent_ = count_ - 1;
  scrollRow_ = -1;
  editedEvent_ = -1;
}

// Copies every slot, not only the first `count_`; `Delete` zeroes each slot it frees.
void MacroRecorderModel::WriteBack(MacroRecord& macro) const {
  std::copy(events_.begin(), events_.end(), std::begin(macro.events));
  macro.eventCount = count_;
}

void MacroRecorderModel::StartNewRecording() {
  count_ = 0;
  events_ = {};
  StartRecording(-1);
}

void MacroRecorderModel::StartRecording(int insertionIndex) {
  insertionIndex_ = insertionIndex;
  recording_ = true;
  // Without a previous stroke, the first new stroke sets no delay on an event already there.
  hasPrevious_ = false;
  // A new recording takes the first press of any key, even of the key the last one ended on.
  pressed_.reset();
  lastKey_ = 0;
  lastReleased_ = false;
}

void MacroRecorderModel::StopRecording() {
  recording_ = false;
  lastTick_ = 0;
}

// The key is taken modulo 256 to index `pressed_`.
MacroRecorderModel::Stroke MacroRecorderModel::OnStroke(unsigned virtualKey, bool released, std::uint32_t tick,
                                                        KeyboardLayout& layout) {
  const std::size_t key = virtualKey % pressed_.size();
  if (released && !pressed_[key]) return Stroke::kIgnored;
  // A repeat is the same key in the same direction as the last stroke taken.
  if (virtualKey == lastKey_ && released == lastReleased_) return Stroke::kIgnored;  // a held key's repeat
  const std::uint8_t code = VirtualKeyToKeyCode(virtualKey, layout);
  if (code == 0) return Stroke::kIgnored;
  // The delay goes to the event just before the new one, which is the previous stroke. Strokes at
  // ticks 1000 and 1250 give it 250 ms. The unsigned difference still holds across a tick wrap.
  if (hasPrevious_ && recordDelays_) {
    const auto delay = static_cast<std::uint16_t>(std::min<std::uint32_t>(tick - lastTick_, kLongestDelay));
    if (insertionIndex_ == -1) {
      if (count_ >= 1) events_[count_ - 1].delayMs = delay;
    } else if (insertionIndex_ >= 1 && insertionIndex_ <= count_) {
      events_[insertionIndex_ - 1].delayMs = delay;
    }
  }
  Insert(KeyEvent{code, released ? kActionRelease : kActionPress, 0});
  // Set on a release too; a release passes only for a key already marked.
  pressed_[key] = true;
  lastTick_ = tick;
  hasPrevious_ = true;
  lastKey_ = virtualKey;
  lastReleased_ = released;
  if (count_ >= kMaxKeyEvents) {
    StopRecording();
    return Stroke::kFull;
  }
  return Stroke::kAdded;
}

// Example: count 4, `insertionIndex_` 1. Events 1..3 move to 2..4, the new one lands at 1, and
// `insertionIndex_` becomes 2. When full, nothing is inserted and no index moves.
void MacroRecorderModel::Insert(const KeyEvent& event) {
  if (count_ >= kMaxKeyEvents) return;
  const int at = insertionIndex_ < 0 || insertionIndex_ > count_ ? count_ : insertionIndex_;
  std::copy_backward(events_.begin() + at, events_.begin() + count_, events_.begin() + count_ + 1);
  events_[at] = event;
  ++count_;
  if (insertionIndex_ != -1) insertionIndex_ = at + 1;
  focusEvent_ = at;
}

// For the row of 1-based event 3: before inserts at index 2, after at index 3. An index at or past
// `count_`, or no event, appends (-1).
void MacroRecorderModel::StartRecordingAt(const SelectedRow& selected, bool before) {
  const int event = selected.row >= 0 ? selected.event() : 0;
  int at = -1;
  if (selected.row >= 0 && event >= 1) at = before ? event - 1 : event;
  StartRecording(at >= count_ ? -1 : at);
}

// Only an event row from the second event on, whose previous event has no delay. That event gets 1
// ms, so a delay row appears between them. `scrollRow_` goes to that previous event's row,
// directly above the selected one.
bool MacroRecorderModel::InsertDelay(const SelectedRow& selected) {
  const int event = selected.event();
  if (selected.row < 0 || selected.isDelay() || event < 2 || event - 2 >= count_) return false;
  KeyEvent& before = events_[event - 2];
  if (before.delayMs != 0) return false;
  before.delayMs = 1;
  focusEvent_ = event - 2;
  scrollRow_ = selected.row - 1;
  return true;
}

bool MacroRecorderModel::Delete(const SelectedRow& selected) {
  const int event = selected.event() - 1;
  if (selected.row < 0 || event < 0 || event >= count_) return false;
  if (selected.isDelay()) {
    events_[event].delayMs = 0;
  } else {
    // An event's delay lives in the event, so its delay row goes with it.
    std::copy(events_.begin() + event + 1, events_.begin() + count_, events_.begin() + event);
    events_[--count_] = KeyEvent{};
  }
  focusEvent_ = event;
  scrollRow_ = selected.row;
  return true;
}

// Example: 6 events, rows of events 2 and 5. Event 5 is deleted first, then 2, leaving 4, and
// focus goes to index 1. `min` keeps focus inside when the topmost deleted event was the last one.
bool MacroRecorderModel::Delete(std::span<const SelectedRow> rows) {
  std::vector<SelectedRow> order(rows.begin(), rows.end());
  std::erase_if(order, [&](const SelectedRow& row) {
    return row.row < 0 || row.event() < 1 || row.event() > count_;
  });
  if (order.empty()) return false;
  // From the last row up, so that taking an event away moves none still to be deleted; an
  // event's delay row comes after its own row.
  std::sort(order.begin(), order.end(),
            [](const SelectedRow& a, const SelectedRow& b) { return a.row > b.row; });
  for (const SelectedRow& row : order) Delete(row);
  const SelectedRow& first = order.back();
  focusEvent_ = std::min(first.event() - 1, count_ - 1);
  scrollRow_ = first.row;
  return true;
}

// Command 1028: offset 8 gives code 0xF0 + 2 and kind 2 (click). Down inserts only a press and Up
// only a release. Events go before the selected event, else at the end.
bool MacroRecorderModel::InsertMouseEvent(unsigned command, const SelectedRow& selected) {
  if (command < kMouseCommandFirst || command > kMouseCommandLast || count_ >= kMaxKeyEvents) return false;
  const unsigned offset = command - kMouseCommandFirst;
  const auto code = static_cast<std::uint8_t>(kFirstMouseCode + offset / 3);
  const unsigned kind = offset % 3;  // down, up, click
  const int event = selected.row >= 0 ? selected.event() : 0;
  insertionIndex_ = event >= 1 && event - 1 < count_ ? event - 1 : -1;
  // A click needs two free slots; it is refused whole rather than left as a press alone.
  if (kind == 2 && count_ + 2 > kMaxKeyEvents) {
    insertionIndex_ = -1;
    return false;
  }
  if (kind != 1) Insert(KeyEvent{code, kActionPress, 0});
  if (kind != 0) Insert(KeyEvent{code, kActionRelease, 0});
  // `Insert` moved the index past the new events; resetting it leaves later inserts appending.
  insertionIndex_ = -1;
  return true;
}

// Only a delay row of a live event opens an edit; any other row leaves -1, and `FinishDelayEdit`
// then stores nothing.
int MacroRecorderModel::BeginDelayEdit(const SelectedRow& selected) {
  editedEvent_ = selected.isDelay() && selected.event() >= 1 && selected.event() <= count_ ? selected.event() - 1 : -1;
  return editedEvent_;
}

// "  250ms" gives 250 without correction. "" or "abc" gives 0, held to 1, corrected. "70000" or
// 65,535 gives 65,535, corrected. The parse caps at 1,000,000 as it goes, so long digit runs
// cannot overflow.
MacroRecorderModel::DelayEdit MacroRecorderModel::FinishDelayEdit(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
  long long value = 0;
  bool any = false;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    any = true;
    value = std::min<long long>(value * 10 + (text[at] - '0'), 1'000'000);
  }
  if (!any) value = 0;
  DelayEdit edit{static_cast<int>(value), false};
  if (edit.value <= 0 || edit.value >= kLongestDelay) {
    edit.value = edit.value <= 0 ? 1 : kLongestDelay;
    edit.corrected = true;
  }
  // Stored only while the edited event still exists.
  if (editedEvent_ >= 0 && editedEvent_ < count_) events_[editedEvent_].delayMs = static_cast<std::uint16_t>(edit.value);
  return edit;
}

MacroRecorderModel::RecordButton MacroRecorderModel::RecordButtonAction() const {
  if (!hasMacro_) return RecordButton::kAskForMacroSet;
  return recording_ ? RecordButton::kStop : RecordButton::kStartNew;
}

// 1001..1005 and the mouse range are the only commands that reach the switch. Undo and redo are
// answered even while recording.
MacroRecorderModel::Effect MacroRecorderModel::RunCommand(unsigned command,
                                                          const SelectedRow& selected,
                                                          std::span<const SelectedRow> selection) {
  if (command == kCommandUndo) return Effect::kUndo;
  if (command == kCommandRedo) return Effect::kRedo;
  const bool known = (command >= kCommandRecordBefore && command <= kCommandDelete) ||
                     (command >= kMouseCommandFirst && command <= kMouseCommandLast);
  if (!known || recording_) return Effect::kNone;
  if (!hasMacro_) return Effect::kAskForMacroSet;
  switch (command) {
    case kCommandRecordBefore:
    case kCommandRecordAfter:
      StartRecordingAt(selected, command == kCommandRecordBefore);
      return Effect::kRecord;
    case kCommandInsertDelay:
      return InsertDelay(selected) ? Effect::kRowsChanged : Effect::kNone;
    case kCommandEditDelay:
      return BeginDelayEdit(selected) >= 0 ? Effect::kEditDelay : Effect::kNone;
    case kCommandDelete:
      // Written back even when nothing was there to delete: the history keeps no empty step.
      if (selection.size() > 1)
        Delete(selection);
      else
        Delete(selected);
      return Effect::kEventsChanged;
    // Only mouse commands reach here, as the range check above lets no other command through.
    default:
      return InsertMouseEvent(command, selected) ? Effect::kEventsChanged : Effect::kNone;
  }
}

}  // namespace zuno::option
