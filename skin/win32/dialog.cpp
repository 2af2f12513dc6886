/*
 * Runs dialogs built from an in-memory template that has no controls. RunModal or CreateModeless
 * passes the object as the creation parameter, and DialogProc binds it to the window on
 * WM_INITDIALOG. After that, DialogProc dispatches each message and converts the result to the
 * dialog-procedure convention. A handler that calls Default sets unhandled_, and the procedure
 * then returns FALSE so the dialog manager does its own handling.
 */
#include "skin/win32/dialog.h"

#include <cstring>

namespace zuno::skin::win32 {

DialogTemplate::DialogTemplate(DWORD style, DWORD exStyle, int width, int height,
                               std::string_view title) {
  DLGTEMPLATE header{};
  header.style = style;
  header.dwExtendedStyle = exStyle;
  header.cdit = 0;
  header.cx = static_cast<short>(width);
  header.cy = static_cast<short>(height);
  // DLGTEMPLATE is 18 bytes, so the header fills the first 9 words.
  words_.resize(sizeof header / sizeof(WORD));
  std::memcpy(words_.data(), &header, sizeof header);
  words_.push_back(0);  // no menu
  words_.push_back(0);  // the standard dialog class
  // Each title byte is widened to one word; for example, "Hi" adds 'H', 'i' and a terminating 0.
  for (char c : title) words_.push_back(static_cast<unsigned char>(c));
  words_.push_back(0);
  // The template must end on a DWORD boundary.
  if (words_.size() % 2) words_.push_back(0);
}

DialogTemplate Dialog::MakeTemplate() const {
  return DialogTemplate(WS_POPUP | DS_CENTER, 0, 100, 100);
}

INT_PTR Dialog::RunModal(HWND owner) {
  modal_ = true;
  // The template is read while the dialog is being made, so it only needs to live for the length
  // of this call.
  const DialogTemplate dialogTemplate = MakeTemplate();
  return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate.Get(), owner,
                                 &Dialog::DialogProc, reinterpret_cast<LPARAM>(this));
}

bool Dialog::CreateModeless(HWND parent) {
  modal_ = false;
  const DialogTemplate dialogTemplate = MakeTemplate();
  return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate.Get(), parent,
                                    &Dialog::DialogProc, reinterpret_cast<LPARAM>(this)) != nullptr;
}

void Dialog::End(INT_PTR code) {
  if (!hwnd_) return;
  // modal_ was set by whichever of RunModal or CreateModeless created the window.
  if (modal_)
    EndDialog(hwnd_, code);
  else
    DestroyWindow(hwnd_);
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
  // Messages that arrive before WM_INITDIALOG find no bound object and return FALSE, which leaves
  // them to the dialog manager.
  if (message == WM_INITDIALOG)
    if (auto* self = reinterpret_cast<Dialog*>(lParam)) self->Bind(window);
  auto* self = static_cast<Dialog*>(FromHandle(window));
  if (!self) return FALSE;
  // WM_NCDESTROY is the window's last message, so the object is unbound before OnFinalDestroy
  // runs.
  if (message == WM_NCDESTROY) {
    self->Unbind();
    self->OnFinalDestroy();
    return FALSE;
  }
  // Saving the outer flag keeps a message sent during another message's handling from changing the
  // outer message's answer.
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
      // Other messages report their result through DWLP_MSGRESULT, and TRUE tells the dialog
      // manager they were handled.
      SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
      return TRUE;
  }
}

}  // namespace zuno::skin::win32
