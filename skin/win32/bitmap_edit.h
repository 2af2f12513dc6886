// `BitmapEdit`: the platform's edit control in the skin's colours, with an optional numeric
// mode that lets only number keys through (before the dialog manager sees them, so Up, Down
// and Tab are swallowed too) and strips anything else that arrives (pasted text). It takes
// Enter from the dialog manager and tells its parent (`UM_EDIT_ENTER`), and tells it about
// losing the focus (the registered message "BitmapEdit_KillFocus").
#pragma once

#include <windows.h>

#include <string_view>

#include "winui/gdi.h"
#include "winui/window.h"

namespace zuno::skin::win32 {

class BitmapEdit : public winui::Window {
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
  bool OnKeyBeforeDialog(UINT key, HWND target) override;
  UINT OnGetDialogCode(const MSG* message) override;
  void OnKeyUp(UINT key) override;
  void OnKillFocus(HWND next) override;
  void OnScroll(bool vertical, int code, int position, HWND bar) override;

 private:
  COLORREF text_ = 0x242424;
  COLORREF background_ = 0xFFFFFF;
  winui::Brush brush_;
  winui::Font font_;
  bool numeric_ = false;
};

struct EditOptions {
  int limit = 0;  // characters; 0 keeps the platform's
  COLORREF text = 0x242424;
  COLORREF background = 0xFFFFFF;
  bool password = false;    // shows a mask character for each typed one
  bool digitsOnly = false;  // the platform's own filter: digits alone
  bool numeric = false;     // the edit's number filter: digits, comma and period
  bool centred = false;
  bool disabled = false;
};
// An edit at its control string's rectangle with the skin's font. False when it could not
// be made.
bool CreateEdit(HWND parent, BitmapEdit& edit, std::string_view spec, int id,
                const EditOptions& options);

}  // namespace zuno::skin::win32
