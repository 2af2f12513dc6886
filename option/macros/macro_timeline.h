// The advanced macro editor's two conversions: a macro's events to timeline bars (each press
// with its release becomes one bar from the press time to the release time) and the bars back
// to events ordered by time, with the time to the next event as each event's delay.
#pragma once

#include <span>
#include <vector>

#include "core/config_model.h"
#include "skin/timeline_grid_model.h"

namespace zuno::option {

// A release pairs with the most recent open press of its key; a release without one is
// dropped together with its delay, a press without a release gets no bar. The bars are in
// the order of their presses.
std::vector<skin::TimelineBar> EventsToBars(std::span<const KeyEvent> events);
// Two events per bar (at most 500), times kept to 16 bits; a bar without a key gives the key
// code 0xFF. The last event's delay is 0.
std::vector<KeyEvent> BarsToEvents(std::span<const skin::TimelineBar> bars);

}  // namespace zuno::option
