/*
 * Runs the basic editor panel: `MacroRecorderModel` holds the chosen macro's events and decides
 * what each button, stroke and menu command does, and this panel turns its answers into list
 * rebuilds, writes to the library macro and history entries. Each change that reaches the library
 * goes through `WriteBack` or `ChangeDelaysOf`, both of which record a before and after pair in
 * that macro's history; `StepHistory` changes the library macro and then reloads the model from
 * it. A recording starts from the record button or a menu command, takes strokes from the capture
 * hook through `OnHookKey`, and locks the list and the manager until `StopRecording` writes the
 * whole recording back as one step. A test play's report is kept with a copy of the events it
 * played, and is shown only while the model's events still equal that copy.
 */
#include "option/macros/win32/macro_recorder_panel.h"

#include <algorithm>
#include <deque>

#include "option/keys/win32/key_capture_hook.h"
#include "option/win32/option_dialogs.h"
#include "option/win32/option_resources.h"
#include "skin/skin_colours.h"
#include "skin/skin_resources.h"
#include "skin/win32/bitmaps.h"
#include "skin/win32/fonts.h"
#include "skin/win32/skin_menu.h"

namespace zuno::option::win32 {
namespace {

constexpr RECT kListRect = {6, 49, 6 + 234, 49 + 301};
// Given as left, top, right, bottom: 222 by 116 pixels.
constexpr RECT kReportRect = {252, 128, 474, 244};
// How many 20-pixel rows fit in the list: 301 / 20 gives 15 in integer division.
constexpr int kVisibleRows = 301 / 20;
constexpr COLORREF kSelection = skin::kAccentColour;

bool SameEvents(std::span<const KeyEvent> a, std::span<const KeyEvent> b) {
  // Only the key code, the action and the delay count. The length test comes first because
  // `std::equal` with three iterators reads as many elements from `b` as `a` has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](const KeyEvent& x, const KeyEvent& y) {
           return x.keyCode == y.keyCode && x.action == y.action && x.delayMs == y.delayMs;
         });
}

}  // namespace

void AskForMacroSet(const MacroEditorContext& context) {
  // Also used by the manager dialog; the question is owned by the manager window.
  QuestionDialog question(Question::kMacroSetNeeded);
  question.RunModal(context.manager);
}

MacroRecorderPanel::MacroRecorderPanel(const MacroEditorContext& context)
    : SkinnedDialog(kBmpPanelMask, kBmpRecorderFace, Kind::kPage), context_(context) {}

bool MacroRecorderPanel::CreateControls() {
  if (!skin::win32::CreateBitmapButton(hwnd_, record_, "BUTTON_Start_Record,263,57,133,23,",
                                       kRecordFaces, false) ||
      !skin::win32::CreateBitmapButton(hwnd_, delays_, "BUTTON_Delay_ON_OFF,262,97,15,15,",
                                       skin::kCheckFaces, true) ||
      !list_.Create(kListRect, hwnd_, kEventListId, true))
    return false;
  list_.SetColours(RGB(0, 0, 0), kSelection);
  list_.SetSelectOnRightClick(true);
  list_.SetTextColours(RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF));
  OnClicked(record_.hwnd(), [this] { StartRecordClicked(); });
  OnClicked(delays_.hwnd(), [this] { model_.SetRecordDelays(delays_.checked()); });
  return true;
}

void MacroRecorderPanel::OnDestroy() {
  // The hook is stopped before the base class tears the panel down.
  capture_.Stop();
  SkinnedDialog::OnDestroy();
}

void MacroRecorderPanel::LoadMacro(int set, int macro) {
  // `macro_` can be null when no macro is found; the writers check for that before touching it.
  macro_ = context_.library->FindMacro(set, macro);
  model_.Load(macro_);
  Rebuild();
  UpdateReport();
}

SelectedRow MacroRecorderPanel::Selected() const {
  const int row = list_.Selection();
  // With nothing selected, the default `SelectedRow` stands for no row.
  return row < 0 ? SelectedRow{} : SelectedRow{row, list_.ItemData(row)};
}

std::vector<SelectedRow> MacroRecorderPanel::SelectedRows() const {
  std::vector<SelectedRow> rows;
  for (const int row : list_.Selections()) rows.push_back({row, list_.ItemData(row)});
  return rows;
}

std::vector<KeyEvent> MacroRecorderPanel::PlayedEvents() const {
  // A copy of the model's events, which are what the list shows.
  return {model_.events().begin(), model_.events().end()};
}

void MacroRecorderPanel::ShowTestPlay(const TestPlayReport& report) {
  played_ = report;
  // The events are copied at the moment of the report, so that later edits can be detected.
  playedEvents_ = PlayedEvents();
  Rebuild();
  UpdateReport();
}

std::string MacroRecorderPanel::TestPlaySummary() const {
  // Empty when there is no report, or when the events have changed since the play.
  return played_ && SameEvents(playedEvents_, model_.events()) ? played_->Summary() : "";
}

void MacroRecorderPanel::Rebuild() {
  // A measurement belongs to the events it was made of: a change of the macro hides it.
  const bool measured = played_ && SameEvents(playedEvents_, model_.events());
  EventRows rows =
      BuildEventRows(model_.events(), model_.focusEvent(), layout_, measured ? &*played_ : nullptr);
  // Both numbers are read before the rows are moved into the list.
  const int focusRow = rows.focusRow, count = static_cast<int>(rows.rows.size());
  list_.SetItems(std::move(rows.rows));
  // The model's focused event wins; otherwise the model's remembered scroll row is used.
  const int scroll = focusRow >= 0 ? focusRow : model_.scrollRow();
  const int caret = CaretRowAfterRebuild(scroll, count);
  // A negative caret leaves the caret and the scroll as `SetItems` left them.
  if (caret >= 0) {
    list_.SetCaret(caret);
    SendMessageA(list_.hwnd(), LB_SETTOPINDEX, TopRowForCaret(caret, kVisibleRows), 0);
  }
}

void MacroRecorderPanel::UpdateReport() {
  // Left empty while recording, so the keys held in mid-recording are not reported.
  report_ = model_.recording() ? std::string() : KeysLeftDownText(model_.events(), layout_);
  RECT area = kReportRect;
  // Only the report area is repainted, and it is not erased first.
  InvalidateRect(hwnd_, &area, FALSE);
}

void MacroRecorderPanel::OnPaintFace(HDC dc) {
  const std::string summary = TestPlaySummary();
  if (report_.empty() && summary.empty()) return;
  const winui::Font font = skin::win32::MakeFont("Arial", 14, 0, FW_NORMAL);
  winui::Selection selection(dc, font.Get());
  SetBkMode(dc, TRANSPARENT);
  RECT area = kReportRect;
  if (!report_.empty()) {
    SetTextColor(dc, RGB(0xFF, 0xB0, 0x40));
    const std::string text = report_ + "\nThey stay held down after the macro has played.";
    RECT used = area;
    // The first call only measures, with `DT_CALCRECT`; the summary then starts 6 pixels below the
    // text's real bottom. A report ending at 200 puts the summary at 206 to 244, and a report that
    // fills the area leaves no summary.
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &used,
              DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    area.top = used.bottom + 6;
  }
  if (summary.empty() || area.top >= area.bottom) return;
  SetTextColor(dc, skin::kHighlightColour);
  DrawTextA(dc, summary.c_str(), static_cast<int>(summary.size()), &area,
            DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

void MacroRecorderPanel::WriteBack(const MacroState& before) {
  if (macro_ == nullptr) return;
  model_.WriteBack(*macro_);
  // Each write-back becomes one undo step, from `before` to the macro as it now is.
  if (context_.histories) context_.histories->For(macro_).Changed(before, *macro_);
}

void MacroRecorderPanel::ShowRecordFaces(bool recording) {
  if (recording)
    record_.LoadBitmaps(kStopFaces);
  else
    record_.LoadBitmaps(kRecordFaces);
  record_.SetCaption("");
  // Repaints at once instead of waiting for the next paint.
  record_.RedrawNow();
}

void MacroRecorderPanel::StartRecordClicked() {
  switch (model_.RecordButtonAction()) {
    case MacroRecorderModel::RecordButton::kAskForMacroSet:
      AskForMacroSet(context_);
      return;
    case MacroRecorderModel::RecordButton::kStop:
      StopRecording();
      return;
    case MacroRecorderModel::RecordButton::kStartNew:
      // The state is saved before the model starts the new recording, so that stopping can undo
      // the whole recording as one step.
      beforeRecording_ = MacroState::Of(*macro_);
      model_.StartNewRecording();
      Rebuild();
      StartRecording();
      return;
  }
}

void MacroRecorderPanel::StartRecording() {
  // Does nothing if the model did not enter recording.
  if (!model_.recording()) return;
  ShowRecordFaces(true);
  capture_.Start(hwnd_);
  EnableWindow(list_.hwnd(), FALSE);
  if (context_.enableManager) context_.enableManager(false);
  UpdateReport();
  // Focus is taken from the buttons so that Enter, Escape and Space reach this panel's handler.
  SetFocus(hwnd_);
}

void MacroRecorderPanel::StopRecording() {
  model_.StopRecording();
  ShowRecordFaces(false);
  capture_.Stop();
  EnableWindow(list_.hwnd(), TRUE);
  if (context_.enableManager) context_.enableManager(true);
  // Writes the whole recording back as one history step, from `beforeRecording_`.
  WriteBack(beforeRecording_);
  UpdateReport();
}

void MacroRecorderPanel::OnHookKey(UINT virtualKey, bool released) {
  if (!model_.recording()) return;
  // The time the hook saw the stroke, not the time its message is handled: a slow rebuild
  // of the list must not stretch the delays.
  const auto tick = static_cast<std::uint32_t>(GetMessageTime());
  const MacroRecorderModel::Stroke stroke = model_.OnStroke(virtualKey, released, tick, layout_);
  // An ignored stroke causes no rebuild; a stroke that fills the macro also ends the recording.
  if (stroke == MacroRecorderModel::Stroke::kIgnored) return;
  Rebuild();
  if (stroke == MacroRecorderModel::Stroke::kFull) StopRecording();  // the macro is full
}

void MacroRecorderPanel::OnListContext() {
  if (model_.recording()) return;
  // No menu is shown while recording.
  static constexpr int kWidths[] = {140, 100, 40};
  const winui::Font font = skin::win32::MakeFont("Arial", 15, 0, FW_NORMAL);
  // A deque, because adding menus at its end keeps the ones already built at their addresses.
  std::deque<skin::win32::SkinMenu> menus;
  // The row commands, then the changes of every delay, then undo and redo.
  std::vector<skin::MenuEntry> entries = RecorderContextMenu();
  const auto separator = std::find_if(entries.begin(), entries.end(), [](const auto& entry) {
    return entry.id == 0 && entry.text.empty();
  });
  std::vector<skin::MenuEntry> delays = DelayTimingEntries(list_.Selections().size() > 1);
  // The inserted block begins with its own separator.
  delays.insert(delays.begin(), skin::MenuEntry{});
  entries.insert(separator, delays.begin(), delays.end());
  skin::win32::SkinMenu& menu = skin::win32::BuildSkinMenu(menus, entries, font.Get(), kWidths);
  POINT at;
  GetCursorPos(&at);
  menu.TrackPopup(hwnd_, at.x, at.y);
}

void MacroRecorderPanel::OnCommand(int id, int code, HWND control) {
  if (control != nullptr || code != 0) {
    SkinnedDialog::OnCommand(id, code, control);
    return;
  }
  if (const auto timing = FindTimingCommand(static_cast<unsigned>(id));
      timing && id >= static_cast<int>(kDelaysSet) && id <= static_cast<int>(kDelaysRemove)) {
    ChangeDelaysOf(*timing);
    return;
  }
  RunCommand(static_cast<unsigned>(id));
}

void MacroRecorderPanel::ChangeDelaysOf(const TimingCommand& timing) {
  if (model_.recording()) return;
  if (macro_ == nullptr) {
    AskForMacroSet(context_);
    return;
  }
  const std::vector<KeyEvent> events = PlayedEvents();
  const std::vector<SelectedRow> rows = SelectedRows();
  // With one selected row or none, `chosen` stays empty, which means every event.
  const std::vector<int> chosen = rows.size() > 1 ? EventsOfRows(rows) : std::vector<int>{};
  int value = timing.value;
  if (timing.question) {
    TimingValueDialog ask(timing.question, timing.initial, [&](int v) {
      // Each value typed is tried on the same events, and its refusal is returned, so the dialog
      // can reject the value before OK.
      return ChangeDelays(events, chosen, timing.delays, v).refusal;
    });
    if (ask.RunModal(context_.manager) != IDOK) return;
    value = ask.value();
  }
  // The change is worked out again with the accepted value.
  const TimingResult result = ChangeDelays(events, chosen, timing.delays, value);
  if (!result.ok()) return;
  const MacroState before = MacroState::Of(*macro_);
  MacroState after = before;
  // Copies the result over the first events of `after`; any events past the result's length keep
  // their old values.
  std::copy(result.events.begin(), result.events.end(), after.events.begin());
  after.ApplyTo(*macro_);
  if (context_.histories) context_.histories->For(macro_).Changed(before, *macro_);
  // The model is reloaded from the changed library macro, not changed in place.
  model_.Load(macro_);
  Rebuild();
  UpdateReport();
  // The events changed stay selected, for the next change of the same rows.
  std::vector<int> keep;
  for (int row = 0; row < list_.Count(); ++row)
    if (const SelectedRow shown{row, list_.ItemData(row)};
        std::binary_search(chosen.begin(), chosen.end(), shown.event() - 1))
      keep.push_back(row);
  list_.SelectRows(keep);
}

void MacroRecorderPanel::RunCommand(unsigned command) {
  // The library macro is changed only by the write-back: it is still as it was here.
  const MacroState before = macro_ != nullptr ? MacroState::Of(*macro_) : MacroState{};
  const std::vector<SelectedRow> selection = SelectedRows();
  switch (model_.RunCommand(command, Selected(), selection)) {
    case MacroRecorderModel::Effect::kNone:
      return;
    case MacroRecorderModel::Effect::kAskForMacroSet:
      AskForMacroSet(context_);
      return;
    case MacroRecorderModel::Effect::kUndo:
    case MacroRecorderModel::Effect::kRedo:
      // `kUndo` and `kRedo` share this path; the command id tells which one is meant.
      StepHistory(command == kCommandUndo);
      return;
    case MacroRecorderModel::Effect::kRecord:
      // A recording started from the menu also undoes as one step, from this state.
      beforeRecording_ = before;
      StartRecording();
      return;
    case MacroRecorderModel::Effect::kEditDelay:
      // The edit ends through `OnListEditDone`.
      list_.EditSelectedItem();
      return;
    case MacroRecorderModel::Effect::kRowsChanged:
      Rebuild();
      WriteBack(before);
      return;
    case MacroRecorderModel::Effect::kEventsChanged:
      // Only a change of events updates the report of keys left held down.
      Rebuild();
      WriteBack(before);
      UpdateReport();
      return;
  }
}

void MacroRecorderPanel::OnListEditDone(int index) {
  // No delay edit is open, or there is no macro to write to.
  if (model_.editedEvent() < 0 || macro_ == nullptr) return;
  const MacroState before = MacroState::Of(*macro_);
  const MacroRecorderModel::DelayEdit edit = model_.FinishDelayEdit(list_.ItemText(index));
  if (edit.corrected) {
    const std::uint32_t data = list_.ItemData(index);
    // A corrected value replaces the row's text and keeps its item data.
    list_.DeleteItem(index);
    list_.InsertItem(index, DelayRowText(edit.value), data);
  }
  WriteBack(before);
}

void MacroRecorderPanel::StepHistory(bool undo) {
  if (macro_ == nullptr || model_.recording() || context_.histories == nullptr) return;
  MacroHistory& history = context_.histories->For(macro_);
  // When there is nothing to undo or redo, nothing is reloaded.
  if (!(undo ? history.Undo(*macro_) : history.Redo(*macro_))) return;
  model_.Load(macro_);
  Rebuild();
  UpdateReport();
}

bool MacroRecorderPanel::OnKeyBeforeDialog(UINT key, HWND) {
  // Neither a button press nor the dialog's OK or Cancel by keyboard: these keys belong to
  // the recording.
  return key == VK_ESCAPE || key == VK_RETURN || key == VK_SPACE;
}

}  // namespace zuno::option::win32
