/*
 * Checks BitmapButtonState and the bitmap button helpers. The tests cover which of four images
 * each combination of toggle, checked, pressed, hover and disabled shows, the rectangle and
 * caption position, the owner-draw style and the check and toggle bookkeeping. They also cover the
 * capture and notification actions that mouse moves, capture loss and focus loss produce.
 */
#include "skin/bitmap_button_model.h"

#include <gtest/gtest.h>

namespace zuno::skin {
namespace {

TEST(BitmapButton, ImageForEachState) {
  using enum ButtonImage;
  // The table fixes the precedence. Outside toggle mode hover beats disabled, and checked shows
  // down unless the button is hovered or disabled. In toggle mode hover and press are ignored, so
  // only checked and disabled matter.
  const struct {
    bool toggle, checked, pressed, hover, disabled;
    ButtonImage image;
  } cases[] = {
      // toggle, checked, pressed, hover, disabled
      {false, false, false, false, false, kNormal},
      {false, false, false, true, false, kOver},
      {false, false, true, true, false, kDown},
      {false, false, false, false, true, kDisabled},
      {false, false, false, true, true, kOver},  // hover is checked before disabled
      {false, true, false, false, false, kDown},
      {false, true, false, true, true, kOver},  // checked and disabled: not the down image
      {false, true, false, false, true, kDisabled},
      {true, false, false, true, false, kNormal},  // no over image in toggle mode
      {true, false, true, true, false, kNormal},
      {true, true, false, true, false, kDown},
      {true, true, false, false, true, kDisabled},
  };
  for (const auto& c : cases) {
    BitmapButtonState state;
    state.SetToggleMode(c.toggle);
    state.SetCheck(c.checked);
    state.SetHover(c.hover);
    // The five flags are streamed so that a failure names its case.
    EXPECT_EQ(state.Image(c.pressed, c.disabled), c.image)
        << c.toggle << c.checked << c.pressed << c.hover << c.disabled;
  }
}

// Width and height come from the bitmap (55×28), and the spec's own size (70,30 or 100,0) is
// ignored.
TEST(BitmapButton, TakesItsSizeFromTheBitmapAndPlacesTheCaption) {
  EXPECT_EQ(BitmapButtonRect(ParseControlSpec("BUTTON_OK,67,162,70,30,"), 55, 28),
            (Rect{67, 162, 122, 190}));
  EXPECT_EQ(BitmapButtonRect(ParseControlSpec("BUTTON_CANCEL,114,160,100,0,"), 55, 28),
            (Rect{114, 160, 169, 188}));
  // The caption x is the first argument plus 5. The y is half the height less half the text
  // height, with integer halves: 28/2 − 15/2 = 7 and 27/2 − 14/2 = 6.
  EXPECT_EQ(CaptionPosition(0, 28, 15), (CaptionOrigin{5, 7}));  // 14 - 7
  EXPECT_EQ(CaptionPosition(2, 27, 14), (CaptionOrigin{7, 6}));  // 13 - 7
}

TEST(BitmapButton, AttachedStyleAndDefaultButton) {
  // The expectations fit ORing 0x0B into the low bits and dropping 0x00010000: 0x01 | 0x0B = 0x0B,
  // and 0xF4 | 0x0B = 0xFF.
  EXPECT_EQ(OwnerDrawButtonStyle(0x50010000), 0x5000000Bu);  // child, visible, tab stop
  EXPECT_EQ(OwnerDrawButtonStyle(0x50000001), 0x5000000Bu);
  EXPECT_EQ(OwnerDrawButtonStyle(0x000000F4), 0x000000FFu);  // other low bits kept
  // A style with bit 0 set makes the button start lit.
  EXPECT_TRUE(BitmapButtonState(0x50000001).hover());
  EXPECT_FALSE(BitmapButtonState(0x50000000).hover());
}

TEST(BitmapButton, SetCheckRepaintsOnlyOnChange) {
  BitmapButtonState state;
  // SetCheck reports true only when the checked state actually changes. A new state starts
  // unchecked.
  EXPECT_FALSE(state.SetCheck(false));
  EXPECT_TRUE(state.SetCheck(true));
  EXPECT_FALSE(state.SetCheck(true));
}

TEST(BitmapButton, ToggleModeFlipsOncePerRelease) {
  BitmapButtonState state;
  // Only toggle mode flips the check on release and asks for a repaint, once per release.
  EXPECT_FALSE(state.OnLeftButtonUp());  // a push button leaves the click to the platform
  EXPECT_FALSE(state.checked());
  state.SetToggleMode(true);
  EXPECT_TRUE(state.OnLeftButtonUp());
  EXPECT_TRUE(state.checked());
  EXPECT_TRUE(state.OnLeftButtonUp());
  EXPECT_FALSE(state.checked());
}

TEST(BitmapButton, HoverEnterAndLeave) {
  BitmapButtonState state;
  MouseMoveFacts enter;
  enter.applicationActive = true;
  HoverActions entered;
  entered.captureMouse = entered.notifyEnter = entered.repaint = true;
  // The first move over the button in an active application takes the capture, notifies entry and
  // repaints.
  EXPECT_EQ(state.OnMouseMove(enter), entered);
  EXPECT_TRUE(state.hover());

  MouseMoveFacts inside = enter;
  inside.holdsCapture = true;
  // While the capture is held, a pointer over the button itself or over no window changes nothing.
  // Only another window ends the hover.
  EXPECT_EQ(state.OnMouseMove(inside), HoverActions{});
  inside.underPointer = PointerTarget::kNoWindow;
  EXPECT_EQ(state.OnMouseMove(inside), HoverActions{});

  MouseMoveFacts away = inside;
  away.underPointer = PointerTarget::kOtherWindow;
  HoverActions left;
  left.notifyLeave = left.repaint = left.releaseCapture = true;
  EXPECT_EQ(state.OnMouseMove(away), left);
  EXPECT_FALSE(state.hover());
}

TEST(BitmapButton, HoverWithTheLeftButtonHeld) {
  // A press from elsewhere sliding in does not light the button.
  BitmapButtonState idle;
  MouseMoveFacts slideIn;
  slideIn.applicationActive = true;
  slideIn.leftButtonDown = true;
  EXPECT_EQ(idle.OnMouseMove(slideIn), HoverActions{});
  EXPECT_FALSE(idle.hover());

  // Dragging out of a lit button clears hover but keeps the capture for the release.
  BitmapButtonState lit;
  lit.SetHover(true);
  MouseMoveFacts dragOut = slideIn;
  dragOut.holdsCapture = true;
  dragOut.underPointer = PointerTarget::kOtherWindow;
  HoverActions actions;
  actions.notifyLeave = actions.repaint = true;
  // Here the leave is notified and the button repainted, but releaseCapture stays false so the
  // release still arrives.
  EXPECT_EQ(lit.OnMouseMove(dragOut), actions);
  EXPECT_FALSE(lit.hover());
}

TEST(BitmapButton, InactiveApplicationAndLostCaptureOrFocus) {
  BitmapButtonState state;
  MouseMoveFacts inactive;  // no active window: nothing lights
  // A default MouseMoveFacts has applicationActive false, so the move lights nothing.
  EXPECT_EQ(state.OnMouseMove(inactive), HoverActions{});
  EXPECT_FALSE(state.hover());
  EXPECT_EQ(state.OnCaptureLost(), HoverActions{});

  state.SetHover(true);
  HoverActions release;
  release.releaseCapture = release.repaint = true;
  // Losing the capture releases it and repaints, but it clears hover only on a later leave or
  // focus loss.
  EXPECT_EQ(state.OnCaptureLost(), release);
  EXPECT_TRUE(state.hover());  // stays lit until a leave or focus loss

  HoverActions leave;
  leave.notifyLeave = leave.repaint = true;
  EXPECT_EQ(state.OnFocusLost(), leave);
  EXPECT_FALSE(state.hover());
}

}  // namespace
}  // namespace zuno::skin
