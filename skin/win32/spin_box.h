// `SpinBox`: a numeric box made of a `BitmapEdit` and two `BitmapButton`s over a background
// picture. Up and down step the value within its range; Enter in the edit takes the typed
// number (in tenths with decimal display). Changes are posted as `UM_SPIN_CHANGED`.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "skin/spin_box_model.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/bitmap_edit.h"
#include "winui/gdi.h"
#include "winui/window.h"

namespace zuno::skin::win32 {

inline constexpr int kSpinEditId = 401;

class SpinBox : public winui::Window {
 public:
  bool Create(const RECT& rect, HWND notify, int id);
  // Cuts the background out of the first page at the rectangle, and each button's faces out
  // of the four pages at its own rectangle (by default where the button sits in the box).
  void SetPictures(int left, int top, int right, int bottom, HBITMAP pageNormal, HBITMAP pageOver,
                   HBITMAP pageDown, HBITMAP pageDisabled);
  void SetValue(int v);
  int value() const { return model_.value(); }
  void SetDecimal(bool on) { model_.SetDecimal(on); }
  void SetRange(int minimum, int maximum) { model_.SetRange(minimum, maximum); }
  void SetStep(int step) { model_.SetStep(step); }
  void SetHelpText(std::string_view text);
  void SetHoverHelp(HoverHelp* help);

  BitmapEdit& edit() { return edit_; }
  BitmapButton& upButton() { return up_; }
  BitmapButton& downButton() { return down_; }
  // Where the owner's pictures hold the buttons' faces, relative to the pictures' rectangle.
  RECT upPicture{38, 0, 50, 8};
  RECT downPicture{38, 9, 50, 17};

 protected:
  bool OnCreate() override;
  bool OnEraseBackground(HDC) override { return true; }
  void OnPaint() override;
  void OnMouseMove(POINT point, UINT keys) override;
  LRESULT OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::string EditText() const;
  void Apply(const std::optional<SpinUpdate>& update);

  SpinBoxModel model_;
  BitmapEdit edit_;
  BitmapButton up_;
  BitmapButton down_;
  winui::Bitmap background_;
  HWND notify_ = nullptr;
  int id_ = 0;
  std::string helpText_;
  HoverHelp* hoverHelp_ = nullptr;
};

// A spin box at its control string's rectangle, its background and buttons cut from the
// pictures at `picture` (the pictures' own coordinates), with its range, tenths display and
// the tip as help text. False when it could not be made.
struct SpinBoxOptions {
  PagePictures pictures;
  RECT picture{};
  int minimum = 0;
  int maximum = 0;
  bool decimal = false;
  HoverHelp* help = nullptr;
};
bool CreateSpinBox(HWND parent, SpinBox& box, std::string_view spec, int id,
                   const SpinBoxOptions& options);

}  // namespace zuno::skin::win32
