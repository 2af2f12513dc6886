/*
 * Implements a skinned edit control. CreateEdit turns the options into edit styles, creates the
 * window, and then applies the colours, numeric mode, font, text limit and disabled state, in that
 * order. Colour requests reflected from the parent are answered with the stored colours and a
 * brush held by the object. In numeric mode, each change notification runs the text through
 * FilterNumericText. Enter and focus loss reach the parent as posted messages.
 */
#include "skin/win32/bitmap_edit.h"

#include <string>

#include "skin/control_messages.h"
#include "skin/control_spec.h"
#include "skin/spin_box_model.h"
#include "skin/win32/fonts.h"

namespace zuno::skin::win32 {

BitmapEdit::BitmapEdit() : font_(MakeFont(kSkinFace, 14, 0, FW_NORMAL)) {}

UINT BitmapEdit::KillFocusMessage() {
  // The function-local static registers the name once per process, and every later call returns
  // that same id.
  static const UINT message = RegisterWindowMessageA(kBitmapEditKillFocusMessage);
  return message;
}

bool BitmapEdit::Create(DWORD style, const RECT& rect, HWND parent, int id) {
  return CreateControl("EDIT", style | WS_CHILD, 0, parent, rect, id);
}

void BitmapEdit::SetColours(COLORREF text, COLORREF background) {
  text_ = text;
  background_ = background;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void BitmapEdit::ApplyFont() {
  if (hwnd_) SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), TRUE);
}

HBRUSH BitmapEdit::OnReflectedColour(HDC dc) {
  // The brush lives in brush_ so the returned handle outlives this call; each request replaces it
  // with one of the current background colour.
  brush_.Reset(CreateSolidBrush(background_));
  SetTextColor(dc, text_);
  SetBkColor(dc, background_);
  return brush_.Get();
}

bool BitmapEdit::OnReflectedCommand(int code) {
  if (code != EN_CHANGE || !numeric_) return false;
  if (std::optional<std::string> kept = FilterNumericText(winui::WindowText(hwnd_))) {
    SetWindowTextA(hwnd_, kept->c_str());
    // Start and end both equal the length, so the caret sits after the last character with nothing
    // selected; for example, kept text "12.5" puts it at 4.
    SendMessageA(hwnd_, EM_SETSEL, kept->size(), kept->size());
  }
  RedrawNow();
  // The parent still hears about the change.
  return false;
}

bool BitmapEdit::OnKeyBeforeDialog(UINT key, HWND target) {
  return target == hwnd_ && numeric_ && !IsNumericEditKey(key);
}

UINT BitmapEdit::OnGetDialogCode(const MSG* message) {
  const UINT code = static_cast<UINT>(Default());
  // Enter belongs to the edit, not to the dialog's default button.
  if (message && message->message == WM_KEYDOWN && message->wParam == VK_RETURN)
    return code | DLGC_WANTMESSAGE;
  return code;
}

void BitmapEdit::OnKeyUp(UINT key) {
  Default();
  // This is posted after Default has handled the key-up, so the edit has finished with the key
  // before the parent reacts.
  if (key == VK_RETURN) PostMessageA(GetParent(hwnd_), UM_EDIT_ENTER, 13, 0);
}

void BitmapEdit::OnKillFocus(HWND) {
  Default();
  // Posting lets the parent act after the focus change has completed, not in the middle of it.
  PostMessageA(GetParent(hwnd_), KillFocusMessage(), 0, 0);
}

void BitmapEdit::OnScroll(bool vertical, int, int, HWND) {
  Default();
  // The skin's background goes under the scrolled text too.
  if (vertical) InvalidateRect(hwnd_, nullptr, TRUE);
}

bool CreateEdit(HWND parent, BitmapEdit& edit, std::string_view spec, int id,
                const EditOptions& options) {
  DWORD style = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
  if (options.password) style |= ES_PASSWORD;
  if (options.digitsOnly) style |= ES_NUMBER;
  if (options.centred) style |= ES_CENTER;
  const Rect r = ParseControlSpec(spec).rect;
  if (!edit.Create(style, {r.left, r.top, r.right, r.bottom}, parent, id)) return false;
  edit.SetColours(options.text, options.background);
  edit.SetNumeric(options.numeric);
  edit.ApplyFont();
  // A limit of zero or less leaves the platform's limit in place.
  if (options.limit > 0)
    SendMessageA(edit.hwnd(), EM_LIMITTEXT, static_cast<WPARAM>(options.limit), 0);
  if (options.disabled) EnableWindow(edit.hwnd(), FALSE);
  return true;
}

}  // namespace zuno::skin::win32
