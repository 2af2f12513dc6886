// The display-only pieces of the toolkit: a picture with three states (`StateImage`), a
// one-line text label that feeds the hover help (`TextLabel`) and the configuration
// application's quick help bar (`QuickHelpBar`).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "skin/win32/hover_help.h"
#include "winui/gdi.h"
#include "winui/window.h"

namespace zuno::skin::win32 {

class StateImage : public winui::Window {
 public:
  bool Create(const RECT& rect, HWND parent, int id);
  // Cuts the three pictures out of three page bitmaps at the rectangle.
  void SetPictures(int left, int top, int right, int bottom, HBITMAP first, HBITMAP second,
                   HBITMAP third);
  // Stores the state and redraws at once: state 0 shows the first picture, 1 the third,
  // 2 the second.
  void SetState(int state);
  int state() const { return state_; }

 protected:
  bool OnEraseBackground(HDC) override { return true; }
  void OnPaint() override;

 private:
  int state_ = 0;
  winui::Bitmap pictures_[3];
};

class TextLabel : public winui::Window {
 public:
  bool Create(const RECT& rect, HWND parent, int id = 0);
  void SetText(std::string_view text, bool highlighted);
  const std::string& text() const { return text_; }
  void SetHelpText(std::string_view text) { helpText_.assign(text); }
  void SetHoverHelp(HoverHelp* help) { hoverHelp_ = help; }
  void EnableHelp(bool on) { helpEnabled_ = on; }
  void SetBackgroundColour(COLORREF colour);
  void SetCompact(bool on);

 protected:
  bool OnEraseBackground(HDC) override { return true; }
  void OnPaint() override;
  void OnMouseMove(POINT point, UINT keys) override;

 private:
  std::string text_;
  bool highlighted_ = false;
  std::string helpText_;
  bool helpEnabled_ = true;
  COLORREF background_ = 0x020202;
  bool compact_ = false;
  HoverHelp* hoverHelp_ = nullptr;
};

class QuickHelpBar : public winui::Window {
 public:
  bool Create(const RECT& rect, HWND parent, int id = 0);
  void SetText(std::string_view text);
  const std::string& text() const { return text_; }

 protected:
  bool OnEraseBackground(HDC) override { return true; }
  void OnPaint() override;

 private:
  winui::Bitmap background_;
  std::string text_;
};

// A label at its control string's rectangle with the tip as its help text.
bool CreateLabel(HWND parent, TextLabel& label, std::string_view spec, HoverHelp* help = nullptr,
                 int id = 0);
// A state image at its control string's rectangle, its three pictures cut from three page
// pictures there.
bool CreateStateImage(HWND parent, StateImage& image, std::string_view spec, int id,
                      HBITMAP first, HBITMAP second, HBITMAP third);

}  // namespace zuno::skin::win32
