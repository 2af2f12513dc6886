// `BitmapEdit`: the platform's edit control in the skin's colours, with an optional numeric
// mode that lets only number keys through and strips anything else that arrives (pasted
// text). It tells its parent about Enter (`UM_EDIT_ENTER`) and about losing the focus (the
// registered message "BitmapEdit_KillFocus").
#pragma once

#include <windows.h>

#include "skin/win32/gdi.h"
#include "skin/win32/window.h"

namespace zuno::skin::win32 {

class BitmapEdit : public Window {
 public:
  BitmapEdit();
  bool Create(DWORD style, const RECT& rect, HWND parent, int id);
  void SetColours(COLORREF text, COLORREF background);
  void SetNumeric(bool on) { numeric_ = on; }
  bool numeric() const { return numeric_; }
  // Sets the window's font to the edit's own.
  void ApplyFont();

  static UINT KillFocusMessage();

 protected:
  HBRUSH OnReflectedColour(HDC dc) override;
  bool OnReflectedCommand(int code) override;
  bool OnEraseBackground(HDC) override { return true; }
  void OnKeyDown(UINT key) override;
  void OnKeyUp(UINT key) override;
  void OnKillFocus(HWND next) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  COLORREF text_ = 0x242424;
  COLORREF background_ = 0xFFFFFF;
  Brush brush_;
  Font font_;
  bool numeric_ = false;
  // A swallowed key-down swallows the character it would type: the filter stands before
  // translation, as a pre-translating message filter would.
  bool swallowChar_ = false;
};

}  // namespace zuno::skin::win32
