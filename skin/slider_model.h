// Value and position arithmetic of the horizontal slider: the thumb (`CPHSlider`) that slides
// over its track (`CclickHSlider`), in drags and in clicks on the track.
#pragma once

#include <optional>

namespace zuno::skin {


// Whole-number rounding of a slider's floating value: to nearest with snap, else truncated.
int SliderRound(double value, bool snap);

class SliderThumbModel {
 public:
  // The thumb's left edge slides from trackStart to trackEnd − thumbWidth.
  SliderThumbModel(int trackStart, int trackEnd, int thumbWidth)
      : start_(trackStart), end_(trackEnd), width_(thumbWidth), left_(trackStart) {}

  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  int value() const { return value_; }
  int left() const { return left_; }
  bool dragging() const { return dragging_; }

  void SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
  }
  void SetSnap(bool on) { snap_ = on; }
  void SetDraggable(bool on) { draggable_ = on; }

  // Clamps, stores and moves the thumb to the value's place.
  void SetValue(int v);
  // The left edge that shows a value (already clamped).
  int LeftForValue(int v) const;

  // Left button down at x in the thumb's own coordinates; true when a drag starts.
  bool Press(int x);
  // A move to x in the thumb's coordinates while dragging: the new value to post, if dragging.
  std::optional<int> DragTo(int x);
  // The end of a drag: the value to post (the thumb has snapped when snap is on), or none when
  // no drag was running. Writes the trace line "CPHSlider=%f".
  std::optional<int> Release();

 private:
  int Travel() const { return end_ - start_ - width_; }
  int Clamp(int v) const;

  int start_;
  int end_;
  int width_;
  int left_;
  int minimum_ = 0;
  int maximum_ = 10;
  int value_ = 0;
  bool snap_ = false;
  bool draggable_ = false;
  bool dragging_ = false;
  int pressX_ = 0;
};

// A click on the track at x (same coordinates as the track's left and right): the value it
// selects, clamped. Writes the trace line "CclickHSlider=%f".
int TrackClickValue(int x, int trackLeft, int trackRight, int minimum, int maximum, bool snap);

}  // namespace zuno::skin
