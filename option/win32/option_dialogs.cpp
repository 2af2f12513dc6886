/*
 * Builds the small skinned dialogs of the option windows: a fixed question or notice, a name for a
 * new macro set, a timing value, and a media player choice. Each dialog hands its mask and face
 * bitmaps to SkinnedDialog and creates its bitmap buttons and edit in CreateControls from spec
 * strings. Clicks either end the dialog with IDOK or IDCANCEL, or run a method that checks the
 * input first. A refused input is kept as text, the face is invalidated, and OnPaintFace draws the
 * refusal.
 */
#include "option/win32/option_dialogs.h"

#include "option/macros/macro_names.h"
#include "option/win32/option_resources.h"
#include "skin/skin_resources.h"
#include "skin/win32/fonts.h"

namespace zuno::option::win32 {
namespace {

using skin::win32::BitmapButton;
using skin::win32::CreateBitmapButton;

// The bitmaps and button specs of one Question; a null cancel means the dialog gets only OK and
// close.
struct QuestionLook {
  int mask;
  int face;
  const char* ok;
  const char* cancel;  // none for the notice
  const char* close;
};

// Any question not listed falls through the default label to kHddWarning's look.
QuestionLook LookOf(Question question) {
  switch (question) {
    case Question::kDeleteMacroSet:
      return {skin::kBmpDialogMask, kBmpDeleteSetFace, "BUTTON_OK,50,160,55,28,", "BUTTON_CANCEL,114,160,100,28,",
              "BUTTON_EXIT,275,4,22,22,"};
    case Question::kDeleteMacro:
      return {skin::kBmpDialogMask, kBmpDeleteMacroFace, "BUTTON_OK,50,160,55,28,", "BUTTON_CANCEL,114,160,100,28,",
              "BUTTON_EXIT,275,4,22,22,"};
    // The notices have a single OK further to the right and no cancel.
    case Question::kMacroSetNeeded:
      return {skin::kBmpDialogMask, kBmpSetNeededFace, "BUTTON_OK,120,160,60,28,", nullptr, "BUTTON_EXIT,275,4,22,22,"};
    case Question::kLibraryUnreadable:
      return {skin::kBmpDialogMask, kBmpLibraryUnreadableFace, "BUTTON_OK,120,160,60,28,", nullptr,
              "BUTTON_EXIT,275,4,22,22,"};
    // This is the only case with its own mask, and its close button sits at 320 rather than 275 to
    // 277.
    case Question::kKeyboardWarning:
      return {kBmpKeyboardWarningMask, kBmpKeyboardWarningFace, "BUTTON_OK,95,162,55,28,",
              "BUTTON_CANCEL,159,162,100,28,", "BUTTON_EXIT,320,4,22,22,"};
    case Question::kDriverReset:
      return {skin::kBmpDialogMask, kBmpDriverResetFace, "BUTTON_OK,72,160,55,28,", "BUTTON_CANCEL,136,160,100,28,",
              "BUTTON_EXIT,277,4,22,22,"};
    case Question::kHddWarning:
    default:
      return {skin::kBmpDialogMask, kBmpHddWarningFace, "BUTTON_OK,72,162,55,28,", "BUTTON_CANCEL,136,162,100,28,",
              "BUTTON_EXIT,277,4,22,22,"};
  }
}

}  // namespace

// These wrappers give every dialog the same skin face sets for its OK, cancel and close buttons.
bool MakeOkButton(HWND dialog, BitmapButton& button, const char* spec) {
  return CreateBitmapButton(dialog, button, spec, skin::kOkFaces, false);
}
bool MakeCancelButton(HWND dialog, BitmapButton& button, const char* spec) {
  return CreateBitmapButton(dialog, button, spec, skin::kCancelFaces, false);
}
bool MakeCloseButton(HWND dialog, BitmapButton& button, const char* spec) {
  return CreateBitmapButton(dialog, button, spec, skin::kCloseFaces, false);
}

// LookOf runs twice because the base class is built before question_ exists; it is a plain switch,
// so both calls agree.
QuestionDialog::QuestionDialog(Question question)
    : SkinnedDialog(LookOf(question).mask, LookOf(question).face), question_(question) {}

bool QuestionDialog::CreateControls() {
  const QuestionLook look = LookOf(question_);
  if (!MakeOkButton(hwnd_, ok_, look.ok) || !MakeCloseButton(hwnd_, close_, look.close)) return false;
  // Only questions with a cancel spec create a cancel button.
  if (look.cancel && !MakeCancelButton(hwnd_, cancel_, look.cancel)) return false;
  EndOnClick(ok_.hwnd(), IDOK);
  // Close and cancel both end with IDCANCEL, so a caller needs to compare only against IDOK.
  EndOnClick(close_.hwnd(), IDCANCEL);
  EndOnClick(cancel_.hwnd(), IDCANCEL);
  return true;
}

MacroSetNameDialog::MacroSetNameDialog(const MacroLibrary& library)
    : SkinnedDialog(skin::kBmpDialogMask, kBmpCreateSetFace), library_(library) {}

namespace {

// The controls of a small question that asks for something typed: its edit (white on black,
// at most `limit` characters), YES, NO and the close button.
bool MakeAskControls(HWND dialog, skin::win32::BitmapEdit& edit, const char* editSpec, int limit,
                     skin::win32::BitmapButton& yes, skin::win32::BitmapButton& no,
                     skin::win32::BitmapButton& close) {
  skin::win32::EditOptions options;
  options.limit = limit;
  options.text = 0xFFFFFF;
  options.background = 0x000000;
  // The && chain stops at the first control that fails to be created, and CreateControls then
  // gives up.
  return skin::win32::CreateEdit(dialog, edit, editSpec, 0, options) &&
         CreateBitmapButton(dialog, yes, "BUTTON_OK,67,162,70,30,", skin::kYesFaces, false) &&
         CreateBitmapButton(dialog, no, "BUTTON_CANCEL,177,162,70,30,", skin::kNoFaces, false) &&
         MakeCloseButton(dialog, close, "BUTTON_EXIT,277,4,22,22,");
}

}  // namespace

bool MacroSetNameDialog::CreateControls() {
  // The edit holds at most 15 characters; whether the name is acceptable is decided by
  // CheckNewSetName.
  if (!MakeAskControls(hwnd_, edit_, "EDIT_MACRO_SET_NAME,55,99,195,20,", 15, yes_, no_, close_))
    return false;
  // YES goes through TakeName instead of ending the dialog, so a refused name keeps the dialog
  // open.
  OnClicked(yes_.hwnd(), [this] { TakeName(); });
  EndOnClick(no_.hwnd(), IDCANCEL);
  EndOnClick(close_.hwnd(), IDCANCEL);
  SetFocus(edit_.hwnd());
  return true;
}

// Enter runs the same check as YES; the method returns true only for Enter, the one key it
// handles.
bool MacroSetNameDialog::OnKeyBeforeDialog(UINT key, HWND) {
  if (key != VK_RETURN) return false;
  TakeName();
  return true;
}

void MacroSetNameDialog::TakeName() {
  // 64 bytes hold far more than the 15-character limit, plus the terminating NUL.
  char text[64] = {};
  GetWindowTextA(edit_.hwnd(), text, sizeof text);
  const SetNameVerdict verdict = CheckNewSetName(library_, text);
  // The refusal is stored and the face invalidated so that OnPaintFace draws it, while the dialog
  // stays open.
  if (!verdict.refusal.empty()) {
    refusal_ = verdict.refusal;
    InvalidateRect(hwnd_, nullptr, FALSE);
    return;
  }
  // An empty name with no refusal is ignored: the dialog neither ends nor shows anything.
  if (verdict.name.empty()) return;
  name_ = verdict.name;
  End(IDOK);
}

void MacroSetNameDialog::OnPaintFace(HDC dc) {
  // Nothing is drawn here until a name has been refused.
  if (refusal_.empty()) return;
  const winui::Font font = skin::win32::MakeFont("Arial", 13, 0, FW_NORMAL);
  winui::Selection selection(dc, font.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0x3C9CFF);
  RECT line = {20, 126, 283, 146};
  DrawTextA(dc, refusal_.c_str(), -1, &line, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}

TimingValueDialog::TimingValueDialog(std::string question, int initial,
                                     std::function<std::string(int)> check)
    : SkinnedDialog(skin::kBmpDialogMask, kBmpTimingValueFace),
      question_(std::move(question)),
      value_(initial),
      check_(std::move(check)) {}

bool TimingValueDialog::CreateControls() {
  // Six characters matches the six digits that TakeValue accepts.
  if (!MakeAskControls(hwnd_, edit_, "EDIT_TIMING_VALUE,105,99,95,20,", 6, yes_, no_, close_))
    return false;
  // If Enter is still down as the dialog opens, it is the key that chose the command, and its
  // release must not count as an answer.
  staleEnter_ = (GetKeyState(VK_RETURN) & 0x8000) != 0;
  SetWindowTextA(edit_.hwnd(), std::to_string(value_).c_str());
  // The whole initial value is selected, so typing replaces it.
  SendMessageA(edit_.hwnd(), EM_SETSEL, 0, -1);
  OnClicked(yes_.hwnd(), [this] { TakeValue(); });
  EndOnClick(no_.hwnd(), IDCANCEL);
  EndOnClick(close_.hwnd(), IDCANCEL);
  SetFocus(edit_.hwnd());
  return true;
}

bool TimingValueDialog::OnKeyBeforeDialog(UINT key, HWND) {
  if (key != VK_RETURN) return false;
  // Once Enter is pressed inside the dialog, there is no stale release left to skip.
  staleEnter_ = false;
  TakeValue();
  return true;
}

// The edit reports Enter when the key comes up. The Enter that chose the menu command that
// opened this dialog comes up here, and is not an answer.
void TimingValueDialog::OnEditEnter() {
  if (staleEnter_) {
    staleEnter_ = false;
    return;
  }
  TakeValue();
}

void TimingValueDialog::TakeValue() {
  // 16 bytes hold the six-character limit with room to spare.
  char text[16] = {};
  GetWindowTextA(edit_.hwnd(), text, sizeof text);
  const std::string typed = text;
  // Only one to six decimal digits count as a number, so std::stoi can neither fail nor overflow:
  // "007" is taken as 7, while "-5" or "1.5" are refused.
  const bool number = !typed.empty() && typed.size() <= 6 &&
                      typed.find_first_not_of("0123456789") == std::string::npos;
  // For a number, check_ (when set) may refuse it with its own text; an empty answer accepts it.
  refusal_ = number ? (check_ ? check_(std::stoi(typed)) : "") : "A whole number, please.";
  if (refusal_.empty()) {
    value_ = std::stoi(typed);
    End(IDOK);
    return;
  }
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void TimingValueDialog::OnPaintFace(HDC dc) {
  const winui::Font font = skin::win32::MakeFont("Arial", 14, 0, FW_NORMAL);
  winui::Selection selection(dc, font.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0xC8C8C8);
  RECT line = {20, 66, 283, 90};
  // DT_NOPREFIX keeps an & in the question from being drawn as an underline.
  DrawTextA(dc, question_.c_str(), -1, &line, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // The question is always drawn; the refusal below it may wrap over several lines.
  if (refusal_.empty()) return;
  const winui::Font small = skin::win32::MakeFont("Arial", 13, 0, FW_NORMAL);
  winui::Selection smaller(dc, small.Get());
  SetTextColor(dc, 0x3C9CFF);
  RECT why = {12, 122, 291, 158};
  DrawTextA(dc, refusal_.c_str(), -1, &why, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
}

MediaPlayerDialog::MediaPlayerDialog(int player)
    : SkinnedDialog(kBmpPlayerMask, kBmpPlayerFace), player_(ShownMediaPlayer(player)) {}

bool MediaPlayerDialog::CreateControls() {
  if (!CreateBitmapButton(hwnd_, ok_, "BUTTON_OK,18,162,70,30,", skin::kOkFaces, false) ||
      !CreateBitmapButton(hwnd_, cancel_, "BUTTON_CANCEL,82,162,70,30,", skin::kCancelFaces,
                          false) ||
      !MakeCloseButton(hwnd_, close_, "BUTTON_EXIT,276,4,22,22,") ||
      !CreateBitmapButton(hwnd_, choice_, "BUTTON_PLAY,33,76,160,20,", kPlayerFaces, false))
    return false;
  EndOnClick(ok_.hwnd(), IDOK);
  EndOnClick(cancel_.hwnd(), IDCANCEL);
  EndOnClick(close_.hwnd(), IDCANCEL);
  OnClicked(choice_.hwnd(), [this] { OpenMenu(); });
  ShowChoice();
  return true;
}

void MediaPlayerDialog::ShowChoice() {
  // The button's caption names the chosen player, and RedrawNow repaints it at once.
  choice_.SetCaption(MediaPlayerName(player_));
  choice_.RedrawNow();
}

void MediaPlayerDialog::OpenMenu() {
  static constexpr int kWidth[] = {140};
  const winui::Font font = skin::win32::MakeFont(skin::win32::kSkinFace, 15, 0, FW_NORMAL);
  // A choice from this menu comes back as a command, which OnCommand handles.
  skin::win32::ShowMenuUnder(hwnd_, choice_, MediaPlayerMenu(), font.Get(), kWidth, {1, -1});
}

void MediaPlayerDialog::OnCommand(int id, int code, HWND control) {
  const int player = MediaPlayerOfCommand(static_cast<unsigned>(id));
  // A menu command arrives with code 0 and no control window, while a button click carries its
  // control, so clicks pass on to SkinnedDialog.
  if (!control && code == 0 && player >= 0) {
    player_ = player;
    ShowChoice();
    return;
  }
  SkinnedDialog::OnCommand(id, code, control);
}

}  // namespace zuno::option::win32
