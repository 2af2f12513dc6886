/*
 * Runs the LCD date and time format dialog and the POP3 account dialog. A static FormatLook per
 * format holds the bitmaps, button specs and radio specs, so one dialog class builds four radios
 * for dates or two for times. The format dialog keeps the chosen index in value_ and ends with
 * IDOK or IDCANCEL; its caller reads the value after IDOK. Pop3Dialog edits its own copy of the
 * LCD options: it fills its edits from Pop3FieldsOf, and on OK writes them back through
 * TakePop3Fields before ending.
 */
#include "option/settings/win32/lcd_dialogs.h"

#include <string>

#include "option/settings/lcd_settings.h"
#include "option/win32/option_dialogs.h"
#include "option/win32/option_resources.h"
#include "skin/skin_resources.h"
#include "winui/window.h"

namespace zuno::option::win32 {
namespace {

// Everything that differs between the date and time dialogs. radios holds up to four specs, and
// only the first formats entries are used.
struct FormatLook {
  int mask;
  int face;
  const char* ok;
  const char* cancel;
  const char* close;
  int formats;
  const char* radios[4];
};

// Any format other than kDate gets the time look. Both looks are built once, on the first call.
const FormatLook& LookOf(LcdFormat format) {
  static const FormatLook date{kBmpDateMask,
                               kBmpDateFace,
                               "BUTTON_OK,121,127,60,30,",
                               "BUTTON_CANCEL,185,127,100,30,",
                               "BUTTON_EXIT,372,4,22,22,",
                               4,
                               {"YYYYMMDD,38,60,20,20,", "YY/MM/DD,116,60,20,20,",
                                "DD/MM/YY,202,60,20,20,", "DDMMYYYY,288,60,20,20,"}};
  static const FormatLook time{kBmpTimeMask,
                               kBmpTimeFace,
                               "BUTTON_OK,72,163,60,30,",
                               "BUTTON_CANCEL,137,163,100,30,",
                               "BUTTON_EXIT,278,4,22,22,",
                               2,
                               {"HH:MM,57,80,20,20,", "HH:MM:AM,132,80,20,20,", nullptr, nullptr}};
  return format == LcdFormat::kDate ? date : time;
}

// The edits show the account white on black.
skin::win32::EditOptions AccountEdit(int limit) {
  skin::win32::EditOptions options;
  options.limit = limit;
  options.text = 0xFFFFFF;
  options.background = 0x000000;
  return options;
}

// The POP3 edits all carry the same identifier.
constexpr int kPop3EditId = 4010;
// The password field holds 99 characters and its terminator.
constexpr int kPasswordLimit = sizeof(LcdOptions{}.pop3Password) - 1;

}  // namespace

// LookOf is called before the members exist because the base class needs the mask and face
// bitmaps.
LcdFormatDialog::LcdFormatDialog(LcdFormat format, int value)
    : SkinnedDialog(LookOf(format).mask, LookOf(format).face), format_(format), value_(value) {}

bool LcdFormatDialog::CreateControls() {
  const FormatLook& look = LookOf(format_);
  if (!MakeOkButton(hwnd_, ok_, look.ok) || !MakeCancelButton(hwnd_, cancel_, look.cancel) ||
      !MakeCloseButton(hwnd_, close_, look.close))
    return false;
  EndOnClick(ok_.hwnd(), IDOK);
  EndOnClick(cancel_.hwnd(), IDCANCEL);
  EndOnClick(close_.hwnd(), IDCANCEL);
  // Creates only as many radios as the look has formats; each starts checked when its index equals
  // the current value.
  for (int v = 0; v < look.formats; ++v) {
    if (!skin::win32::CreateBitmapButton(hwnd_, radios_[v], look.radios[v], skin::kRadioFaces,
                                         false))
      return false;
    radios_[v].SetCheck(v == value_);
    OnClicked(radios_[v].hwnd(), [this, v] { Choose(v); });
  }
  return true;
}

// Unchecks every other radio, so the bitmap buttons act as a single radio group.
void LcdFormatDialog::Choose(int value) {
  value_ = value;
  for (int v = 0; v < LookOf(format_).formats; ++v) radios_[v].SetCheck(v == value);
}

Pop3Dialog::Pop3Dialog(const LcdOptions& options)
    : SkinnedDialog(kBmpPop3Mask, kBmpPop3Face), options_(options) {}

bool Pop3Dialog::CreateControls() {
  // The port and check-interval edits share a four-digit, digits-only setup; the password edit
  // hides its text.
  skin::win32::EditOptions digits = AccountEdit(4);
  digits.digitsOnly = true;
  skin::win32::EditOptions password = AccountEdit(kPasswordLimit);
  password.password = true;
  using skin::win32::CreateEdit;
  if (!CreateEdit(hwnd_, server_, "Email Server,164,80,200,15,", kPop3EditId, AccountEdit(60)) ||
      !CreateEdit(hwnd_, port_, "Port Numer,164,101,200,15,", kPop3EditId, digits) ||
      !CreateEdit(hwnd_, user_, "User Name,164,154,200,15,", kPop3EditId, AccountEdit(50)) ||
      !CreateEdit(hwnd_, password_, "Password,164,175,200,15,", kPop3EditId, password) ||
      !CreateEdit(hwnd_, interval_, "Check Interval, 164,204,65,15,", kPop3EditId, digits) ||
      !MakeOkButton(hwnd_, ok_, "BUTTON_OK,119,258,60,30,") ||
      !MakeCancelButton(hwnd_, cancel_, "BUTTON_CANCEL,184,258,100,30,") ||
      !MakeCloseButton(hwnd_, close_, "BUTTON_EXIT,371,5,22,22,"))
    return false;
  OnClicked(ok_.hwnd(), [this] { Take(); });
  EndOnClick(cancel_.hwnd(), IDCANCEL);
  EndOnClick(close_.hwnd(), IDCANCEL);

  // Fields come from the dialog's own copy, so the caller's options change only if it copies
  // options() back after IDOK.
  const Pop3Fields fields = Pop3FieldsOf(options_);
  SetWindowTextA(server_.hwnd(), fields.server.c_str());
  SetWindowTextA(port_.hwnd(), fields.port.c_str());
  SetWindowTextA(user_.hwnd(), fields.user.c_str());
  SetWindowTextA(password_.hwnd(), fields.password.c_str());
  SetWindowTextA(interval_.hwnd(), fields.interval.c_str());
  // Typing starts in the server field.
  SetFocus(server_.hwnd());
  return true;
}

void Pop3Dialog::Take() {
  // The five edit texts go back in the same order Pop3FieldsOf gave them, and TakePop3Fields
  // converts them into the copy.
  TakePop3Fields(options_, {winui::WindowText(server_.hwnd()), winui::WindowText(port_.hwnd()),
                            winui::WindowText(user_.hwnd()), winui::WindowText(password_.hwnd()),
                            winui::WindowText(interval_.hwnd())});
  End(IDOK);
}

}  // namespace zuno::option::win32
