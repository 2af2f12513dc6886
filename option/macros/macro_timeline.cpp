#include "option/macros/macro_timeline.h"

#include <algorithm>
#include <cstdint>

#include "core/key_codes.h"

namespace zuno::option {
namespace {

struct OpenPress {
  std::int32_t key;
  std::int32_t time;
};

}  // namespace

std::vector<skin::TimelineBar> EventsToBars(std::span<const KeyEvent> events) {
  std::vector<skin::TimelineBar> bars;
  std::vector<OpenPress> open;
  std::int32_t time = 0;
  for (const KeyEvent& event : events) {
    if (event.action == kActionPress) {
      open.push_back({event.keyCode, time});
      time += event.delayMs;
      continue;
    }
    // The most recent open press of the key; the presses above it stay open, in their order.
    const auto match = std::find_if(open.rbegin(), open.rend(), [&](const OpenPress& p) { return p.key == event.keyCode; });
    if (match == open.rend()) continue;
    bars.push_back({match->key, match->time, time});
    open.erase(std::next(match).base());
    time += event.delayMs;
  }
  // Into the order of the presses: the k-th press's bar goes to place k.
  std::size_t k = 0;
  for (const KeyEvent& event : events) {
    if (event.action != kActionPress) continue;
    if (k < bars.size() && bars[k].key != event.keyCode) {
      for (std::size_t j = bars.size(); j-- > k;) {
        if (bars[j].key == event.keyCode) {
          std::rotate(bars.begin() + static_cast<std::ptrdiff_t>(k), bars.begin() + static_cast<std::ptrdiff_t>(j),
                      bars.begin() + static_cast<std::ptrdiff_t>(j) + 1);
          break;
        }
      }
    }
    ++k;
  }
  return bars;
}

std::vector<KeyEvent> BarsToEvents(std::span<const skin::TimelineBar> bars) {
  const std::size_t count = std::min<std::size_t>(bars.size() * 2, kMaxKeyEvents);
  std::vector<KeyEvent> events(count);
  // The time rides in the delay field until the events are in order.
  for (std::size_t b = 0; b < count / 2; ++b) {
    const auto key = static_cast<std::uint8_t>(bars[b].key & 0xFF);
    events[2 * b] = {key, kActionPress, static_cast<std::uint16_t>(bars[b].start)};
    events[2 * b + 1] = {key, kActionRelease, static_cast<std::uint16_t>(bars[b].end)};
  }
  // A selection sort: place i takes the first of the smallest later times below its own.
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t smallest = i;
    for (std::size_t j = i + 1; j < count; ++j)
      if (events[j].delayMs < events[smallest].delayMs) smallest = j;
    if (smallest != i) std::swap(events[i], events[smallest]);
  }
  for (std::size_t i = 0; i + 1 < count; ++i)
    events[i].delayMs = static_cast<std::uint16_t>(events[i + 1].delayMs - events[i].delayMs);
  if (count > 0) events[count - 1].delayMs = 0;
  return events;
}

}  // namespace zuno::option
