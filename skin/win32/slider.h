// The horizontal slider: a track window (`CclickHSlider`) showing a picture cut out of its
// page, and its draggable thumb (`CPHSlider`). Both report `UM_SLIDER_CHANGED`; the track
// passes its thumb's reports on to its owner under its own identifier.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "skin/slider_model.h"
#include "skin/win32/hover_help.h"
#include "winui/gdi.h"
#include "winui/window.h"

namespace zuno::skin::win32 {

class CPHSlider : public winui::Window {
 public:
  // The thumb is centred on (centreX, y) of the notify window and slides with its left edge
  // from centreX to trackEnd − its width. Shaped: the pixels of the picture's top-left colour
  // are cut out of the window. False when the thumb bitmap does not load.
  bool Create(int bitmapId, int centreX, int y, int trackEnd, HWND notify, int id, bool shaped);
  void SetValue(int v);
  int value() const { return model_ ? model_->value() : 0; }
  void SetRange(int minimum, int maximum);
  void SetSnap(bool on);
  void SetDraggable(bool on);

 protected:
  bool OnEraseBackground(HDC) override { return true; }
  void OnPaint() override;
  void OnLeftButtonDown(POINT point, UINT keys) override;
  void OnMouseMove(POINT point, UINT keys) override;
  void OnLeftButtonUp(POINT point, UINT keys) override;

 private:
  void MoveToModel();

  winui::Bitmap bitmap_;
  SIZE size_{};
  int y_ = 0;
  HWND notify_ = nullptr;
  int id_ = 0;
  std::optional<SliderThumbModel> model_;
};

class CclickHSlider : public winui::Window {
 public:
  bool Create(int thumbBitmapId, const RECT& rect, HWND notify, int id);
  // Cuts the track's picture out of a page bitmap.
  void SetTrackPicture(int left, int top, int right, int bottom, HBITMAP page);
  void SetValue(int v);
  int value() const { return thumb_.value(); }
  void SetRange(int minimum, int maximum);
  void SetSnap(bool on);
  void SetHelpText(std::string_view text) { helpText_.assign(text); }
  void SetHoverHelp(HoverHelp* help) { hoverHelp_ = help; }
  CPHSlider& thumb() { return thumb_; }

 protected:
  bool OnEraseBackground(HDC) override { return true; }
  void OnPaint() override;
  void OnLeftButtonUp(POINT point, UINT keys) override;
  void OnMouseMove(POINT point, UINT keys) override;
  LRESULT OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CPHSlider thumb_;
  winui::Bitmap picture_;
  RECT rect_{};
  HWND notify_ = nullptr;
  int id_ = 0;
  int thumbBitmapId_ = 0;
  int minimum_ = 0;
  int maximum_ = 10;
  bool snap_ = false;
  std::string helpText_;
  HoverHelp* hoverHelp_ = nullptr;
};

// A slider at its control string's rectangle: the thumb from its bitmap, the track's picture
// cut from the page at the rectangle, the range and snap, the tip as help text. False when
// the track or its thumb could not be made.
struct SliderOptions {
  int thumbBitmapId;
  int minimum;
  int maximum;
  bool snap = false;
  HBITMAP trackPage = nullptr;  // the page the track's picture is cut from
  HoverHelp* help = nullptr;
};
bool CreateSlider(HWND parent, CclickHSlider& slider, std::string_view spec, int id,
                  const SliderOptions& options);

}  // namespace zuno::skin::win32
