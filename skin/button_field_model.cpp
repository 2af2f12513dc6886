/*
 * Runs the field's rules as a state machine over three indices: the hovered, the pressed and the
 * lit button, each -1 for none. Each event builds a new FieldActions for the window to carry out.
 * HoverTo is the only place the hover moves, and it records the leave, the enter and the repaints
 * of both buttons. A press pins the hover to the pressed button until a release or a lost capture
 * clears pressed_.
 */
#include "skin/button_field_model.h"

namespace zuno::skin {

// The first match wins, so where rectangles overlap the lower index takes the point.
int ButtonFieldModel::ButtonAt(int x, int y) const {
  for (int i = 0; i < count(); ++i)
    if (Contains(button(i), x, y)) return i;
  return -1;
}

ButtonImage ButtonFieldModel::ImageOf(int button) const {
  // A held button shows down only while the pointer is on it; dragged off, it shows normal.
  if (button == pressed_ && button == hovered_) return ButtonImage::kDown;
  if (button == hovered_ || button == lit_) return ButtonImage::kOver;
  return ButtonImage::kNormal;
}

void ButtonFieldModel::HoverTo(int button, FieldActions& actions) {
  if (button == hovered_) return;
  if (hovered_ >= 0) {
    actions.left = hovered_;
    actions.repaint.push_back(hovered_);
  }
  hovered_ = button;
  if (hovered_ >= 0) {
    actions.entered = hovered_;
    actions.repaint.push_back(hovered_);
  }
}

FieldActions ButtonFieldModel::OnMove(int under, bool leftButtonDown, bool applicationActive) {
  FieldActions actions;
  if (pressed_ >= 0) {
    // Held: only the pressed button lights, down while the pointer is on it, and the capture
    // stays so that the release comes here wherever it is.
    HoverTo(under == pressed_ ? pressed_ : -1, actions);
    return actions;
  }
  // A press that began elsewhere and slides in lights nothing.
  if (leftButtonDown && hovered_ < 0) return actions;
  HoverTo(applicationActive ? under : -1, actions);
  if (hovered_ >= 0)
    actions.capture = actions.entered >= 0;
  else
    actions.release = true;
  return actions;
}

FieldActions ButtonFieldModel::OnLeftButtonDown(int under) {
  FieldActions actions;
  if (under < 0) return actions;
  HoverTo(under, actions);
  pressed_ = under;
  actions.capture = true;
  // A press on the button already hovered makes HoverTo add nothing, so the button is queued here
  // to show down.
  if (actions.entered < 0) actions.repaint.push_back(under);
  return actions;
}

FieldActions ButtonFieldModel::OnLeftButtonUp(int under) {
  FieldActions actions;
  if (pressed_ < 0) return actions;
  const int pressed = pressed_;
  pressed_ = -1;
  if (under == pressed) actions.clicked = pressed;
  HoverTo(under, actions);
  // This repaints the released button unless HoverTo already queued it. For example, a release
  // over the held button gives left and entered of -1, so it is repainted here once.
  if (actions.left != pressed && actions.entered != pressed) actions.repaint.push_back(pressed);
  if (hovered_ < 0) actions.release = true;
  return actions;
}

FieldActions ButtonFieldModel::OnCaptureLost() {
  FieldActions actions;
  const int pressed = pressed_;
  pressed_ = -1;
  HoverTo(-1, actions);
  if (pressed >= 0 && actions.left != pressed) actions.repaint.push_back(pressed);
  return actions;
}

FieldActions ButtonFieldModel::Light(int button) {
  FieldActions actions;
  if (button == lit_) return actions;
  if (lit_ >= 0) actions.repaint.push_back(lit_);
  lit_ = button >= 0 && button < count() ? button : -1;
  if (lit_ >= 0) actions.repaint.push_back(lit_);
  return actions;
}

}  // namespace zuno::skin
