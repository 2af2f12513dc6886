#include "skin/win32/bitmap_edit.h"

#include <string>

#include "skin/spin_box_model.h"
#include "skin/win32/fonts.h"

namespace zuno::skin::win32 {

BitmapEdit::BitmapEdit() : font_(MakeFont(kSkinFace, 14, 0, FW_NORMAL)) {}

UINT BitmapEdit::KillFocusMessage() {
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
  brush_.Reset(CreateSolidBrush(background_));
  SetTextColor(dc, text_);
  SetBkColor(dc, background_);
  return brush_.Get();
}

bool BitmapEdit::OnReflectedCommand(int code) {
  if (code != EN_CHANGE || !numeric_) return false;
  const int length = GetWindowTextLengthA(hwnd_);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowTextA(hwnd_, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  if (std::optional<std::string> kept = FilterNumericText(text)) {
    SetWindowTextA(hwnd_, kept->c_str());
    SendMessageA(hwnd_, EM_SETSEL, kept->size(), kept->size());
  }
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // The parent still hears about the change.
  return false;
}

void BitmapEdit::OnKeyDown(UINT key) {
  if (numeric_ && !IsNumericEditKey(key)) {
    swallowChar_ = true;
    return;
  }
  swallowChar_ = false;
  Default();
}

void BitmapEdit::OnKeyUp(UINT key) {
  Default();
  if (key == VK_RETURN) PostMessageA(GetParent(hwnd_), UM_EDIT_ENTER, 13, 0);
}

void BitmapEdit::OnKillFocus(HWND) {
  Default();
  PostMessageA(GetParent(hwnd_), KillFocusMessage(), 0, 0);
}

LRESULT BitmapEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR:
      if (swallowChar_) {
        swallowChar_ = false;
        return 0;
      }
      return Default();
    case WM_VSCROLL: {
      const LRESULT result = Default();
      InvalidateRect(hwnd_, nullptr, TRUE);
      return result;
    }
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace zuno::skin::win32
