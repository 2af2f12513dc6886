/*
 * Joins the button's state model to the platform's window messages. `CreateBitmapButton` and
 * `CreatePageButton` make an owner-drawn push button, attach it, and give it faces: either four
 * held bitmaps, or a shared `LoadedPagePictures` read from an offset `origin_`. On each draw the
 * state model picks an image, `ImageFor` takes it from the page pictures when set and from the
 * held bitmaps otherwise, and it is blitted from `origin_`. Mouse, capture and focus messages pass
 * through `Default()`, then into `state_`, whose `HoverActions` are carried out by `Carry` in a
 * fixed order: capture, enter, leave, repaint, release.
 */
#include "skin/win32/bitmap_button.h"

#include <initializer_list>
#include <utility>

#include "skin/control_messages.h"
#include "skin/control_spec.h"
#include "skin/mask_region.h"
#include "skin/skin_colours.h"
#include "skin/win32/bitmaps.h"
#include "skin/win32/fonts.h"

namespace zuno::skin::win32 {

// The style is read before it is replaced, so the state model learns from the original style
// whether this is a push button or a check box. The invalidation then lets the owner-drawn face
// appear.
bool BitmapButton::AttachButton(HWND button) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE));
  if (!AttachOwnerDrawn(button, style)) return false;
  SetWindowLongA(button, GWL_STYLE, static_cast<LONG>(OwnerDrawButtonStyle(style)));
  InvalidateRect(button, nullptr, FALSE);
  return true;
}

// `state_` is rebuilt only once `Attach` succeeds. A failed attach leaves the earlier state
// untouched.
bool BitmapButton::AttachOwnerDrawn(HWND button, DWORD originalStyle) {
  if (!Attach(button)) return false;
  state_ = BitmapButtonState(originalStyle);
  return true;
}

void BitmapButton::DropFrameAndTabStop() {
  if (!hwnd_) return;
  // Each change of a style costs the platform a round of messages: none when there is none.
  const LONG style = GetWindowLongA(hwnd_, GWL_STYLE);
  // Only the border and tab-stop bits are cleared; every other style bit is kept.
  const LONG plain = style & ~(WS_BORDER | WS_TABSTOP);
  if (plain != style) SetWindowLongA(hwnd_, GWL_STYLE, plain);
}

void BitmapButton::SetBitmaps(winui::Bitmap normal, winui::Bitmap over, winui::Bitmap down,
                              winui::Bitmap disabled) {
  normal_ = std::move(normal);
  over_ = std::move(over);
  down_ = std::move(down);
  disabled_ = std::move(disabled);
  // Dropping the page pictures and zeroing `origin_` sends `ImageFor` back to the held bitmaps and
  // starts blits at their corner.
  pagePictures_.reset();
  origin_ = POINT{};
}

void BitmapButton::LoadBitmaps(const ButtonFaces& faces) {
  SetBitmaps(LoadBitmapResource(faces.normal), LoadBitmapResource(faces.over),
             LoadBitmapResource(faces.down), LoadBitmapResource(faces.disabled));
}

void BitmapButton::ShowPagePieces(const RECT& piece,
                                  std::shared_ptr<const LoadedPagePictures> pictures) {
  // This must come first: `SetBitmaps` clears `pagePictures_` and `origin_`, so it would wipe the
  // values set below.
  SetBitmaps({}, {}, {}, {});
  const CutGeometry cut = CutBitmapGeometry(piece.left, piece.top, piece.right, piece.bottom);
  // The piece's source corner within the page becomes `origin_`, so each blit reads this button's
  // piece rather than the page's top-left corner.
  origin_ = POINT{cut.sourceX, cut.sourceY};
  pagePictures_ = std::move(pictures);
  DropFrameAndTabStop();
}

void BitmapButton::SetBitmapsFromPages(int left, int top, int right, int bottom, HBITMAP pageNormal,
                                       HBITMAP pageOver, HBITMAP pageDown, HBITMAP pageDisabled) {
  // Clearing first also drops any shared page pictures. `CutBitmaps` then fills each held bitmap
  // from the page paired with it, through a DC of this window.
  SetBitmaps({}, {}, {}, {});
  winui::WindowDC dc(hwnd_);
  CutBitmaps(dc.Get(), RECT{left, top, right, bottom},
             {{&normal_, pageNormal}, {&over_, pageOver}, {&down_, pageDown}, {&disabled_, pageDisabled}});
  DropFrameAndTabStop();
}

void BitmapButton::SetCheck(bool checked) {
  // The button repaints only when the state reports a change and a window is attached.
  if (state_.SetCheck(checked) && hwnd_) Repaint();
}

HBITMAP BitmapButton::ImageFor(ButtonImage image) const {
  // Page pictures take precedence over the held bitmaps. `kNormal` falls through to the normal
  // image.
  if (pagePictures_) return pagePictures_->Picture(image);
  switch (image) {
    case ButtonImage::kOver:
      return over_.Get();
    case ButtonImage::kDown:
      return down_.Get();
    case ButtonImage::kDisabled:
      return disabled_.Get();
    case ButtonImage::kNormal:
      break;
  }
  return normal_.Get();
}

bool BitmapButton::OnReflectedDrawItem(const DRAWITEMSTRUCT& drawn) {
  const DRAWITEMSTRUCT* item = &drawn;
  const bool pressed = (item->itemState & ODS_SELECTED) != 0;
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  HBITMAP image = ImageFor(state_.Image(pressed, disabled));
  RECT client;
  GetClientRect(hwnd_, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  if (caption_.empty()) {
    // With no caption and no image nothing is painted, yet the item still counts as handled.
    if (!image) return true;
    winui::MemoryDC source(item->hDC);
    winui::Selection selection(source.Get(), image);
    // The blit covers the client size and starts at `origin_` in the source picture.
    BitBlt(item->hDC, 0, 0, width, height, source.Get(), origin_.x, origin_.y, SRCCOPY);
    return true;
  }
  // With a caption, picture and text are composed off-screen and copied in one step.
  winui::MemoryCanvas canvas(item->hDC, width, height);
  if (image) {
    winui::MemoryDC source(canvas.Get());
    winui::Selection selection(source.Get(), image);
    BitBlt(canvas.Get(), 0, 0, width, height, source.Get(), origin_.x, origin_.y, SRCCOPY);
  }
  winui::Font font = MakeFont(kSkinFace, 14, 0, FW_NORMAL);
  winui::Selection fontSelection(canvas.Get(), font.Get());
  SetBkMode(canvas.Get(), TRANSPARENT);
  SetTextColor(canvas.Get(), kCaptionColour);
  SIZE text{};
  GetTextExtentPoint32A(canvas.Get(), caption_.c_str(), static_cast<int>(caption_.size()), &text);
  const CaptionOrigin origin = CaptionPosition(client.left, height, text.cy);
  TextOutA(canvas.Get(), origin.x, origin.y, caption_.c_str(), static_cast<int>(caption_.size()));
  canvas.CopyTo();
  return true;
}

void NotifyHover(HWND control, HoverHelp* help, std::string_view text, bool entering, int helpId) {
  // The help text is set before the parent hears the message, and the help is posted only after
  // it.
  if (help) help->SetText(text);
  PostMessageA(GetParent(control), UM_CONTROL_HOVER, entering ? 1 : 0, helpId);
  if (help) help->Post(entering);
}

void ActivateOwner(HWND control) {
  HWND owner = GetAncestor(control, GA_ROOT);
  // `SetActiveWindow` is skipped when the root is already active.
  if (owner && GetActiveWindow() != owner) SetActiveWindow(owner);
}

void BitmapButton::Notify(bool entering) {
  NotifyHover(hwnd_, hoverHelp_, helpText_, entering, helpId);
}

void BitmapButton::Carry(const HoverActions& actions) {
  if (actions.captureMouse) SetCapture(hwnd_);
  if (actions.notifyEnter) Notify(true);
  if (actions.notifyLeave) Notify(false);
  if (actions.repaint) Repaint();
  if (actions.releaseCapture) ReleaseCapture();
}

void BitmapButton::OnMouseMove(POINT point, UINT keys) {
  // The platform's own handling runs first; the state model then decides from the gathered facts.
  Default();
  MouseMoveFacts facts;
  facts.leftButtonDown = (keys & MK_LBUTTON) != 0;
  facts.holdsCapture = GetCapture() == hwnd_;
  facts.applicationActive = GetActiveWindow() != nullptr;
  facts.hasOwnerOrParent = GetParent(hwnd_) != nullptr || GetWindow(hwnd_, GW_OWNER) != nullptr;
  POINT screen = point;
  ClientToScreen(hwnd_, &screen);
  HWND under = WindowFromPoint(screen);
  // A null window, this button, or any other window are the three cases the state model tells
  // apart.
  facts.underPointer = !under           ? PointerTarget::kNoWindow
                       : under == hwnd_ ? PointerTarget::kThisButton
                                        : PointerTarget::kOtherWindow;
  Carry(state_.OnMouseMove(facts));
}

void BitmapButton::OnCaptureChanged(HWND newCapture) {
  Default();
  // A capture taken by this same button is not a loss.
  if (newCapture == hwnd_) return;
  // The capture is already gone; only the repaint is left to do.
  if (state_.OnCaptureLost().repaint) Repaint();
}

void BitmapButton::OnKillFocus(HWND) {
  Default();
  Carry(state_.OnFocusLost());
}

void BitmapButton::OnLeftButtonDown(POINT, UINT) {
  // The owner is activated before default handling, so the press lands on an active window.
  ActivateOwner(hwnd_);
  Default();
}

void BitmapButton::OnLeftButtonUp(POINT, UINT) {
  // When the state model takes the release, default handling is skipped. The button repaints and
  // itself sends `BN_CLICKED`, carrying its control id, to its parent.
  if (!state_.OnLeftButtonUp()) {
    Default();
    return;
  }
  Repaint();
  const int id = GetDlgCtrlID(hwnd_);
  SendMessageA(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(hwnd_));
}

namespace {

// A push button made owner-drawn by `button`, at the rectangle. It is made in the style it
// keeps: a window made by the hundred must not pay for changing it after.
bool MakeButtonWindow(HWND parent, BitmapButton& button, const Rect& r, int id) {
  // The owner-drawn style is given at creation. `kPushButton` is then passed as the original style
  // so the state model treats the button as a push button.
  constexpr DWORD kPushButton = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
  HWND window = CreateWindowExA(0, "BUTTON", "", OwnerDrawButtonStyle(kPushButton), r.left, r.top,
                                r.right - r.left, r.bottom - r.top, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleA(nullptr), nullptr);
  if (!window) return false;
  if (button.AttachOwnerDrawn(window, kPushButton)) return true;
  // A window that fails to attach is destroyed rather than left behind.
  DestroyWindow(window);
  return false;
}

}  // namespace

bool CreateBitmapButton(HWND parent, BitmapButton& button, std::string_view spec,
                        const ButtonFaces& faces, bool toggle, HoverHelp* help, int id) {
  // The normal bitmap is required because its size sizes the window. The other three may be
  // missing, in which case those states draw nothing.
  winui::Bitmap normal = LoadBitmapResource(faces.normal);
  if (!normal) return false;
  winui::Bitmap over = LoadBitmapResource(faces.over);
  winui::Bitmap down = LoadBitmapResource(faces.down);
  winui::Bitmap disabled = LoadBitmapResource(faces.disabled);
  const ControlSpec parsed = ParseControlSpec(spec);
  const SIZE size = BitmapSize(normal.Get());
  // The rectangle comes from the spec's position and the normal bitmap's width and height.
  if (!MakeButtonWindow(parent, button, BitmapButtonRect(parsed, size.cx, size.cy), id))
    return false;
  button.SetBitmaps(std::move(normal), std::move(over), std::move(down), std::move(disabled));
  // Check state and options are set only after the window is attached.
  button.SetCheck(false);
  button.SetHelpText(parsed.tip);
  button.SetToggleMode(toggle);
  button.SetHoverHelp(help);
  return true;
}

LoadedPagePictures::LoadedPagePictures(const ButtonFaces& faces)
    : faces_(faces), normal_(LoadBitmapResource(faces.normal)), pictures_{normal_.Get()} {}

LoadedPagePictures::LoadedPagePictures(HBITMAP normal, const ButtonFaces& faces)
    : faces_(faces), pictures_{normal} {}

HBITMAP LoadedPagePictures::Picture(ButtonImage image) const {
  // A slot loads only while null. A failed load leaves it null, so the next call tries again.
  const auto load = [](winui::Bitmap& held, HBITMAP& picture, int id) {
    if (!picture) {
      held = LoadBitmapResource(id);
      picture = held.Get();
    }
    return picture;
  };
  switch (image) {
    case ButtonImage::kOver:
      return load(over_, pictures_.over, faces_.over);
    case ButtonImage::kDown:
      return load(down_, pictures_.down, faces_.down);
    case ButtonImage::kDisabled:
      return load(disabled_, pictures_.disabled, faces_.disabled);
    case ButtonImage::kNormal:
      break;
  }
  return pictures_.normal;
}

const PagePictures& LoadedPagePictures::get() const {
  // Asking for each of the three other pictures forces them to load before the whole set is
  // returned.
  for (ButtonImage image : {ButtonImage::kOver, ButtonImage::kDown, ButtonImage::kDisabled})
    Picture(image);
  return pictures_;
}

bool CreatePageButton(HWND parent, BitmapButton& button, std::string_view spec,
                      std::shared_ptr<const LoadedPagePictures> pages, bool toggle, HoverHelp* help,
                      int id) {
  const ControlSpec parsed = ParseControlSpec(spec);
  // The spec's own rectangle is used as given, unlike `CreateBitmapButton`, which sizes the button
  // from its bitmap.
  const Rect& r = parsed.rect;
  if (!MakeButtonWindow(parent, button, r, id)) return false;
  button.ShowPagePieces(RECT{r.left, r.top, r.right, r.bottom}, std::move(pages));
  button.SetCheck(false);
  button.SetHelpText(parsed.tip);
  button.SetToggleMode(toggle);
  button.SetHoverHelp(help);
  return true;
}

}  // namespace zuno::skin::win32
