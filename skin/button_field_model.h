// A field of page buttons drawn by one window: the rules of which button is under the
// pointer, which is held down and which face each shows, without a window. A window that
// holds forty buttons costs the platform one window to make and paint instead of forty.
//
// The buttons behave as the toolkit's own button does: the one under the pointer lights
// (while the application is active) and the field holds the mouse capture while one is lit
// or held, so that leaving it is seen at once; a press lights the button down, and a release
// over the same button is its click. A press that began elsewhere lights nothing.
#pragma once

#include <utility>
#include <vector>

#include "skin/bitmap_button_model.h"
#include "skin/geometry.h"

namespace zuno::skin {

// What the window must do after an event, in this order: repaint the buttons, take or give
// up the capture, tell of the hover that ended and the one that began, then the click.
struct FieldActions {
  std::vector<int> repaint;
  bool capture = false;
  bool release = false;
  int left = -1;     // the button no longer under the pointer
  int entered = -1;  // the button now under the pointer
  int clicked = -1;
  friend bool operator==(const FieldActions&, const FieldActions&) = default;
};

class ButtonFieldModel {
 public:
  explicit ButtonFieldModel(std::vector<Rect> buttons = {}) : buttons_(std::move(buttons)) {}

  int count() const { return static_cast<int>(buttons_.size()); }
  const Rect& button(int index) const { return buttons_[static_cast<std::size_t>(index)]; }
  // The button at the point, -1 for none (the field's gaps belong to the window beneath).
  int ButtonAt(int x, int y) const;
  ButtonImage ImageOf(int button) const;

  // `under` is the button under the pointer, -1 when it is over none or over another window.
  FieldActions OnMove(int under, bool leftButtonDown, bool applicationActive);
  FieldActions OnLeftButtonDown(int under);
  FieldActions OnLeftButtonUp(int under);
  // The capture went to another window (a menu, a dialog): nothing stays lit or held.
  FieldActions OnCaptureLost();
  // Lights a button from outside, while its menu is open; -1 lights none.
  FieldActions Light(int button);

 private:
  // Moves the hover to `button` (-1: none), with the repaints and notices that takes.
  void HoverTo(int button, FieldActions& actions);

  std::vector<Rect> buttons_;
  int hovered_ = -1;
  int pressed_ = -1;
  int lit_ = -1;
};

}  // namespace zuno::skin
