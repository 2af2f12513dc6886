/*
 * Runs the shortcut dialog. The capture hook starts once the window exists and sends each key to
 * OnHookKey, which names it in the edit. The check boxes edit choices_, and RefreshChoices mirrors
 * choices_ back onto them. The caller reads keyCode() and choices() after the dialog ends with
 * IDOK; the hook is stopped in OnDestroy.
 */
#include "option/keys/win32/shortcut_dialog.h"

#include "core/key_names.h"
#include "option/keys/win32/key_capture_hook.h"
#include "option/win32/option_dialogs.h"
#include "option/win32/option_resources.h"
#include "skin/skin_resources.h"

namespace zuno::option::win32 {
namespace {

// These follow the same order as boxes_ and as the box numbers given to ShortcutChoice.
constexpr const char* kBoxSpecs[5] = {"None,20,102,20,20,", "Ctrl,81,102,20,20,",
                                      "Shift,134,102,20,20,", "Alt,184,102,20,20,",
                                      "Win,230,102,20,20,"};

}  // namespace

ShortcutDialog::ShortcutDialog(std::uint8_t keyCode, const ShortcutModifiers& choices,
                               KeyboardLayout& layout)
    : SkinnedDialog(kBmpShortcutMask, kBmpShortcutFace),
      keyCode_(keyCode),
      choices_(choices),
      layout_(layout) {}

bool ShortcutDialog::CreateControls() {
  skin::win32::EditOptions name;
  // The key name box is for display only: disabled, centred, white text on near-black.
  name.text = 0xFFFFFF;
  name.background = RGB(0x0B, 0x0B, 0x0B);
  name.centred = true;
  name.disabled = true;
  if (!skin::win32::CreateEdit(hwnd_, keyName_, "EDIT_MACRO_SET_NAME,287,100,38,18,", 4010, name) ||
      !MakeOkButton(hwnd_, ok_, "BUTTON_OK,14,162,60,30,") ||
      !MakeCancelButton(hwnd_, cancel_, "BUTTON_CANCEL,78,162,100,30,") ||
      !MakeCloseButton(hwnd_, close_, "BUTTON_EXIT,391,4,22,22,"))
    return false;
  EndOnClick(ok_.hwnd(), IDOK);
  EndOnClick(cancel_.hwnd(), IDCANCEL);
  // The close button counts as Cancel.
  EndOnClick(close_.hwnd(), IDCANCEL);
  for (int box = 0; box < kShortcutBoxes; ++box) {
    if (!skin::win32::CreateBitmapButton(hwnd_, boxes_[box], kBoxSpecs[box], skin::kCheckFaces,
                                         true))
      return false;
    OnClicked(boxes_[box].hwnd(), [this, box] { Toggle(box); });
  }
  return true;
}

bool ShortcutDialog::OnInitDialog() {
  if (!SkinnedDialog::OnInitDialog()) return false;
  SetWindowTextA(hwnd_, kShortcutDialogTitle);
  capture_.Start(hwnd_);
  ShowKeyName();
  RefreshChoices();
  return true;
}

void ShortcutDialog::OnDestroy() {
  // The hook is removed before the window goes, so no key is posted to a window being destroyed.
  capture_.Stop();
  SkinnedDialog::OnDestroy();
}

void ShortcutDialog::Toggle(int box) {
  // Reads the box's check as the user left it into the matching choice, then lets RefreshChoices
  // apply the enabling rules.
  ShortcutChoice(choices_, box) = boxes_[box].checked();
  RefreshChoices();
}

void ShortcutDialog::RefreshChoices() {
  for (int box = 0; box < kShortcutBoxes; ++box) {
    // A disabled box keeps the check it shows.
    if (ShortcutBoxEnabled(choices_, box)) boxes_[box].SetCheck(ShortcutChoice(choices_, box));
    EnableWindow(boxes_[box].hwnd(), ShortcutBoxEnabled(choices_, box));
  }
  for (auto& box : boxes_) InvalidateRect(box.hwnd(), nullptr, FALSE);
}

void ShortcutDialog::OnHookKey(UINT virtualKey, bool) {
  // Presses and releases alike: the last key touched wins, a modifier too.
  const std::uint8_t code = VirtualKeyToKeyCode(virtualKey, layout_);
  // A key with no key code in the current layout leaves the last key shown.
  if (code == 0) return;
  keyCode_ = code;
  ShowKeyName();
}

void ShortcutDialog::ShowKeyName() {
  SetWindowTextA(keyName_.hwnd(), KeyCodeName(keyCode_, layout_).c_str());
}

}  // namespace zuno::option::win32
