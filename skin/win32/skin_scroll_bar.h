// `SkinScrollBar`: a scroll bar drawn from the skin's bitmaps that its parent drives like the
// platform's scroll bar control (SBM_SETSCROLLINFO / SBM_GETSCROLLINFO, WM_HSCROLL /
// WM_VSCROLL sent back), with hover images for the arrows and the thumb.
#pragma once

#include <windows.h>

#include <array>
#include <optional>

#include "skin/scroll_bar_model.h"
#include "winui/gdi.h"
#include "winui/window.h"

namespace zuno::skin::win32 {

// The skin record: images 0..10 in the order of ScrollSkinIndex, and the thickness S. The
// images belong to whoever filled the record; bars only refer to them.
struct ScrollSkin {
  std::array<HBITMAP, 11> images{};
  int thickness = 0;
};

// Loads the application's scroll bar bitmaps into a record whose owner keeps them alive.
struct LoadedScrollSkin {
  std::array<winui::Bitmap, 11> bitmaps;
  ScrollSkin skin;
};
void LoadScrollSkin(LoadedScrollSkin& loaded);

class SkinScrollBar : public winui::Window {
 public:
  // The orientation is the style's SBS_VERT bit.
  bool Create(DWORD style, const RECT& rect, HWND parent, int id);
  void SetSkin(const ScrollSkin& skin);
  const ScrollBarModel& model() const { return *model_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnCreate() override;
  bool OnEraseBackground(HDC) override { return true; }
  void OnPaint() override;
  void OnSize(int width, int height) override;
  void OnLeftButtonDown(POINT point, UINT keys) override;
  void OnLeftButtonUp(POINT point, UINT keys) override;
  void OnLeftButtonDoubleClick(POINT, UINT) override {}
  void OnMouseMove(POINT point, UINT keys) override;
  void OnMouseLeave() override;
  void OnTimer(UINT_PTR id) override;

 private:
  int Along(POINT point) const { return model_->vertical() ? point.y : point.x; }
  void Carry(const ScrollAction& action);
  void DrawPart(HDC dc, int part, bool hot, bool pressed);
  void DrawTrackAndThumb(HDC dc);
  void RedrawPart(int part, bool hot, bool pressed);
  void RedrawTrackAndThumb();
  LRESULT OnSetScrollInfo(const SCROLLINFO* info, bool redraw);
  LRESULT OnGetScrollInfo(SCROLLINFO* info) const;

  ScrollSkin skin_;
  std::optional<ScrollBarModel> model_;
  bool leaveTracking_ = false;
  bool autoRepeat_ = false;
  bool arrowShownPressed_ = false;
  std::optional<int> notifying_;
};

}  // namespace zuno::skin::win32
