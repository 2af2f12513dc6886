// Timing changed in bulk: on timeline bars (a selection of them, or all), moving, scaling,
// snapping to a grid, setting every gap or every hold, spreading evenly; and on the basic
// editor's events, setting, scaling or removing their delays. A change that would leave a
// macro its fields cannot hold (a time before the start, a pause or delay past 65,535 ms) is
// refused whole, with the reason in words, and nothing changes.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/config_model.h"
#include "skin/timeline_grid_model.h"

namespace zuno::option {

inline constexpr int kMinScalePercent = 25;
inline constexpr int kMaxScalePercent = 400;
inline constexpr int kMaxPauseMs = 65535;
// The grids presses and releases snap to.
inline constexpr int kSnapGrids[] = {1, 5, 10, 50, 100};

enum class BarTiming {
  kMove,    // every press and release later by `value` ms (earlier when negative)
  kScale,   // times from the first press stretched to `value` %
  kSnap,    // presses and releases to the nearest multiple of `value` ms
  kGaps,    // `value` ms from each press to the next, holds kept
  kHolds,   // every hold `value` ms
  kSpread,  // presses evenly between the first and the last, holds kept
};

struct TimingResult {
  // The new bars (or events); the old ones unchanged when refused.
  std::vector<skin::TimelineBar> bars;
  std::vector<KeyEvent> events;
  std::string refusal;  // why nothing changed; empty when the change was made
  bool ok() const { return refusal.empty(); }
};

// `selection`: indices into `bars` (out of range ones ignored); empty means every bar.
TimingResult ChangeBarTiming(std::span<const skin::TimelineBar> bars,
                             std::span<const int> selection, BarTiming kind, int value);

enum class DelayTiming {
  kSet,     // every delay `value` ms
  kScale,   // every delay stretched to `value` %
  kRemove,  // every delay 0
};

// `selection`: event indices (out of range ones ignored); empty means every event.
TimingResult ChangeDelays(std::span<const KeyEvent> events, std::span<const int> selection,
                          DelayTiming kind, int value);

}  // namespace zuno::option
