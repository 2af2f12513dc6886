#include "option/macros/macro_timeline.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/key_codes.h"

namespace zuno::option {
namespace {

struct OpenPress {
  std::int32_t key;
  std::int32_t time;
  std::size_t event;
};

// A bar and the places of the press and the release it was made of.
struct PairedBar {
  skin::TimelineBar bar;
  std::size_t press;
  std::size_t release;
};

// Times are summed in 64 bits and held to the bar's 32: 500 delays of 65,535 ms stay far
// below either limit.
std::vector<PairedBar> PairEvents(std::span<const KeyEvent> events) {
  std::vector<PairedBar> bars;
  std::vector<OpenPress> open;
  std::int64_t time = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const KeyEvent& event = events[i];
    if (event.action == kActionPress) {
      open.push_back({event.keyCode, static_cast<std::int32_t>(time), i});
      time += event.delayMs;
      continue;
    }
    // The most recent open press of the key; the presses above it stay open, in their order.
    const auto match = std::find_if(open.rbegin(), open.rend(), [&](const OpenPress& p) { return p.key == event.keyCode; });
    if (match == open.rend()) continue;
    bars.push_back({{match->key, match->time, static_cast<std::int32_t>(time)}, match->event, i});
    open.erase(std::next(match).base());
    time += event.delayMs;
  }
  // Into the order of the presses: the k-th press's bar goes to place k.
  std::size_t k = 0;
  for (const KeyEvent& event : events) {
    if (event.action != kActionPress) continue;
    if (k < bars.size() && bars[k].bar.key != event.keyCode) {
      for (std::size_t j = bars.size(); j-- > k;) {
        if (bars[j].bar.key == event.keyCode) {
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

// An event at its time from the macro's start; among equal times the lower rank goes first.
struct TimedEvent {
  KeyEvent event;
  std::int64_t time;
  std::size_t rank;
};

constexpr std::size_t kNoRank = std::numeric_limits<std::size_t>::max();

// The events of the bars in time order, with the time to the next event as each one's delay.
// `ranks`, when given, holds a press and a release rank for each bar.
std::vector<KeyEvent> EventsInTimeOrder(std::span<const skin::TimelineBar> bars, std::span<const std::size_t> ranks) {
  const std::size_t count = std::min<std::size_t>(bars.size() * 2, kMaxKeyEvents);
  std::vector<TimedEvent> timed;
  timed.reserve(count);
  for (std::size_t b = 0; b < count / 2; ++b) {
    const auto key = static_cast<std::uint8_t>(bars[b].key & 0xFF);
    timed.push_back({{key, kActionPress, 0}, bars[b].start, ranks.empty() ? kNoRank : ranks[2 * b]});
    timed.push_back({{key, kActionRelease, 0}, bars[b].end, ranks.empty() ? kNoRank : ranks[2 * b + 1]});
  }
  // Stable: events of equal time and rank keep the order of their bars.
  std::stable_sort(timed.begin(), timed.end(), [](const TimedEvent& a, const TimedEvent& b) {
    return a.time != b.time ? a.time < b.time : a.rank < b.rank;
  });
  std::vector<KeyEvent> events(timed.size());
  for (std::size_t i = 0; i < timed.size(); ++i) {
    events[i] = timed[i].event;
    if (i + 1 < timed.size())
      events[i].delayMs = static_cast<std::uint16_t>(std::min<std::int64_t>(timed[i + 1].time - timed[i].time, 0xFFFF));
  }
  return events;
}

}  // namespace

std::vector<skin::TimelineBar> EventsToBars(std::span<const KeyEvent> events) {
  std::vector<skin::TimelineBar> bars;
  for (const PairedBar& paired : PairEvents(events)) bars.push_back(paired.bar);
  return bars;
}

std::vector<KeyEvent> BarsToEvents(std::span<const skin::TimelineBar> bars) { return EventsInTimeOrder(bars, {}); }

std::optional<std::vector<KeyEvent>> CommittedEvents(std::span<const KeyEvent> events,
                                                     std::span<const skin::TimelineBar> bars) {
  const std::vector<PairedBar> loaded = PairEvents(events);
  if (std::equal(loaded.begin(), loaded.end(), bars.begin(), bars.end(),
                 [](const PairedBar& a, const skin::TimelineBar& b) { return a.bar == b; }))
    return std::nullopt;
  // A bar the same as a loaded one (the first not yet taken) ranks its events by their places
  // in the macro; a new or changed bar's events go after those at their times.
  std::vector<bool> taken(loaded.size(), false);
  std::vector<std::size_t> ranks;
  ranks.reserve(bars.size() * 2);
  for (const skin::TimelineBar& bar : bars) {
    std::size_t press = kNoRank, release = kNoRank;
    for (std::size_t l = 0; l < loaded.size(); ++l) {
      if (taken[l] || !(loaded[l].bar == bar)) continue;
      taken[l] = true;
      press = loaded[l].press;
      release = loaded[l].release;
      break;
    }
    ranks.push_back(press);
    ranks.push_back(release);
  }
  return EventsInTimeOrder(bars, ranks);
}

}  // namespace zuno::option
