// Dialogs from in-memory dialog templates, modal (run by the dialog manager until End) or
// modeless (child pages and tool windows living beside the program's other windows).
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "skin/win32/window.h"

namespace zuno::skin::win32 {

// A DLGTEMPLATE without controls: the toolkit's dialogs create their controls themselves.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, DWORD exStyle, int width, int height, std::string_view title = "");
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  std::vector<WORD> words_;
};

class Dialog : public Window {
 public:
  // The window goes while the dialog's own state still exists for its last messages.
  ~Dialog() override { Destroy(); }

  // Runs the dialog modally over its owner; returns the code given to End, or -1 when the
  // dialog could not be made.
  INT_PTR RunModal(HWND owner);
  // Creates the dialog modeless; a child dialog when the style says WS_CHILD.
  bool CreateModeless(HWND parent);
  // Ends a modal dialog with the code; destroys a modeless one.
  void End(INT_PTR code);
  bool modal() const { return modal_; }

 protected:
  // The template the dialog is made from: a borderless popup by default.
  virtual DialogTemplate MakeTemplate() const;
  // The dialog is made: create the controls; true lets the dialog manager set the focus.
  virtual bool OnInitDialog() { return true; }
  virtual void OnOk() { End(IDOK); }
  virtual void OnCancel() { End(IDCANCEL); }

  LRESULT Default() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnCommand(int id, int code, HWND control) override;

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  bool modal_ = false;
  bool unhandled_ = false;
};

}  // namespace zuno::skin::win32
