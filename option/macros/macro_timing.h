// Timing changed in bulk: on timeline bars (a selection of them, or all), moving, scaling,
// snapping to a grid, setting every gap or every hold, spreading evenly; and on the basic
// editor's events, setting, scaling or removing their delays. A change that would leave a
// macro its fields cannot hold (a time before the start, a pause or delay past 65,535 ms) is
// refused whole, with the reason in words, and nothing changes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/config_model.h"
#include "skin/skin_menu_model.h"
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

// The commands of the timeline's timing menu and of the basic editor's delay entries.
inline constexpr unsigned kTimingScale = 1101, kTimingGaps = 1102, kTimingHolds = 1103,
                          kTimingSpread = 1104, kTimingChooseAll = 1105, kTimingSnapFirst = 1110;
inline constexpr unsigned kDelaysSet = 1120, kDelaysScale = 1121, kDelaysRemove = 1122;

// The timeline's right-click menu: its changes act on the chosen bars, or on every bar.
std::vector<skin::MenuEntry> TimelineTimingMenu(bool someChosen);
// The basic editor's entries for the delays of the selected events, or of every event.
std::vector<skin::MenuEntry> DelayTimingEntries(bool ofSelection = false);

// What a command asks for before it acts: the question, the value offered first, and the
// change it makes; no question for one that needs no value.
struct TimingCommand {
  const char* question = nullptr;
  int initial = 0;
  BarTiming bars = BarTiming::kMove;
  DelayTiming delays = DelayTiming::kSet;
  int value = 0;  // the value of a command that asks nothing (the grid of a snap)
};
std::optional<TimingCommand> FindTimingCommand(unsigned command);

}  // namespace zuno::option
