/*
 * Implements the horizontal slider pair. CPHSlider is a thumb window whose position and value come
 * from a SliderThumbModel: presses, drags and releases go to the model, and any value the model
 * yields moves the window and is posted as UM_SLIDER_CHANGED (value in wParam, id in lParam).
 * CclickHSlider is the track. It creates its thumb as a child that notifies the track itself,
 * turns clicks on the track into values, and re-posts the thumb's notifications to its own owner.
 * CreateSlider builds a track from a control spec string and applies range, snap, picture and
 * help.
 */
#include "skin/win32/slider.h"

#include "skin/control_messages.h"
#include "skin/control_spec.h"
#include "skin/win32/bitmaps.h"

namespace zuno::skin::win32 {

bool CPHSlider::Create(int bitmapId, int centreX, int y, int trackEnd, HWND notify, int id,
                       bool shaped) {
  // The bitmap comes first, because its size fixes both the window rectangle and the model's thumb
  // width.
  bitmap_ = LoadBitmapResource(bitmapId);
  if (!bitmap_) return false;
  size_ = BitmapSize(bitmap_.Get());
  y_ = y;
  notify_ = notify;
  id_ = id;
  model_.emplace(centreX, trackEnd, size_.cx);
  // The rectangle is centred on (centreX, y). For example, centreX 100 and a 20-pixel-wide bitmap
  // give left 90 and right 110.
  const RECT rect{centreX - size_.cx / 2, y - size_.cy / 2, centreX - size_.cx / 2 + size_.cx,
                  y - size_.cy / 2 + size_.cy};
  if (!winui::Window::Create("ZunoSliderThumb", WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_TRANSPARENT,
                      notify, rect, id))
    return false;
  if (shaped) {
    winui::MemoryDC dc(nullptr);
    COLORREF key;
    {
      // The key colour is read from pixel (0, 0) while the bitmap is selected into a memory DC.
      // The scope ends the selection before ShapeWindow uses the bitmap, because GDI lets a bitmap
      // be selected into only one DC at a time.
      winui::Selection selection(dc.Get(), bitmap_.Get());
      key = GetPixel(dc.Get(), 0, 0);
    }
    ShapeWindow(hwnd_, bitmap_.Get(), key);
  }
  return true;
}

void CPHSlider::MoveToModel() {
  // This guard makes calls before a successful Create do nothing.
  if (!hwnd_ || !model_) return;
  SetWindowPos(hwnd_, nullptr, model_->left(), y_, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moving the thumb from code never posts UM_SLIDER_CHANGED; only user drags and releases notify.
void CPHSlider::SetValue(int v) {
  if (!model_) return;
  model_->SetValue(v);
  MoveToModel();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void CPHSlider::SetRange(int minimum, int maximum) {
  if (model_) model_->SetRange(minimum, maximum);
}
void CPHSlider::SetSnap(bool on) {
  if (model_) model_->SetSnap(on);
}
void CPHSlider::SetDraggable(bool on) {
  if (model_) model_->SetDraggable(on);
}

void CPHSlider::OnPaint() {
  winui::PaintDC paint(hwnd_);
  winui::MemoryCanvas canvas(paint.Get(), size_.cx, size_.cy);
  DrawBitmap(canvas.Get(), bitmap_.Get(), 0, 0);
  canvas.CopyTo();
}

void CPHSlider::OnLeftButtonDown(POINT point, UINT) {
  // Capture is taken only when the model accepts the press, so undraggable thumbs never grab the
  // mouse.
  if (model_ && model_->Press(point.x)) SetCapture(hwnd_);
}

void CPHSlider::OnMouseMove(POINT point, UINT) {
  if (!model_) return;
  if (std::optional<int> v = model_->DragTo(point.x)) {
    MoveToModel();
    PostMessageA(notify_, UM_SLIDER_CHANGED, static_cast<WPARAM>(*v), id_);
  }
}

void CPHSlider::OnLeftButtonUp(POINT, UINT) {
  if (!model_) return;
  std::optional<int> v = model_->Release();
  if (!v) return;
  // Release yields a value only after an accepted press, so capture is released only when it was
  // taken.
  ReleaseCapture();
  PostMessageA(notify_, UM_SLIDER_CHANGED, static_cast<WPARAM>(*v), id_);
  MoveToModel();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

bool CclickHSlider::Create(int thumbBitmapId, const RECT& rect, HWND notify, int id) {
  rect_ = rect;
  notify_ = notify;
  id_ = id;
  thumbBitmapId_ = thumbBitmapId;
  if (!winui::Window::Create("ZunoClickSlider", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, notify, rect,
                      id))
    return false;
  // The thumb slides over the whole track, reporting to the track.
  if (!thumb_.Create(thumbBitmapId, 0, 0, rect.right - rect.left, hwnd_, id, true)) return false;
  thumb_.SetValue(0);
  thumb_.SetDraggable(true);
  return true;
}

void CclickHSlider::SetTrackPicture(int left, int top, int right, int bottom, HBITMAP page) {
  winui::WindowDC dc(hwnd_);
  CutBitmap(dc.Get(), picture_, page, left, top, right, bottom);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void CclickHSlider::SetValue(int v) {
  thumb_.SetValue(v);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void CclickHSlider::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  thumb_.SetRange(minimum, maximum);
}

void CclickHSlider::SetSnap(bool on) {
  snap_ = on;
  thumb_.SetSnap(on);
}

void CclickHSlider::OnPaint() {
  winui::BufferedPaint canvas(hwnd_);
  DrawBitmap(canvas.Get(), picture_.Get(), 0, 0);
  canvas.CopyTo();
}

void CclickHSlider::OnLeftButtonUp(POINT point, UINT) {
  POINT inNotify = point;
  // rect_ is in the owner's coordinates, so the click is mapped there before it is compared with
  // the track's edges.
  MapWindowPoints(hwnd_, notify_, &inNotify, 1);
  RECT track = rect_;
  const int v = TrackClickValue(inNotify.x, track.left, track.right, minimum_, maximum_, snap_);
  thumb_.SetValue(v);
  // The value posted is read back from the thumb, so it is the value after the thumb's model
  // applied it. It is posted even when the value is unchanged.
  PostMessageA(notify_, UM_SLIDER_CHANGED, static_cast<WPARAM>(thumb_.value()), id_);
}

void CclickHSlider::OnMouseMove(POINT, UINT) {
  if (hoverHelp_) hoverHelp_->Hover(helpText_);
}

LRESULT CclickHSlider::OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != UM_SLIDER_CHANGED) return Default();
  // The thumb's value is forwarded under the track's id. The owner sees one control, whether the
  // value came from a click or a drag.
  PostMessageA(notify_, UM_SLIDER_CHANGED, wParam, id_);
  (void)lParam;
  return 0;
}

bool CreateSlider(HWND parent, CclickHSlider& slider, std::string_view spec, int id,
                  const SliderOptions& options) {
  const ControlSpec parsed = ParseControlSpec(spec);
  const Rect& r = parsed.rect;
  if (!slider.Create(options.thumbBitmapId, {r.left, r.top, r.right, r.bottom}, parent, id))
    return false;
  // The page is read at the same rectangle the control occupies, so the page's coordinates are the
  // parent's.
  if (options.trackPage) slider.SetTrackPicture(r.left, r.top, r.right, r.bottom, options.trackPage);
  slider.SetHelpText(parsed.tip);
  slider.SetHoverHelp(options.help);
  slider.SetRange(options.minimum, options.maximum);
  slider.SetSnap(options.snap);
  return true;
}

}  // namespace zuno::skin::win32
