/*
 * Implements a skinned scroll bar window whose geometry and press state live in model_, made in
 * OnCreate, so the other handlers run only after creation. SBM_SETSCROLLINFO and SBM_GETSCROLLINFO
 * are answered from the model. Mouse and timer input go to the model, which returns a ScrollAction
 * that Carry performs: stopping or starting the delay and repeat timers, redrawing, and sending
 * WM_VSCROLL or WM_HSCROLL to the parent. OnPaint draws the whole bar off-screen, while single
 * parts are redrawn straight into the window's device context.
 */
#include "skin/win32/skin_scroll_bar.h"

#include "skin/skin_resources.h"
#include "skin/win32/bitmaps.h"

namespace zuno::skin::win32 {

// skin.images[i] holds the raw handle of bitmaps[i] in the order of ids, so the images stay valid
// only while `loaded` owns the bitmaps. The thickness is the width of the bitmap at index
// kSkinThumbNormal.
void LoadScrollSkin(LoadedScrollSkin& loaded) {
  constexpr int ids[11] = {kBmpScrollUpNormal,    kBmpScrollUpHover,    kBmpScrollDownNormal,
                           kBmpScrollDownHover,   kBmpScrollLeftNormal, kBmpScrollLeftHover,
                           kBmpScrollRightNormal, kBmpScrollRightHover, kBmpScrollThumbHover,
                           kBmpScrollTrack,       kBmpScrollThumbNormal};
  for (int i = 0; i < 11; ++i) {
    loaded.bitmaps[i] = LoadBitmapResource(ids[i]);
    loaded.skin.images[i] = loaded.bitmaps[i].Get();
  }
  loaded.skin.thickness = BitmapSize(loaded.bitmaps[kSkinThumbNormal].Get()).cx;
}

bool SkinScrollBar::Create(DWORD style, const RECT& rect, HWND parent, int id) {
  // Double clicks arrive as such, and are swallowed: a second quick press does nothing.
  return winui::Window::Create("ZunoSkinScrollBar", style | WS_CHILD, 0, parent, rect, id, "", true);
}

// A vertical bar takes its thickness from the client width and its length from the client height.
// A 17 by 200 vertical client gives thickness 17 and length 200; a horizontal one swaps the two.
bool SkinScrollBar::OnCreate() {
  RECT client;
  GetClientRect(hwnd_, &client);
  const bool vertical = (GetWindowLongA(hwnd_, GWL_STYLE) & SBS_VERT) != 0;
  model_.emplace(vertical, vertical ? client.right : client.bottom,
                 vertical ? client.bottom : client.right);
  return Default() != -1;
}

// The bar's thickness becomes the skin's and its length is kept. MapWindowPoints gives parent
// coordinates, but only the size is used, since SWP_NOMOVE leaves the place alone.
void SkinScrollBar::SetSkin(const ScrollSkin& skin) {
  skin_ = skin;
  model_->SetThickness(skin.thickness);
  RECT r;
  GetWindowRect(hwnd_, &r);
  MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
  if (model_->vertical())
    SetWindowPos(hwnd_, nullptr, 0, 0, skin.thickness, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
  else
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, skin.thickness, SWP_NOMOVE | SWP_NOZORDER);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void SkinScrollBar::OnSize(int width, int height) {
  // WM_SIZE can arrive when no model exists yet, so the length is set only once there is one.
  if (model_) model_->SetLength(model_->vertical() ? height : width);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT SkinScrollBar::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case SBM_SETSCROLLINFO:
      return OnSetScrollInfo(reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
    case SBM_GETSCROLLINFO:
      return OnGetScrollInfo(reinterpret_cast<SCROLLINFO*>(lParam));
    default:
      return winui::Window::HandleMessage(message, wParam, lParam);
  }
}

// Range and page are applied before the position, so the position is set against them. Like
// SetScrollInfo, this returns the resulting position.
LRESULT SkinScrollBar::OnSetScrollInfo(const SCROLLINFO* info, bool redraw) {
  if (!info) return 0;
  if (info->fMask & SIF_RANGE) model_->SetRange(info->nMin, info->nMax);
  if (info->fMask & SIF_PAGE) model_->SetPage(static_cast<int>(info->nPage));
  if (info->fMask & SIF_POS) model_->SetPosition(info->nPos);
  if (redraw) RedrawTrackAndThumb();
  return model_->position();
}

LRESULT SkinScrollBar::OnGetScrollInfo(SCROLLINFO* info) const {
  if (!info) return FALSE;
  if (info->fMask & SIF_PAGE) info->nPage = static_cast<UINT>(model_->page());
  if (info->fMask & SIF_POS) info->nPos = model_->position();
  if (info->fMask & SIF_TRACKPOS)
    info->nTrackPos = notifying_ ? *notifying_ : model_->trackPosition();
  if (info->fMask & SIF_RANGE) {
    info->nMin = model_->minimum();
    info->nMax = model_->maximum();
  }
  return TRUE;
}

// The image depends on part, orientation and hover, and is stretched over the part's rectangle.
void SkinScrollBar::DrawPart(HDC dc, int part, bool hot, bool) {
  const Rect r = model_->PartRect(part);
  HBITMAP image = skin_.images[ScrollSkinImage(part, model_->vertical(), hot)];
  StretchBitmap(dc, image, {r.left, r.top, r.right, r.bottom});
}

void SkinScrollBar::DrawTrackAndThumb(HDC dc) {
  const Rect before = model_->PartRect(kScrollPageBack);
  const Rect after = model_->PartRect(kScrollPageForward);
  HBITMAP track = skin_.images[kSkinTrack];
  // With no thumb, a single track image spans from the start of the back page area to the end of
  // the forward one.
  if (model_->ThumbLength() == 0) {
    const Rect whole{before.left, before.top, after.right, after.bottom};
    StretchBitmap(dc, track, {whole.left, whole.top, whole.right, whole.bottom});
    return;
  }
  StretchBitmap(dc, track, {before.left, before.top, before.right, before.bottom});
  StretchBitmap(dc, track, {after.left, after.top, after.right, after.bottom});
  DrawPart(dc, kScrollThumb, model_->hotPart() == kScrollThumb, false);
}

void SkinScrollBar::OnPaint() {
  // BeginPaint runs even when there is no model, so the update region is still validated.
  winui::PaintDC paint(hwnd_);
  if (!model_) return;
  RECT client;
  GetClientRect(hwnd_, &client);
  winui::MemoryCanvas canvas(paint.Get(), client.right, client.bottom);
  DrawPart(canvas.Get(), kScrollArrowBack, false, false);
  DrawPart(canvas.Get(), kScrollArrowForward, false, false);
  DrawTrackAndThumb(canvas.Get());
  canvas.CopyTo();
}

void SkinScrollBar::RedrawPart(int part, bool hot, bool pressed) {
  // Page areas have no image of their own. Redrawing the thumb also redraws the track, which
  // covers its old place.
  if (part == kScrollNoPart || part == kScrollPageBack || part == kScrollPageForward) return;
  winui::WindowDC dc(hwnd_);
  if (part == kScrollThumb)
    DrawTrackAndThumb(dc.Get());
  else
    DrawPart(dc.Get(), part, hot, pressed);
}

void SkinScrollBar::RedrawTrackAndThumb() {
  winui::WindowDC dc(hwnd_);
  DrawTrackAndThumb(dc.Get());
}

void SkinScrollBar::Carry(const ScrollAction& action) {
  // Timers are stopped before any are started, so an action that does both restarts them.
  if (action.stopTimers) {
    KillTimer(hwnd_, kScrollDelayTimerId);
    KillTimer(hwnd_, kScrollRepeatTimerId);
    autoRepeat_ = false;
  }
  if (action.startDelayTimer) SetTimer(hwnd_, kScrollDelayTimerId, kScrollDelayMs, nullptr);
  if (action.startRepeatTimer) {
    autoRepeat_ = true;
    SetTimer(hwnd_, kScrollRepeatTimerId, kScrollRepeatMs, nullptr);
  }
  if (action.redrawThumb) RedrawTrackAndThumb();
  if (action.notify) {
    const UINT message = model_->vertical() ? WM_VSCROLL : WM_HSCROLL;
    // While the parent handles it, the track position asked for is the one notified (the
    // message's high word holds only 16 bits of it).
    notifying_ = action.notify->position;
    SendMessageA(GetParent(hwnd_), message,
                 MAKEWPARAM(action.notify->code, action.notify->position),
                 reinterpret_cast<LPARAM>(hwnd_));
    notifying_.reset();
  }
}

void SkinScrollBar::OnLeftButtonDown(POINT point, UINT) {
  // Capture keeps the moves and the release coming while the pointer is outside the bar.
  SetCapture(hwnd_);
  const ScrollAction action = model_->Press(Along(point));
  const int pressed = model_->pressedPart();
  if (pressed == kScrollArrowBack || pressed == kScrollArrowForward) {
    arrowShownPressed_ = true;
    RedrawPart(pressed, false, true);
  }
  Carry(action);
}

void SkinScrollBar::OnTimer(UINT_PTR id) {
  if (id == kScrollDelayTimerId) {
    // The model decides from the press what the end of the delay starts.
    Carry(model_->OnDelayTimer());
  } else if (id == kScrollRepeatTimerId) {
    // The cursor is read again because the pointer may have left the pressed part since the press.
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(hwnd_, &cursor);
    ScrollAction action = model_->OnRepeatTimer(Along(cursor));
    // Only the repeat timer stops here; the press itself lasts until the release.
    if (action.stopTimers) {
      KillTimer(hwnd_, kScrollRepeatTimerId);
      autoRepeat_ = false;
      action.stopTimers = false;
    }
    Carry(action);
  } else {
    Default();
  }
}

void SkinScrollBar::OnMouseMove(POINT point, UINT) {
  // A leave is asked for once per entry; OnMouseLeave clears the flag, so the next move asks
  // again.
  if (!leaveTracking_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
    leaveTracking_ = TrackMouseEvent(&track) != FALSE;
  }
  if (model_->dragging()) {
    Carry(model_->DragTo(Along(point)));
    return;
  }
  const int pressed = model_->pressedPart();
  // While an arrow is held, it looks pressed only while the pointer is inside it, and it is
  // redrawn only when that changes. Other pressed parts ignore moves.
  if (pressed != kScrollNoPart) {
    if (pressed == kScrollArrowBack || pressed == kScrollArrowForward) {
      RECT r{model_->PartRect(pressed).left, model_->PartRect(pressed).top,
             model_->PartRect(pressed).right, model_->PartRect(pressed).bottom};
      const bool inside = PtInRect(&r, point) != FALSE;
      if (inside != arrowShownPressed_) {
        arrowShownPressed_ = inside;
        RedrawPart(pressed, false, inside);
      }
    }
    return;
  }
  if (auto change = model_->Hover(Along(point))) {
    RedrawPart(change->previous, false, false);
    RedrawPart(change->current, true, false);
  }
}

void SkinScrollBar::OnMouseLeave() {
  leaveTracking_ = false;
  if (auto change = model_->Leave()) RedrawPart(change->previous, false, false);
}

void SkinScrollBar::OnLeftButtonUp(POINT, UINT) {
  ReleaseCapture();
  // The pressed part is read before Release, so the arrow held until now is known. It is then
  // redrawn hot and not pressed.
  const int pressed = model_->pressedPart();
  const ScrollAction action = model_->Release();
  Carry(action);
  if (pressed == kScrollArrowBack || pressed == kScrollArrowForward)
    RedrawPart(pressed, true, false);
  arrowShownPressed_ = false;
}

}  // namespace zuno::skin::win32
