/*
 * Runs a row of page buttons in one child window. Create takes the buttons' bounding rectangle as
 * the window, keeps its top left as origin_, and gives ButtonFieldModel the rectangles shifted
 * into field coordinates. Mouse and capture messages become model calls, and each call returns
 * FieldActions that Carry applies: repaints, capture, hover notices and the click callback.
 * Painting cuts both the plain face and each changed button out of the pictures at the field's
 * place in the parent.
 */
#include "skin/win32/button_field.h"

#include <algorithm>
#include <utility>

#include "skin/mask_region.h"
#include "winui/gdi.h"

namespace zuno::skin::win32 {

bool ButtonField::Create(HWND parent, std::vector<Button> buttons,
                         std::shared_ptr<const LoadedPagePictures> pictures, HoverHelp* help,
                         int firstHelpId, std::function<void(int)> clicked) {
  if (buttons.empty()) return false;
  // The bounds start at the first button and grow to include each one; for example, (10,5,30,20)
  // and (40,5,60,25) give (10,5,60,25).
  Rect bounds = buttons.front().rect;
  for (const Button& button : buttons) {
    bounds.left = std::min(bounds.left, button.rect.left);
    bounds.top = std::min(bounds.top, button.rect.top);
    bounds.right = std::max(bounds.right, button.rect.right);
    bounds.bottom = std::max(bounds.bottom, button.rect.bottom);
  }
  origin_ = POINT{bounds.left, bounds.top};
  std::vector<Rect> rects;
  for (Button& button : buttons) {
    const Rect& r = button.rect;
    // Coordinates become relative to the field's top left; with the example bounds, (40,5,60,25)
    // becomes (30,0,50,20).
    rects.push_back(
        {r.left - bounds.left, r.top - bounds.top, r.right - bounds.left, r.bottom - bounds.top});
    // tips_ is indexed like the model's buttons, which is what Carry relies on when it looks up a
    // tip.
    tips_.push_back(std::move(button.tip));
  }
  model_ = ButtonFieldModel(std::move(rects));
  pictures_ = std::move(pictures);
  help_ = help;
  firstHelpId_ = firstHelpId;
  clicked_ = std::move(clicked);
  // Siblings shown over the field (a hint next to a key) are not painted over.
  return winui::Window::Create("ZunoButtonField", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0,
                               parent, RECT{bounds.left, bounds.top, bounds.right, bounds.bottom});
}

RECT ButtonField::FieldRect(int button) const {
  const Rect& r = model_.button(button);
  return RECT{r.left, r.top, r.right, r.bottom};
}

RECT ButtonField::ParentRect(int button) const {
  RECT r = FieldRect(button);
  OffsetRect(&r, origin_.x, origin_.y);
  return r;
}

RECT ButtonField::ScreenRect(int button) const {
  RECT r = FieldRect(button);
  // The two POINTs are the RECT's corners, so both are mapped from the field to the screen.
  MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void ButtonField::Light(int button) {
  Carry(model_.Light(button));
  // UpdateWindow paints the invalidated buttons now instead of waiting for the message queue to
  // empty.
  UpdateWindow(hwnd_);
}

LRESULT ButtonField::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCHITTEST) {
    // The coordinates are sign-extended through short, so screen positions left of or above the
    // primary monitor stay negative.
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ScreenToClient(hwnd_, &point);
    // HTTRANSPARENT sends the pointer to the window beneath, so the gaps between buttons behave
    // like the page.
    return model_.ButtonAt(point.x, point.y) >= 0 ? HTCLIENT : HTTRANSPARENT;
  }
  return winui::Window::HandleMessage(message, wParam, lParam);
}

void ButtonField::OnPaint() {
  winui::BufferedPaint canvas(hwnd_);
  const RECT& client = canvas.Client();
  winui::MemoryDC source(canvas.Get());
  // The field's place in the pictures, then each button whose face is not the plain one.
  const auto draw = [&](ButtonImage image, const RECT& r) {
    HBITMAP picture = pictures_ ? pictures_->Picture(image) : nullptr;
    if (!picture) return;
    winui::Selection selection(source.Get(), picture);
    // The rectangle goes back to parent coordinates to find its place in the page picture; with
    // origin (10,5), (30,0,50,20) is cut at (40,5,60,25).
    const CutGeometry cut = CutBitmapGeometry(r.left + origin_.x, r.top + origin_.y,
                                              r.right + origin_.x, r.bottom + origin_.y);
    BitBlt(canvas.Get(), r.left, r.top, r.right - r.left, r.bottom - r.top, source.Get(),
           cut.sourceX, cut.sourceY, SRCCOPY);
  };
  // The plain face covers the whole client area first, so the gaps and unchanged buttons need no
  // further drawing.
  draw(ButtonImage::kNormal, client);
  for (int b = 0; b < model_.count(); ++b)
    if (model_.ImageOf(b) != ButtonImage::kNormal) draw(model_.ImageOf(b), FieldRect(b));
  canvas.CopyTo();
}

int ButtonField::ButtonUnder(POINT point) const {
  POINT screen = point;
  ClientToScreen(hwnd_, &screen);
  // The window the pointer is really over: the field, or the page under one of its gaps.
  HWND under = WindowFromPoint(screen);
  // Any other window at the point hides the field there, so no button counts as under it.
  if (under != hwnd_ && under != GetParent(hwnd_)) return -1;
  return model_.ButtonAt(point.x, point.y);
}

void ButtonField::OnMouseMove(POINT point, UINT keys) {
  Carry(model_.OnMove(ButtonUnder(point), (keys & MK_LBUTTON) != 0, GetActiveWindow() != nullptr));
}

void ButtonField::OnLeftButtonDown(POINT point, UINT) {
  ActivateOwner(hwnd_);
  Carry(model_.OnLeftButtonDown(ButtonUnder(point)));
}

void ButtonField::OnLeftButtonUp(POINT point, UINT) {
  Carry(model_.OnLeftButtonUp(ButtonUnder(point)));
}

void ButtonField::OnCaptureChanged(HWND newCapture) {
  // Capture passing to the field itself is not a loss; only another window taking it resets the
  // model.
  if (newCapture != hwnd_) Carry(model_.OnCaptureLost());
}

void ButtonField::Carry(const FieldActions& actions) {
  for (int button : actions.repaint) {
    const RECT r = FieldRect(button);
    // FALSE skips erasing, since OnPaint covers every pixel it is asked to.
    InvalidateRect(hwnd_, &r, FALSE);
  }
  // The checks avoid taking capture that is already held and releasing capture the field does not
  // hold.
  if (actions.capture && GetCapture() != hwnd_) SetCapture(hwnd_);
  if (actions.release && GetCapture() == hwnd_) ReleaseCapture();
  const auto notify = [&](int button, bool entering) {
    NotifyHover(hwnd_, help_, tips_[static_cast<std::size_t>(button)], entering,
                firstHelpId_ + button);
  };
  // Leaving is reported before entering, so the old button's hover ends before the new one's
  // begins.
  if (actions.left >= 0) notify(actions.left, false);
  if (actions.entered >= 0) notify(actions.entered, true);
  // The click goes out last, after repaints and capture changes, and only when a callback was
  // given.
  if (actions.clicked >= 0 && clicked_) clicked_(actions.clicked);
}

}  // namespace zuno::skin::win32
