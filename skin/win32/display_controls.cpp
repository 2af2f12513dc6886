/*
 * Implements three display-only child windows and the helpers that place them by control string.
 * StateImage cuts three pictures at one rectangle with CutBitmaps and paints the one
 * StateImagePicture chooses for the current state. TextLabel and QuickHelpBar keep their text in a
 * member, copy it into the window text, and paint through a buffer. CreateStateImage uses the
 * parsed rectangle both as the window's place and as the cut position in the page pictures.
 */
#include "skin/win32/display_controls.h"

#include "skin/control_spec.h"
#include "skin/skin_menu_model.h"
#include "skin/skin_resources.h"
#include "skin/win32/bitmaps.h"
#include "skin/win32/fonts.h"

namespace zuno::skin::win32 {

bool StateImage::Create(const RECT& rect, HWND parent, int id) {
  return winui::Window::Create("ZunoStateImage", WS_CHILD | WS_VISIBLE, 0, parent, rect, id);
}

void StateImage::SetPictures(int left, int top, int right, int bottom, HBITMAP first,
                             HBITMAP second, HBITMAP third) {
  // The window's device context makes the cut bitmaps compatible with the screen the control draws
  // on.
  winui::WindowDC dc(hwnd_);
  CutBitmaps(dc.Get(), RECT{left, top, right, bottom},
             {{&pictures_[0], first}, {&pictures_[1], second}, {&pictures_[2], third}});
}

void StateImage::SetState(int state) {
  state_ = state;
  RedrawNow();
}

void StateImage::OnPaint() {
  winui::PaintDC paint(hwnd_);
  const int picture = StateImagePicture(state_);
  // Only indices 0 to 2 can reach the array; any other picture number draws nothing.
  if (picture >= 0 && picture < 3) DrawBitmap(paint.Get(), pictures_[picture].Get(), 0, 0);
}

bool TextLabel::Create(const RECT& rect, HWND parent, int id) {
  return winui::Window::Create("ZunoTextLabel", WS_CHILD | WS_VISIBLE, 0, parent, rect, id);
}

void TextLabel::SetText(std::string_view text, bool highlighted) {
  text_.assign(text);
  highlighted_ = highlighted;
  // The window text too, for screen readers and for tests reading the window from outside.
  SetWindowTextA(hwnd_, text_.c_str());
  // No erase is needed, because OnPaint fills the whole client area.
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void TextLabel::SetBackgroundColour(COLORREF colour) {
  background_ = colour;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void TextLabel::SetCompact(bool on) {
  compact_ = on;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void TextLabel::OnPaint() {
  winui::BufferedPaint canvas(hwnd_);
  RECT client = canvas.Client();
  winui::Brush fill(CreateSolidBrush(background_));
  FillRect(canvas.Get(), &client, fill.Get());
  // Compact labels get the narrower font here and, below, left alignment in place of centring.
  winui::Font font = MakeFont(kSkinFace, 12, compact_ ? 5 : 7, FW_NORMAL);
  winui::Selection selection(canvas.Get(), font.Get());
  SetBkMode(canvas.Get(), TRANSPARENT);
  // Highlighted text is drawn white; all other text is grey.
  SetTextColor(canvas.Get(), highlighted_ ? 0xFFFFFF : 0x737373);
  DrawTextA(canvas.Get(), text_.c_str(), static_cast<int>(text_.size()), &client,
            DT_SINGLELINE | DT_VCENTER | (compact_ ? DT_LEFT : DT_CENTER));
  canvas.CopyTo();
}

void TextLabel::OnMouseMove(POINT, UINT) {
  // Every pointer move over the label passes its help text on, as long as help is enabled and a
  // hover help is set.
  if (helpEnabled_ && hoverHelp_) hoverHelp_->Hover(helpText_);
}

bool QuickHelpBar::Create(const RECT& rect, HWND parent, int id) {
  // The background picture is loaded on each Create, before the window exists.
  background_ = LoadBitmapResource(kBmpQuickHelpBar);
  return winui::Window::Create("ZunoQuickHelpBar", WS_CHILD | WS_VISIBLE, 0, parent, rect, id);
}

void QuickHelpBar::SetText(std::string_view text) {
  text_.assign(text);
  SetWindowTextA(hwnd_, text_.c_str());
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void QuickHelpBar::OnPaint() {
  winui::BufferedPaint canvas(hwnd_);
  RECT client = canvas.Client();
  DrawBitmap(canvas.Get(), background_.Get(), 0, 0);
  // An empty line leaves only the background picture showing.
  const std::string line = QuickHelpLine(text_);
  if (!line.empty()) {
    winui::Font font = MakeFont(kSkinFace, 12, 6, FW_NORMAL);
    winui::Selection selection(canvas.Get(), font.Get());
    SetBkMode(canvas.Get(), TRANSPARENT);
    SetTextColor(canvas.Get(), 0x646464);
    DrawTextA(canvas.Get(), line.c_str(), static_cast<int>(line.size()), &client,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  }
  canvas.CopyTo();
}

bool CreateLabel(HWND parent, TextLabel& label, std::string_view spec, HoverHelp* help, int id) {
  const ControlSpec parsed = ParseControlSpec(spec);
  const Rect& r = parsed.rect;
  if (!label.Create({r.left, r.top, r.right, r.bottom}, parent, id)) return false;
  label.SetHelpText(parsed.tip);
  label.SetHoverHelp(help);
  return true;
}

bool CreateStateImage(HWND parent, StateImage& image, std::string_view spec, int id,
                      HBITMAP first, HBITMAP second, HBITMAP third) {
  const Rect r = ParseControlSpec(spec).rect;
  if (!image.Create({r.left, r.top, r.right, r.bottom}, parent, id)) return false;
  // The rectangle is in parent coordinates, so each picture is the part of its page picture that
  // lies under the control.
  image.SetPictures(r.left, r.top, r.right, r.bottom, first, second, third);
  return true;
}

}  // namespace zuno::skin::win32
