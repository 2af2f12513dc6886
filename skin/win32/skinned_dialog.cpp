/*
 * Runs the skinned dialogs: the dialog template gives a 100×100 window (a child page or a popup),
 * OnInitDialog then loads the mask and background bitmaps, resizes the window to the background,
 * builds the subclass's controls, cuts the window to the mask's shape and centres popups. OnPaint
 * paints the background and the subclass's texts off screen in one copy. OnUserMessage decodes the
 * controls' private messages into the virtual hooks the subclasses override, and OnDestroy frees
 * the two bitmaps.
 */
#include "skin/win32/skinned_dialog.h"

#include "core/trace.h"
#include "skin/control_messages.h"
#include "skin/win32/bitmap_edit.h"
#include "skin/win32/bitmaps.h"

namespace zuno::skin::win32 {
namespace {

// Centres a top-level window over its owner, or over the screen without one.
void CentreOverOwner(HWND window) {
  // With no usable owner rectangle the screen's work area is used. For example, a 1920-wide area
  // and a 400-wide window give left = 0 + (1920 − 400) / 2 = 760.
  RECT area;
  HWND owner = GetWindow(window, GW_OWNER);
  // The owner must exist, be visible and report its rectangle; otherwise `area` is filled from the
  // work area instead.
  if (!owner || !IsWindowVisible(owner) || !GetWindowRect(owner, &area))
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  RECT own;
  GetWindowRect(window, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  // The offsets go negative when the window is larger than the area, which places it partly
  // outside.
  SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

winui::DialogTemplate SkinnedDialog::MakeTemplate() const {
  // DS_CONTROL lets the dialog manager tab through a page as part of its main window.
  if (kind_ == Kind::kPage)
    return winui::DialogTemplate(WS_CHILD | WS_CLIPCHILDREN | DS_CONTROL, 0, 100, 100);
  // The 100×100 size is provisional: OnInitDialog resizes the window to the background bitmap.
  return winui::DialogTemplate(WS_POPUP | WS_CLIPCHILDREN, 0, 100, 100);
}

bool SkinnedDialog::OnInitDialog() {
  mask_ = LoadBitmapResource(maskId_);
  background_ = LoadBitmapResource(backgroundId_);
  const SIZE size = BitmapSize(background_.Get());
  // Only the size changes here; the position is set later by centring (popups) or left to the
  // parent (pages).
  SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  if (!CreateControls()) {
    Trace("SkinnedDialog: a control could not be made\n");
    // End(-1) is how a failed control creation reaches the caller as RunModal's −1.
    End(-1);
    return false;
  }
  // Shaping follows the resize and control creation, with white as the mask's key colour.
  ShapeWindow(hwnd_, mask_.Get(), 0xFFFFFF);
  if (!(GetWindowLongA(hwnd_, GWL_STYLE) & WS_CHILD)) CentreOverOwner(hwnd_);
  return true;
}

// The whole face is composed off screen and copied once. Together with OnEraseBackground returning
// true, this means no half-drawn frame is ever shown.
void SkinnedDialog::OnPaint() {
  winui::PaintDC paint(hwnd_);
  RECT client;
  GetClientRect(hwnd_, &client);
  winui::MemoryCanvas canvas(paint.Get(), client.right - client.left, client.bottom - client.top);
  DrawBitmap(canvas.Get(), background_.Get(), 0, 0);
  OnPaintFace(canvas.Get());
  canvas.CopyTo(client.left, client.top);
}

void SkinnedDialog::OnLeftButtonDown(POINT point, UINT) {
  // A page embedded in the main window drags the main window, not itself.
  const bool page = (GetWindowLongA(hwnd_, GWL_STYLE) & WS_CHILD) != 0;
  HWND target = page ? GetParent(hwnd_) : hwnd_;
  // Posting WM_NCLBUTTONDOWN with HTCAPTION makes the system treat the click as a grab of the
  // target's caption, so the drag moves that window.
  PostMessageA(target, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
  Default();
}

LRESULT SkinnedDialog::OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The slider and spin notifications carry the value in wParam and the control's id in lParam.
    // This matches what the controls post.
    case UM_SLIDER_CHANGED:
      OnSliderChanged(static_cast<int>(lParam), static_cast<int>(wParam));
      return 0;
    case UM_SPIN_CHANGED:
      OnSpinChanged(static_cast<int>(lParam), static_cast<int>(wParam));
      return 0;
    case UM_CONTROL_HOVER:
      OnControlHover(wParam != 0, static_cast<int>(lParam));
      return 0;
    case UM_QUICK_HELP:
      OnQuickHelp(wParam != 0);
      return 0;
    case UM_EDIT_ENTER:
      OnEditEnter();
      return 0;
    case UM_LIST_EDIT_DONE:
      OnListEditDone(static_cast<int>(wParam));
      return 0;
    case UM_LIST_CONTEXT:
      OnListContext();
      return 0;
    case UM_HOOK_KEY:
      // Bit 0x80 of lParam marks a key release.
      OnHookKey(static_cast<UINT>(wParam), (lParam & 0x80) != 0);
      return 0;
    default:
      // The edit's kill-focus message id is obtained from a function rather than a constant. It is
      // therefore tested in the default branch, before everything else falls through to
      // OnPrivateMessage.
      if (message == BitmapEdit::KillFocusMessage()) {
        OnEditKillFocus();
        return 0;
      }
      return OnPrivateMessage(message, wParam, lParam);
  }
}

void SkinnedDialog::OnDestroy() {
  // The default handling runs first, so the window is gone before the bitmaps it was painted and
  // shaped from are freed.
  Default();
  mask_.Reset();
  background_.Reset();
}

}  // namespace zuno::skin::win32
