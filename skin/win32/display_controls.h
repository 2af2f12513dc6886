// The display-only pieces of the toolkit: a picture with three states (`StateImage`), a
// one-line text label that feeds the hover help (`TextLabel`) and the configuration
// application's quick help bar (`QuickHelpBar`).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "skin/win32/gdi.h"
#include "skin/win32/window.h"

namespace zuno::skin::win32 {

class StateImage : public Window {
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
  Bitmap pictures_[3];
};

class TextLabel : public Window {
 public:
  bool Create(const RECT& rect, HWND parent, int id = 0);
  void SetText(std::string_view text, bool highlighted);
  const std::string& text() const { return text_; }
  void SetHelpText(std::string_view text) { helpText_.assign(text); }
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
};

class QuickHelpBar : public Window {
 public:
  bool Create(const RECT& rect, HWND parent, int id = 0);
  void SetText(std::string_view text);
  const std::string& text() const { return text_; }

 protected:
  bool OnEraseBackground(HDC) override { return true; }
  void OnPaint() override;

 private:
  Bitmap background_;
  std::string text_;
};

}  // namespace zuno::skin::win32
