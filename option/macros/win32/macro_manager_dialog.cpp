/*
 * Runs the macro manager window: a list of the chosen set's macro names beside two editor panels
 * placed at the same spot, only one of them shown at a time by the switch button.
 * `MacroManagerModel` holds which set and macro are chosen. Every change of choice goes through
 * `SelectSet` or the list's selection change and ends in `LoadEditors`, which reloads both panels
 * from the library. The panels reach back through the shared `MacroEditorContext`: the library,
 * the histories, the manager window, and a callback that locks or unlocks the manager's controls.
 * A test play runs on `TestPlayer` with the manager locked; its end arrives as a private message
 * that unlocks the controls and hands the report to both panels.
 */
#include "option/macros/win32/macro_manager_dialog.h"

#include <optional>
#include <string>
#include <vector>

#include "option/win32/option_dialogs.h"
#include "option/win32/option_resources.h"
#include "skin/skin_colours.h"
#include "skin/win32/fonts.h"
#include "skin/win32/skin_menu.h"

namespace zuno::option::win32 {
namespace {

// Given as left, top, left + width, top + height: 189 by 302 pixels at (19, 98).
constexpr RECT kNamesRect = {19, 98, 19 + 189, 98 + 302};
// Both panels are only moved here, never resized, so each keeps the size its own dialog gave it.
constexpr POINT kPanelOrigin = {215, 49};
// Id of the one-shot timer that `OnInitDialog` arms to ask for a first set.
constexpr UINT_PTR kAskForSetTimer = 2000;
// The same number as the recorder panel's `kEventListId`; the two lists have different parents.
constexpr int kNamesListId = 4096;
// The test player's note that a play ended.
constexpr UINT kTestPlayDone = WM_APP + 0x140;

}  // namespace

// `recorder_` and `timeline_` receive references to `context_` and `scrollSkin_.skin`; both
// members are declared before the panels, so they are already constructed when the references are
// taken.
MacroManagerDialog::MacroManagerDialog(MacroLibrary& library, const KeyRecord& editingKey,
                                       int preferredSet, bool newMacro)
    : SkinnedDialog(kBmpManagerMask, kBmpManagerFace),
      library_(library),
      model_(library, editingKey),
      preferredSet_(preferredSet),
      newMacro_(newMacro),
      recorder_(context_),
      timeline_(context_, scrollSkin_.skin) {
  context_.library = &library_;
  context_.histories = &histories_;
  // Lets a panel lock the manager's controls while it records, and unlock them afterwards.
  context_.enableManager = [this](bool enable) { EnableManagerControls(enable); };
}

bool MacroManagerDialog::CreateControls() {
  // Set before the panels are created, so any question a panel raises later is owned by the
  // manager window.
  context_.manager = hwnd_;
  // The scroll bars' pictures live as long as the manager: the timeline grid's bars use them.
  skin::win32::LoadScrollSkin(scrollSkin_);
  using skin::win32::CreateBitmapButton;
  // If any one control fails to be created, the whole dialog fails.
  if (!MakeOkButton(hwnd_, ok_, "BUTTON_OK,534,430,56,26,") ||
      !MakeCancelButton(hwnd_, cancel_, "BUTTON_Cancel,600,430,100,26,") ||
      !MakeCloseButton(hwnd_, close_, "BUTTON_Exit,686,4,22,22,") ||
      !CreateBitmapButton(hwnd_, selector_, "BUTTON_combox_macro_select,16,75,196,23,",
                          kSelectorFaces, false) ||
      !CreateBitmapButton(hwnd_, new_, "BUTTON_New,15,430,71,26,", kNewFaces, false) ||
      !CreateBitmapButton(hwnd_, delete_, "BUTTON_Delete,89,431,96,26,", kDeleteFaces, false) ||
      !CreateBitmapButton(hwnd_, switch_, "BUTTON_Switch_editor,219,430,45,26,", kSwitchFaces,
                          true) ||
      // The label leaves room for the test play on its right.
      !skin::win32::CreateLabel(hwnd_, label_, "BUTTON_LABLE,265,434,150,20,") ||
      !CreateBitmapButton(hwnd_, test_, "BUTTON_Test_play,418,430,90,26,", kTestPlayFaces, false) ||
      !names_.Create(kNamesRect, hwnd_, kNamesListId) || !recorder_.CreateModeless(hwnd_) ||
      !timeline_.CreateModeless(hwnd_))
    return false;
  names_.SetColours(skin::kBlack, skin::kAccentColour);
  names_.SetTextColours(skin::kWhite, skin::kWhite);
  label_.SetText(MacroManagerModel::EditorSwitchText(true), true);
  label_.SetCompact(true);
  label_.SetBackgroundColour(skin::kFaceColour);  // the button bar's
  // Checked means the basic editor is shown, which matches the panel shown and the one hidden just
  // below.
  switch_.SetCheck(true);
  for (HWND panel : {recorder_.hwnd(), timeline_.hwnd()})
    SetWindowPos(panel, nullptr, kPanelOrigin.x, kPanelOrigin.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(recorder_.hwnd(), SW_SHOW);
  ShowWindow(timeline_.hwnd(), SW_HIDE);
  // OK goes through `OnOk`, so the timeline's bars are committed before the dialog ends; Cancel
  // and close end at once.
  OnClicked(ok_.hwnd(), [this] { OnOk(); });
  EndOnClick(cancel_.hwnd(), IDCANCEL);
  EndOnClick(close_.hwnd(), IDCANCEL);
  OnClicked(selector_.hwnd(), [this] { OpenSetMenu(); });
  OnClicked(new_.hwnd(), [this] { NewMacro(); });
  OnClicked(delete_.hwnd(), [this] { DeleteMacro(); });
  OnClicked(switch_.hwnd(), [this] { SwitchEditor(); });
  OnClicked(test_.hwnd(), [this] { TestPlayClicked(); });
  return true;
}

bool MacroManagerDialog::OnInitDialog() {
  if (!SkinnedDialog::OnInitDialog()) return false;
  SetWindowTextA(hwnd_, kMacroManagerTitle);
  // A user without sets is asked for one at once.
  if (model_.Open(preferredSet_, newMacro_)) SetTimer(hwnd_, kAskForSetTimer, 100, nullptr);
  // Runs in every case, filling the list and both editors from whatever set the model chose.
  SelectSet(model_.set());
  return true;
}

void MacroManagerDialog::OnTimer(UINT_PTR id) {
  if (id != kAskForSetTimer) return;
  // The timer is killed before `AddSet`, because the name dialog's modal loop would otherwise
  // deliver the timer again.
  KillTimer(hwnd_, id);
  AddSet();
}

void MacroManagerDialog::OnDestroy() {
  // The player is stopped and finished before the window goes away.
  KillTimer(hwnd_, kAskForSetTimer);
  player_.Stop();
  player_.Finish();
  SkinnedDialog::OnDestroy();
  // The scroll pictures are released only after the base `OnDestroy`, since the timeline grid's
  // bars draw with them.
  for (auto& bitmap : scrollSkin_.bitmaps) bitmap.Reset();
  scrollSkin_.skin = {};
}

void MacroManagerDialog::EnableManagerControls(bool enable) {
  // Includes the names list, so the chosen macro cannot change during a recording or a play; the
  // panels themselves are not in this list.
  for (HWND control : {ok_.hwnd(), cancel_.hwnd(), close_.hwnd(), selector_.hwnd(), new_.hwnd(),
                       delete_.hwnd(), switch_.hwnd(), test_.hwnd(), names_.hwnd()})
    EnableWindow(control, enable ? TRUE : FALSE);
}

void MacroManagerDialog::SelectSet(int set) {
  // The model is moved to the new set first; the caption, the names and the chosen macro all come
  // from it.
  model_.ChooseSet(set);
  names_.Clear();
  caption_ = model_.SetCaption();
  selector_.SetCaption(caption_);
  InvalidateRect(selector_.hwnd(), nullptr, FALSE);
  for (const std::string& name : model_.MacroNames()) names_.AddItem(name, 0);
  SelectChosenMacro();
  LoadEditors();
}

void MacroManagerDialog::SelectChosenMacro() {
  // When the model has no macro, the list's selection is left as it is.
  if (model_.macro() >= 0) names_.Select(model_.macro());
}

void MacroManagerDialog::LoadEditors() {
  // Both panels load the same indices, the hidden one included.
  recorder_.LoadMacro(model_.set(), model_.macro());
  timeline_.LoadMacro(model_.set(), model_.macro());
}

void MacroManagerDialog::OpenSetMenu() {
  // One column, 176 pixels wide.
  static constexpr int kWidth[] = {176};
  const winui::Font font = skin::win32::MakeFont("Arial", 15, 0, FW_NORMAL);
  skin::win32::ShowMenuUnder(hwnd_, selector_, model_.SetMenu(), font.Get(), kWidth);
}

void MacroManagerDialog::OnCommand(int id, int code, HWND control) {
  // A selection change made during an in-place edit is ignored, so the row being typed is never
  // taken as a chosen macro.
  if (control == names_.hwnd() && code == LBN_SELCHANGE) {
    if (names_.editing()) return;
    model_.ChooseMacro(names_.Selection());
    LoadEditors();
    return;
  }
  // Other control notifications go to the base class; what remains, with no control and code 0,
  // are the set menu's commands and keyboard OK or Cancel.
  if (control != nullptr || code != 0) {
    SkinnedDialog::OnCommand(id, code, control);
    return;
  }
  if (id == IDOK || id == IDCANCEL) {
    // Enter, Escape and a close of the window; none while the keyboard is being captured.
    if (!Capturing()) SkinnedDialog::OnCommand(id, code, control);
    return;
  }
  // `SetOfCommand` gives -1 for an id that names no set, and such a command is dropped.
  const auto command = static_cast<unsigned>(id);
  if (command == kCommandAddSet)
    AddSet();
  else if (command == kCommandDeleteSet)
    DeleteSet();
  else if (const int set = MacroManagerModel::SetOfCommand(command); set >= 0)
    SelectSet(set);
}

void MacroManagerDialog::AddSet() {
  MacroSetNameDialog dialog(library_);
  // A cancelled dialog, or a name the model refuses, leaves everything as it was.
  if (dialog.RunModal(hwnd_) != IDOK || !model_.AddSet(dialog.name())) return;
  SelectSet(model_.set());
}

void MacroManagerDialog::DeleteSet() {
  const MacroSet* set = model_.chosenSet();
  if (set == nullptr) return;
  QuestionDialog question(Question::kDeleteMacroSet);
  if (question.RunModal(hwnd_) != IDOK) return;
  // The histories are told while `set` still points at the set, before the model deletes it.
  histories_.ForgetSet(*set);
  model_.DeleteChosenSet();
  SelectSet(model_.set());
}

void MacroManagerDialog::NewMacro() {
  // The model decides from the row count and from whether an edit is open; when a name is typed,
  // its end comes back through `OnListEditDone`.
  switch (model_.NewMacro(names_.Count(), names_.editing())) {
    case MacroManagerModel::NewMacroStep::kNone:
      return;
    case MacroManagerModel::NewMacroStep::kAskForMacroSet:
      AskForMacroSet(context_);
      return;
    case MacroManagerModel::NewMacroStep::kTypeName:
      names_.AppendAndEditItem();
      return;
  }
}

void MacroManagerDialog::OnListEditDone(int index) {
  // All the current names are handed to the model, the edited row included, before that row is
  // checked.
  std::vector<std::string> items;
  for (int i = 0; i < names_.Count(); ++i) items.push_back(names_.ItemText(i));
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  const std::optional<std::string> taken = model_.TakeNewMacro(items, index);
  // The edited row is always removed; if the model takes the name, the row is put back with the
  // model's text, which can differ from what was typed.
  names_.DeleteItem(index);
  if (taken) {
    names_.InsertItem(index, *taken, 0);
    SelectChosenMacro();
    LoadEditors();
    return;
  }
  LoadEditors();
  SelectChosenMacro();
}

void MacroManagerDialog::DeleteMacro() {
  const int item = names_.Selection();
  if (item < 0 || names_.editing()) return;
  QuestionDialog question(Question::kDeleteMacro);
  if (question.RunModal(hwnd_) != IDOK) return;
  // The history is forgotten while `item` still finds that macro in the library; the row and the
  // model's macro are then removed in the same order.
  histories_.Forget(library_.FindMacro(model_.set(), item));
  names_.DeleteItem(item);
  model_.DeleteMacro(item);
  SelectChosenMacro();
  LoadEditors();
}

void MacroManagerDialog::SwitchEditor() {
  // By the time of the click the check has already flipped; leaving the timeline commits its bars
  // first, so the recorder reloads a library that includes them.
  if (switch_.checked()) {
    timeline_.CommitBars();
    ShowWindow(timeline_.hwnd(), SW_HIDE);
    ShowWindow(recorder_.hwnd(), SW_SHOW);
  } else {
    ShowWindow(recorder_.hwnd(), SW_HIDE);
    ShowWindow(timeline_.hwnd(), SW_SHOW);
  }
  label_.SetText(MacroManagerModel::EditorSwitchText(switch_.checked()), true);
  LoadEditors();
}

void MacroManagerDialog::TestPlayClicked() {
  if (player_.running()) {
    // A click during a play only stops the player; the controls are restored by `TestPlayEnded`
    // when the play's end arrives.
    player_.Stop();
    return;
  }
  if (Capturing()) return;
  const std::vector<KeyEvent> events =
      switch_.checked() ? recorder_.PlayedEvents() : timeline_.PlayedEvents();
  // An empty macro, or a player that fails to start, leaves every control enabled.
  if (events.empty()) return;
  if (!player_.Start(hwnd_, kTestPlayDone, events)) return;
  EnableManagerControls(false);
  EnableWindow(test_.hwnd(), TRUE);  // now the play's Stop
  // The panels are not among the manager controls, so they are disabled here on their own.
  EnableWindow(recorder_.hwnd(), FALSE);
  EnableWindow(timeline_.hwnd(), FALSE);
  test_.LoadBitmaps(kStopPlayFaces);
  InvalidateRect(test_.hwnd(), nullptr, FALSE);
}

void MacroManagerDialog::TestPlayEnded() {
  // The report is kept here and passed to both panels, so the hidden editor also has it after a
  // switch.
  lastTestPlay_ = player_.Finish();
  test_.LoadBitmaps(kTestPlayFaces);
  InvalidateRect(test_.hwnd(), nullptr, FALSE);
  EnableWindow(recorder_.hwnd(), TRUE);
  EnableWindow(timeline_.hwnd(), TRUE);
  EnableManagerControls(true);
  recorder_.ShowTestPlay(*lastTestPlay_);
  timeline_.ShowTestPlay(*lastTestPlay_);
  // The count goes up last, after the report has been stored and shown.
  ++testPlays_;
}

LRESULT MacroManagerDialog::OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Only the test player's end message is handled here.
  if (message != kTestPlayDone) return SkinnedDialog::OnPrivateMessage(message, wParam, lParam);
  TestPlayEnded();
  return 0;
}

void MacroManagerDialog::OnOk() {
  // Only when the timeline is shown; the recorder writes each change straight away.
  if (!switch_.checked()) timeline_.CommitBars();
  End(IDOK);
}

bool MacroManagerDialog::OnKeyBeforeDialog(UINT key, HWND target) {
  // Ctrl is held when the high bit of its key state is set.
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  // Ctrl+Z and Ctrl+Y are left alone during capture and inside the names list's in-place edit.
  if (!control || (key != 'Z' && key != 'Y') || Capturing() || target == names_.editWindow())
    return false;
  char className[16] = {};
  GetClassNameA(target, className, sizeof className);
  // The class name is compared without regard to case, in a 16-character buffer.
  if (lstrcmpiA(className, "Edit") == 0) return false;  // an edit's own undo
  const bool undo = key == 'Z';
  if (switch_.checked())
    undo ? recorder_.Undo() : recorder_.Redo();
  else
    undo ? timeline_.Undo() : timeline_.Redo();
  // The key is consumed after it has gone to the shown editor's undo or redo.
  return true;
}

}  // namespace zuno::option::win32
