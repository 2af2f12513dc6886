// The basic macro editor apart from its windows: a working copy of one library macro, the
// rows the event list shows for it, the recording of key strokes into it (with the time to
// the next stroke as each stroke's delay), and the commands of the list's context menu.
// Every change lands in the working copy; `WriteBack` gives it to the library macro.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/key_codes.h"
#include "option/macros/macro_library.h"
#include "option/macros/test_play_report.h"
#include "skin/skin_menu_model.h"

namespace zuno::option {

// Row icons: the low 16 bits of a row's item data; the high 16 bits are its event's 1-based
// index.
inline constexpr std::uint16_t kRowIconDelay = 135, kRowIconRelease = 137, kRowIconPress = 138,
                               kRowIconMouse = 146;
inline constexpr std::uint8_t kFirstMouseCode = 0xF0, kLastMouseCode = 0xF4;

struct EventRow {
  std::string text;
  std::uint32_t data;
  friend bool operator==(const EventRow&, const EventRow&) = default;
};

// One row per event ("<key> Press" or "<key> Release"), and after it a row "<n> ms" for a
// delay that is not 0. `focusRow` is the last row of event `focusEvent` (-1 for none).
struct EventRows {
  std::vector<EventRow> rows;
  int focusRow = -1;
};
// With a test play's measurement of these events, each delay row (or, for an event without a
// delay, its own row) also says what was played: "100 ms  played 100.21 (+0.21)".
EventRows BuildEventRows(std::span<const KeyEvent> events, int focusEvent, KeyboardLayout& layout,
                         const TestPlayReport* measured = nullptr);
// The row the list's caret goes to after a rebuild, so that a few rows after the wanted one
// show too: `scrollRow` (the last row when negative or beyond), two rows further when it is
// well inside the list. -1 for an empty list.
int CaretRowAfterRebuild(int scrollRow, int rowCount);
// The first row shown when the caret moves to `caret` in a list showing `visibleRows` at
// once: the top while the caret is on the first screen, else the caret on the last row shown.
int TopRowForCaret(int caret, int visibleRows);
// A delay row's text: "<n> ms".
std::string DelayRowText(int delay);

// A selected row of the list as the context commands see it: its index (-1 for none) and its
// item data.
struct SelectedRow {
  int row = -1;
  std::uint32_t data = 0;
  int event() const { return static_cast<int>(data >> 16); }  // 1-based, 0 for none
  bool isDelay() const { return row >= 0 && (data & 0xFFFF) == kRowIconDelay; }
};

// The 0-based events that rows belong to (an event's own row or its delay row), ascending,
// each once.
std::vector<int> EventsOfRows(std::span<const SelectedRow> rows);

// The list's context menu: record before or after a row, insert a delay, a mouse event
// (five buttons × down, up, click, commands 1020..1034), edit a delay, delete; then undo and
// redo.
inline constexpr unsigned kCommandRecordBefore = 1001, kCommandRecordAfter = 1002, kCommandInsertDelay = 1003,
                          kCommandEditDelay = 1004, kCommandDelete = 1005, kCommandUndo = 1040,
                          kCommandRedo = 1041;
inline constexpr unsigned kMouseCommandFirst = 1020, kMouseCommandLast = 1034;
std::vector<skin::MenuEntry> RecorderContextMenu();

// The keys (and mouse buttons) the events press more often than they release, in the order
// of their first press.
std::vector<std::uint8_t> KeysLeftDown(std::span<const KeyEvent> events);
// "Never released: A, Left Shift" for those keys; empty when every press is released.
std::string KeysLeftDownText(std::span<const KeyEvent> events, KeyboardLayout& layout);

class MacroRecorderModel {
 public:
  enum class Stroke { kIgnored, kAdded, kFull };

  // The macro's events and count (bounded to 0..500) become the working copy; none gives an
  // empty one, with nothing to edit. The last event's row is the one brought into view.
  void Load(const MacroRecord* macro);
  bool hasMacro() const { return hasMacro_; }
  void WriteBack(MacroRecord& macro) const;

  int count() const { return count_; }
  std::span<const KeyEvent> events() const { return {events_.data(), static_cast<std::size_t>(count_)}; }
  bool recording() const { return recording_; }
  bool recordDelays() const { return recordDelays_; }
  void SetRecordDelays(bool on) { recordDelays_ = on; }
  int focusEvent() const { return focusEvent_; }
  int scrollRow() const { return scrollRow_; }
  int insertionIndex() const { return insertionIndex_; }

  // A new recording replaces the whole macro.
  void StartNewRecording();
  // A recording whose strokes go before event `insertionIndex` (-1: appended).
  void StartRecording(int insertionIndex);
  void StopRecording();
  // A stroke the capture hook saw at `tick` (ms): repeats of a held key, keys without a key
  // code and the release of a key not pressed since the recording started (the Enter that
  // chose "Start Record after" in a menu comes up once the recording runs) are ignored; the time since the previous stroke becomes that stroke's delay
  // when delays are recorded. kFull when the macro now holds 500 events (recording stops).
  Stroke OnStroke(unsigned virtualKey, bool released, std::uint32_t tick, KeyboardLayout& layout);

  // The context commands; each returns whether the working copy changed.
  // "Start Record before" (true) and "after": the insertion place from the selected row.
  void StartRecordingAt(const SelectedRow& selected, bool before);
  bool InsertDelay(const SelectedRow& selected);
  bool Delete(const SelectedRow& selected);
  // Deletes every row of a selection at once: an event's row takes the event (and its delay)
  // away, a delay row sets its delay to 0.
  bool Delete(std::span<const SelectedRow> rows);
  bool InsertMouseEvent(unsigned command, const SelectedRow& selected);
  // "Edit Delay" on a delay row: the event whose delay is edited, or -1 (nothing to edit).
  int BeginDelayEdit(const SelectedRow& selected);
  // The edited text, taken as its leading decimal digits and held to 1..65,535. `corrected`
  // tells that the row must show the value stored rather than what was typed.
  struct DelayEdit {
    int value;
    bool corrected;
  };
  DelayEdit FinishDelayEdit(std::string_view text);
  int editedEvent() const { return editedEvent_; }

  // What the Start Record button does: asks for a set when there is no macro, stops the
  // running recording, or starts a new one over the whole macro.
  enum class RecordButton { kAskForMacroSet, kStop, kStartNew };
  RecordButton RecordButtonAction() const;
  // What a context command leaves to the panel once the working copy has taken it.
  enum class Effect {
    kNone,
    kAskForMacroSet,  // there is no macro to edit
    kUndo,
    kRedo,
    kRecord,         // a recording starts at the insertion place
    kEditDelay,      // the selected delay row is edited in place
    kRowsChanged,    // the rows show the change; the keys left held stay as they were
    kEventsChanged,  // the rows and the keys left held show the change
  };
  // Undo and redo always reach the history; the other commands do nothing while recording
  // and ask for a set without a macro. `selected` is the row a command acts on; Delete acts
  // on every row of `selection` when it holds more than one.
  Effect RunCommand(unsigned command, const SelectedRow& selected,
                    std::span<const SelectedRow> selection = {});

 private:
  void Insert(const KeyEvent& event);

  int count_ = 0;
  std::array<KeyEvent, kMaxKeyEvents> events_{};
  bool hasMacro_ = false;
  bool recording_ = false;
  bool recordDelays_ = false;
  bool hasPrevious_ = false;
  int insertionIndex_ = -1;
  int focusEvent_ = -1;
  int scrollRow_ = -1;
  int editedEvent_ = -1;
  std::bitset<256> pressed_;  // keys pressed since the recording started
  unsigned lastKey_ = 0;
  bool lastReleased_ = false;
  std::uint32_t lastTick_ = 0;
};

}  // namespace zuno::option
