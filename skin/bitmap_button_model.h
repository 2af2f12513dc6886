// The state of a `BitmapButton` that does not need a window: which of its four faces shows,
// how hover tracking reacts to the mouse, what a click does in toggle mode, and where the
// caption goes. The Win32 button feeds it the platform's facts and carries out the answers.
#pragma once

#include <cstdint>
#include <string>

#include "skin/control_spec.h"
#include "skin/geometry.h"

namespace zuno::skin {


enum class ButtonImage { kNormal, kOver, kDown, kDisabled };

// Button style bits touched when the window is attached.
inline constexpr std::uint32_t kButtonStyleDefPush = 0x01;
inline constexpr std::uint32_t kButtonStyleOwnerDraw = 0x0B;
inline constexpr std::uint32_t kWindowStyleTabStop = 0x00010000;

// The attached window's style: the low byte OR-ed with owner-draw, tab stop removed, every
// other bit kept.
std::uint32_t OwnerDrawButtonStyle(std::uint32_t style);

// `CreateBitmapButton` sizes the button by its normal bitmap; the control spec's w and h
// are unused, so a control spec of height 0 still gives a full-size button.
Rect BitmapButtonRect(const ControlSpec& spec, int bitmapWidth, int bitmapHeight);

// Top-left of the caption inside a client area of the given height.
struct CaptionOrigin {
  int x;
  int y;
  friend bool operator==(const CaptionOrigin&, const CaptionOrigin&) = default;
};
CaptionOrigin CaptionPosition(int clientLeft, int clientHeight, int textHeight);

// Where the pointer is, as the platform reports it on a move while the button holds the
// capture.
enum class PointerTarget { kNoWindow, kThisButton, kOtherWindow };

struct MouseMoveFacts {
  bool leftButtonDown = false;
  bool holdsCapture = false;
  bool applicationActive = false;  // the application has an active window
  bool hasOwnerOrParent = true;
  PointerTarget underPointer = PointerTarget::kThisButton;
};

// What the Win32 button must do, in this order: capture, notify, repaint, release.
struct HoverActions {
  bool captureMouse = false;
  bool notifyEnter = false;  // set the current help text, post the hover messages with 1
  bool notifyLeave = false;  // the same with 0
  bool repaint = false;
  bool releaseCapture = false;
  friend bool operator==(const HoverActions&, const HoverActions&) = default;
};

class BitmapButtonState {
 public:
  // A button whose window carried the default-push bit starts lit.
  explicit BitmapButtonState(std::uint32_t originalStyle = 0)
      : hover_((originalStyle & kButtonStyleDefPush) != 0) {}

  bool checked() const { return checked_; }
  bool toggleMode() const { return toggleMode_; }
  bool hover() const { return hover_; }

  // Returns whether the button must be repainted (only when the value changes).
  bool SetCheck(bool checked);
  void SetToggleMode(bool on) { toggleMode_ = on; }
  // Lights the button from outside, with no notifications; the owner repaints.
  void SetHover(bool on) { hover_ = on; }

  // pressed and disabled come from the platform's draw request.
  ButtonImage Image(bool pressed, bool disabled) const;

  HoverActions OnMouseMove(const MouseMoveFacts& facts);
  HoverActions OnCaptureLost();
  HoverActions OnFocusLost();

  // A left-button release. In toggle mode it flips checked and returns true: the button
  // repaints and sends its parent one click command itself. Otherwise the platform's default
  // handling makes the click, and this returns false.
  bool OnLeftButtonUp();

 private:
  bool checked_ = false;
  bool toggleMode_ = false;
  bool hover_ = false;
};

}  // namespace zuno::skin
