/*
 * Converts between slider values and thumb positions. SetValue places the thumb from a value.
 * Press, DragTo and Release run a drag: DragTo reports truncated integer values, and Release
 * rounds or snaps the final one and traces it. TrackClickValue turns a click on the track into a
 * value the same way.
 */
#include "skin/slider_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/trace.h"

namespace zuno::skin {
namespace {

void TraceValue(const char* format, double v) {
  char line[64];
  std::snprintf(line, sizeof line, format, v);
  Trace(line);
}

}  // namespace

// Snapping rounds halves up, 2.5 to 3 and −2.5 to −2; otherwise the fraction drops toward zero,
// 2.9 to 2 and −2.9 to −2. Clamping first keeps the cast within int's range.
int SliderRound(double value, bool snap) {
  const double whole = snap ? std::floor(value + 0.5) : std::trunc(value);
  return static_cast<int>(std::clamp(whole, -2147483648.0, 2147483647.0));
}

int SliderThumbModel::Clamp(int v) const {
  // A reversed range still gives a value inside [minimum, maximum] as the owner wrote it.
  return std::max(minimum_, std::min(v, maximum_));
}

int SliderThumbModel::LeftForValue(int v) const {
  // A range of one value (or a track no wider than the thumb) has nowhere to slide: the thumb
  // rests at the start instead of dividing by zero.
  if (maximum_ == minimum_) return start_;
  // Travel 100, range 0–50 and value 25 give an offset of 50.
  const long long offset = static_cast<long long>(Travel()) *
                           (static_cast<long long>(v) - minimum_) /
                           (static_cast<long long>(maximum_) - minimum_);
  return start_ + static_cast<int>(offset);
}

void SliderThumbModel::SetValue(int v) {
  value_ = Clamp(v);
  left_ = LeftForValue(value_);
}

bool SliderThumbModel::Press(int x) {
  if (!draggable_) return false;
  dragging_ = true;
  pressX_ = x;
  return true;
}

std::optional<int> SliderThumbModel::DragTo(int x) {
  if (!dragging_) return std::nullopt;
  const int highest = std::max(start_, end_ - width_);
  // The thumb moves by the distance from the press point, clamped to [start_, max(start_, end_ −
  // width_)].
  left_ = std::clamp(left_ + (x - pressX_), start_, highest);
  const long long travel = Travel();
  int v = minimum_;
  if (travel != 0)
    v = static_cast<int>(minimum_ + static_cast<long long>(left_ - start_) *
                                        (static_cast<long long>(maximum_) - minimum_) / travel);
  value_ = Clamp(v);
  return value_;
}

std::optional<int> SliderThumbModel::Release() {
  if (!dragging_) return std::nullopt;
  dragging_ = false;
  const int travel = Travel();
  const double v = travel == 0 ? minimum_
                               : static_cast<double>(left_ - start_) *
                                         (static_cast<double>(maximum_) - minimum_) / travel +
                                     minimum_;
  TraceValue("CPHSlider=%f\n", v);
  value_ = Clamp(SliderRound(v, snap_));
  // Snapping also moves the thumb onto the place of the rounded value.
  if (snap_) left_ = LeftForValue(value_);
  return value_;
}

int TrackClickValue(int x, int trackLeft, int trackRight, int minimum, int maximum, bool snap) {
  const int width = trackRight - trackLeft;
  // Track 100–300, range 0–10 and a click at 150 give 2.5, which becomes 3 with snap and 2
  // without. The final clamp covers clicks outside the track.
  const double v = width == 0 ? minimum
                              : static_cast<double>(x - trackLeft) *
                                        (static_cast<double>(maximum) - minimum) / width +
                                    minimum;
  TraceValue("CclickHSlider=%f\n", v);
  return std::max(minimum, std::min(SliderRound(v, snap), maximum));
}

}  // namespace zuno::skin
