#include "winui/dialog.h"

#include <cstring>

#include "winui/message_loop.h"

namespace zuno::winui {

DialogTemplate::DialogTemplate(DWORD style, DWORD exStyle, int width, int height,
                               std::string_view title) {
  DLGTEMPLATE header{};
  header.style = style;
  header.dwExtendedStyle = exStyle;
  header.cdit = 0;
  header.cx = static_cast<short>(width);
  header.cy = static_cast<short>(height);
  words_.resize(sizeof header / sizeof(WORD));
  std::memcpy(words_.data(), &header, sizeof header);
  words_.push_back(0);  // no menu
  words_.push_back(0);  // the standard dialog class
  for (char c : title) words_.push_back(static_cast<unsigned char>(c));
  words_.push_back(0);
  // The template must end on a DWORD boundary.
  if (words_.size() % 2) words_.push_back(0);
}

DialogTemplate Dialog::MakeTemplate() const {
  return DialogTemplate(WS_POPUP | DS_CENTER, 0, 100, 100);
}

bool Dialog::CreateFromTemplate(HWND parent) {
  if (hwnd_) return false;
  const DialogTemplate dialogTemplate = MakeTemplate();
  return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate.Get(), parent,
                                    &Dialog::DialogProc, reinterpret_cast<LPARAM>(this)) != nullptr;
}

INT_PTR Dialog::RunModal(HWND owner) {
  modal_ = true;
  ended_ = false;
  result_ = IDCANCEL;
  if (!CreateFromTemplate(owner)) {
    modal_ = false;
    return -1;
  }
  // The owner takes no input while the dialog runs (EnableWindow tells whether it did).
  const bool reenableOwner = owner && !EnableWindow(owner, FALSE);
  if (!ended_ && hwnd_) ShowWindow(hwnd_, SW_SHOW);
  MSG message;
  while (!ended_ && hwnd_) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The program is ending: so does the dialog, and so must the loop outside.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    RouteMessage(message);
  }
  // The owner is enabled before the dialog goes, so that it, not another program, becomes
  // the active window.
  if (reenableOwner) EnableWindow(owner, TRUE);
  if (hwnd_) {
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Destroy();
  }
  modal_ = false;
  return result_;
}

bool Dialog::CreateModeless(HWND parent) {
  modal_ = false;
  // A dialog that ended itself while it was being made is gone again.
  return CreateFromTemplate(parent) && hwnd_ != nullptr;
}

void Dialog::End(INT_PTR code) {
  if (!hwnd_) return;
  if (modal_) {
    ended_ = true;
    result_ = code;
    // Wakes the modal loop should it be waiting.
    PostMessageA(hwnd_, WM_NULL, 0, 0);
  } else {
    DestroyWindow(hwnd_);
  }
}

LRESULT Dialog::Default() {
  // The dialog manager's own handling runs after the procedure returns "not handled".
  unhandled_ = true;
  return 0;
}

LRESULT Dialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog() ? TRUE : FALSE;
  return Window::HandleMessage(message, wParam, lParam);
}

void Dialog::OnCommand(int id, int, HWND) {
  if (id == IDOK)
    OnOk();
  else if (id == IDCANCEL)
    OnCancel();
  else
    Default();
}

INT_PTR CALLBACK Dialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG)
    if (auto* self = reinterpret_cast<Dialog*>(lParam)) self->Bind(window);
  auto* self = static_cast<Dialog*>(FromHandle(window));
  if (!self) return FALSE;
  if (message == WM_NCDESTROY) {
    self->Unbind();
    self->OnFinalDestroy();
    return FALSE;
  }
  const bool outer = self->unhandled_;
  self->unhandled_ = false;
  const LRESULT result = self->Dispatch(message, wParam, lParam);
  const bool unhandled = self->unhandled_;
  self->unhandled_ = outer;
  if (unhandled) return FALSE;
  switch (message) {
    // These answer through the return value itself.
    case WM_INITDIALOG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
      return static_cast<INT_PTR>(result);
    default:
      SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
      return TRUE;
  }
}

}  // namespace zuno::winui
