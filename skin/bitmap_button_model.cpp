#include "skin/bitmap_button_model.h"

namespace zuno::skin {

std::uint32_t OwnerDrawButtonStyle(std::uint32_t style) {
  return ((style & ~std::uint32_t{0xFF}) | ((style & 0xFF) | kButtonStyleOwnerDraw)) &
         ~kWindowStyleTabStop;
}

Rect BitmapButtonRect(const ControlSpec& spec, int bitmapWidth, int bitmapHeight) {
  return {spec.rect.left, spec.rect.top, spec.rect.left + bitmapWidth,
          spec.rect.top + bitmapHeight};
}

CaptionOrigin CaptionPosition(int clientLeft, int clientHeight, int textHeight) {
  return {clientLeft + 5, clientHeight / 2 - textHeight / 2};
}

bool BitmapButtonState::SetCheck(bool checked) {
  if (checked == checked_) return false;
  checked_ = checked;
  return true;
}

ButtonImage BitmapButtonState::Image(bool pressed, bool disabled) const {
  // A check box never shows the over image: its face tells only on or off.
  if (toggleMode_) {
    if (disabled) return ButtonImage::kDisabled;
    return checked_ ? ButtonImage::kDown : ButtonImage::kNormal;
  }
  if (checked_ && !disabled) return ButtonImage::kDown;
  if (pressed) return ButtonImage::kDown;
  if (hover_) return ButtonImage::kOver;
  if (disabled) return ButtonImage::kDisabled;
  return ButtonImage::kNormal;
}

HoverActions BitmapButtonState::OnMouseMove(const MouseMoveFacts& facts) {
  HoverActions actions;
  // A press that started elsewhere and slides in does not light the button.
  if (facts.leftButtonDown && !hover_) return actions;
  if (!facts.holdsCapture && facts.applicationActive && facts.hasOwnerOrParent) {
    hover_ = true;
    actions.notifyEnter = actions.captureMouse = actions.repaint = true;
    return actions;
  }
  if (facts.underPointer != PointerTarget::kOtherWindow) return actions;
  if (hover_) {
    hover_ = false;
    actions.notifyLeave = actions.repaint = true;
  }
  // With the button held the capture stays, so the release still reaches this button.
  actions.releaseCapture = !facts.leftButtonDown;
  return actions;
}

HoverActions BitmapButtonState::OnCaptureLost() {
  HoverActions actions;
  if (hover_) actions.releaseCapture = actions.repaint = true;
  return actions;
}

HoverActions BitmapButtonState::OnFocusLost() {
  hover_ = false;
  HoverActions actions;
  actions.notifyLeave = actions.repaint = true;
  return actions;
}

bool BitmapButtonState::OnLeftButtonUp() {
  if (!toggleMode_) return false;
  checked_ = !checked_;
  return true;
}

}  // namespace zuno::skin
