// `KeyAssignmentPage`, the Main page: the keyboard's 41 programmable keys, the four layers
// of the current profile, the Esc/MRec switch and a hint label showing the function of the
// key under the pointer. A click on a key opens its function menu; the choice is written at
// once into the key's record in the working copy (and its change flag), for the next apply.
#pragma once

#include <array>
#include <string>

#include "core/win32/keyboard_layout_win32.h"
#include "option/keys/key_functions.h"
#include "option/keys/key_page_model.h"
#include "option/macros/macro_library.h"
#include "option/win32/option_pages.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/button_field.h"
#include "winui/gdi.h"
#include "winui/window.h"

namespace zuno::option::win32 {

inline constexpr int kFirstKeyHelpId = 100;
inline constexpr int kMrecHelpId = 150, kEscHelpId = 151;
inline constexpr unsigned kSwitchCommand = 500;

// The small label that shows a key's function next to it while the pointer is on the key.
// Its window text is the text shown.
class KeyHintLabel : public winui::Window {
 public:
  bool Create(HWND parent);
  void SetText(const std::string& text);

 protected:
  bool OnEraseBackground(HDC) override { return true; }
  void OnPaint() override;
  void OnLeftButtonDown(POINT point, UINT keys) override;

 private:
  winui::Bitmap background_;
  std::string text_;
};

class KeyAssignmentPage : public OptionPage {
 public:
  explicit KeyAssignmentPage(const PageContext& context);
  void Reload() override;

 protected:
  bool CreateControls() override;
  void OnCommand(int id, int code, HWND control) override;
  void OnControlHover(bool entering, int helpId) override;

 private:
  void OpenKeyMenu(int key);
  void OpenSwitchMenu(bool fromMrec);
  void RunKeyCommand(unsigned id);
  void ChooseMediaPlayer();
  void ShowSwitchFaces();

  void OpenMacroManager(int preferredSet);

  zuno::win32::Win32KeyboardLayout layout_;
  skin::win32::ButtonField keys_;
  skin::win32::BitmapButton mrec_, esc_;
  std::array<skin::win32::BitmapButton, kLayerCount> layers_;
  KeyHintLabel hint_;
  // The key whose menu was opened last, and a copy of its record as it was then.
  KeyMenuSession session_;
};

}  // namespace zuno::option::win32
