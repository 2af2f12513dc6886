// The advanced macro editor's two conversions: a macro's events to timeline bars (each press
// with its release becomes one bar from the press time to the release time) and the bars back
// to events ordered by time, with the time to the next event as each event's delay.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/config_model.h"
#include "skin/timeline_grid_model.h"

namespace zuno::option {

// A release pairs with the most recent open press of its key; a release without one is
// dropped together with its delay, a press without a release gets no bar. The bars are in
// the order of their presses; their times are the whole times from the macro's start, past
// 65,535 ms too.
std::vector<skin::TimelineBar> EventsToBars(std::span<const KeyEvent> events);
// Two events per bar (at most 500), in the order of their times (events of equal time in the
// order of their bars, a press before its release); a bar without a key gives the key code
// 0xFF. Each delay is the time to the next event, at most 65,535 ms as a recorded pause is;
// the last event's delay is 0.
std::vector<KeyEvent> BarsToEvents(std::span<const skin::TimelineBar> bars);
// What committing `bars` does to a macro holding `events`. Nothing (no value) while the bars
// are those the events load as: a look at the time line leaves the macro as it was, events
// the bars cannot show included. Otherwise the bars' events as BarsToEvents gives them, but
// where the events of bars that were left as they were have equal times, they keep the order
// they had in the macro (a key pressed and released inside another at the same moment stays
// inside it).
std::optional<std::vector<KeyEvent>> CommittedEvents(std::span<const KeyEvent> events,
                                                     std::span<const skin::TimelineBar> bars);

}  // namespace zuno::option
