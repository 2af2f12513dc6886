// Dialogs from in-memory dialog templates, modal (run by the framework's own modal loop
// until End) or modeless (child pages and tool windows living beside the program's other
// windows). Both see every key-down before the dialog manager does (OnKeyBeforeDialog), so
// a dialog can keep Escape and Enter from closing it and a control can filter keys.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "winui/window.h"

namespace zuno::winui {

// A DLGTEMPLATE without controls: the suite's dialogs create their controls themselves.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, DWORD exStyle, int width, int height, std::string_view title = "");
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  std::vector<WORD> words_;
};

class Dialog : public Window {
 public:
  // Runs the dialog modally over its owner, which takes no input meanwhile; returns the code
  // given to End, or -1 when the dialog could not be made. A WM_QUIT arriving meanwhile ends
  // the dialog (IDCANCEL) and is posted again for the loop outside.
  INT_PTR RunModal(HWND owner);
  // Creates the dialog modeless; a child dialog when the style says WS_CHILD.
  bool CreateModeless(HWND parent);
  // Ends a modal dialog with the code; destroys a modeless one.
  void End(INT_PTR code);
  // A click on the control ends the dialog with the code (a control not made is passed by).
  void EndOnClick(HWND control, INT_PTR code) {
    if (control) OnClicked(control, [this, code] { End(code); });
  }
  bool modal() const { return modal_; }

 protected:
  // The template the dialog is made from: a borderless popup by default.
  virtual DialogTemplate MakeTemplate() const;
  // The dialog is made: create the controls; true lets the dialog manager set the focus.
  virtual bool OnInitDialog() { return true; }
  // IDOK and IDCANCEL, from a button or from the dialog manager's Enter and Escape.
  virtual void OnOk() { End(IDOK); }
  virtual void OnCancel() { End(IDCANCEL); }

  LRESULT Default() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnCommand(int id, int code, HWND control) override;

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool CreateFromTemplate(HWND parent);

  bool modal_ = false;
  bool ended_ = false;
  INT_PTR result_ = IDCANCEL;
  bool unhandled_ = false;
};

}  // namespace zuno::winui
