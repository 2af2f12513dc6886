/*
 * Bulk timing changes for the macro editors. ChangeBarTiming first checks the value that its kind
 * needs. It then computes the new press and release times in 64-bit copies and checks the result
 * whole, with Unfit and with the overlap count, before turning it back into bars; any refusal
 * returns the input bars as they were, through Refused. ChangeDelays works the same way on a copy
 * of the events' delays. The menu builders and FindTimingCommand share the command numbers, and a
 * snap entry's number encodes the position of its grid in kSnapGrids.
 */
#include "option/macros/macro_timing.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace zuno::option {
namespace {

using skin::TimelineBar;

// The bars a change acts on, in the order of their presses (bars pressed together in the
// order they are listed).
std::vector<int> Operated(std::span<const TimelineBar> bars, std::span<const int> selection) {
  std::vector<int> indices;
  const int count = static_cast<int>(bars.size());
  // An empty selection means every bar. Otherwise out-of-range indices are dropped and repeats
  // removed, so a bar listed twice is changed once.
  if (selection.empty()) {
    for (int i = 0; i < count; ++i) indices.push_back(i);
  } else {
    for (int i : selection)
      if (i >= 0 && i < count) indices.push_back(i);
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  }
  // The sort is stable, so bars with equal presses keep index order: selection {3, 1} with both
  // bars pressed at 100 gives {1, 3}.
  std::stable_sort(indices.begin(), indices.end(),
                   [&](int a, int b) { return bars[a].start < bars[b].start; });
  return indices;
}

// Rounds a percentage of a span to the nearest millisecond, with halves away from zero and
// mirrored for negative spans: 3 ms at 50 % gives 2, and -3 ms gives -2.
std::int64_t Scaled(std::int64_t span, int percent) {
  return span >= 0 ? (span * percent + 50) / 100 : -((-span * percent + 50) / 100);
}

// Rounds to the nearest multiple of grid, with halves upward. With grid 10, 24 gives 20 and 25
// gives 30; with grid 5 (half taken as 2), 7 gives 5 and 8 gives 10.
std::int64_t Snapped(std::int64_t time, int grid) { return (time + grid / 2) / grid * grid; }

// The answer for a change that is not made: the input bars unchanged, with the reason.
TimingResult Refused(std::span<const TimelineBar> bars, std::string why) {
  TimingResult result;
  result.bars.assign(bars.begin(), bars.end());
  result.refusal = std::move(why);
  return result;
}

std::string Ms(std::int64_t value) { return std::to_string(value) + " ms"; }

// What the bars' events could not hold, in words; empty when they fit: no press before the
// macro's start, no release before its press, no pause between two events longer than a
// delay field holds.
struct WideTime {
  std::int64_t start, end;
};
std::string Unfit(std::span<const WideTime> bars) {
  std::vector<std::int64_t> times;
  for (const WideTime& bar : bars) {
    if (bar.start < 0) return "a press would come " + Ms(-bar.start) + " before the macro starts";
    if (bar.end < bar.start) return "a release would come before its press";
    times.push_back(bar.start);
    times.push_back(bar.end);
  }
  // Press and release times are sorted together, so a pause is measured between neighbouring
  // events whichever bars they belong to: bars 0–10 and 70,000–70,010 leave 69,990 ms and are
  // refused.
  std::sort(times.begin(), times.end());
  for (std::size_t i = 1; i < times.size(); ++i)
    if (times[i] - times[i - 1] > kMaxPauseMs)
      return "it would leave a pause of " + Ms(times[i] - times[i - 1]) +
             " between two events; a pause holds at most 65535 ms";
  return "";
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Pairs of bars of one key that overlap: the key pressed again while it is held.
int Overlaps(std::span<const TimelineBar> bars, std::span<const WideTime> times) {
  // Keys come from bars and times from the given list, matched by index. A bar with a negative key
  // never counts, and bars that only touch do not overlap: 0–100 and 100–200 make no pair.
  int pairs = 0;
  for (std::size_t a = 0; a < bars.size(); ++a)
    for (std::size_t b = a + 1; b < bars.size(); ++b)
      if (bars[a].key >= 0 && bars[a].key == bars[b].key && times[a].start < times[b].end &&
          times[b].start < times[a].end)
        ++pairs;
  return pairs;
}

}  // namespace

TimingResult ChangeBarTiming(std::span<const TimelineBar> bars, std::span<const int> selection,
                             BarTiming kind, int value) {
  // Only scale, snap, gaps and holds check their value here. A move takes any value and a spread
  // uses none; both are judged afterwards by Unfit.
  switch (kind) {
    case BarTiming::kScale:
      if (!InRange(value, kMinScalePercent, kMaxScalePercent))
        return Refused(bars, "times scale by 25 % to 400 %");
      break;
    case BarTiming::kSnap:
      if (std::find(std::begin(kSnapGrids), std::end(kSnapGrids), value) == std::end(kSnapGrids))
        return Refused(bars, "the grid is 1, 5, 10, 50 or 100 ms");
      break;
    case BarTiming::kGaps:
    case BarTiming::kHolds:
      if (!InRange(value, 0, kMaxPauseMs)) return Refused(bars, "a time of 0 to 65535 ms, please");
      break;
    case BarTiming::kMove:
    case BarTiming::kSpread:
      break;
  }
  // The old times are kept in before, so the overlap count can be compared after the change.
  std::vector<WideTime> wide;
  for (const TimelineBar& bar : bars) wide.push_back({bar.start, bar.end});
  const std::vector<WideTime> before = wide;
  const std::vector<int> operated = Operated(bars, selection);
  if (!operated.empty()) {
    // Because Operated sorts by press, first and last are the earliest and latest presses among
    // the operated bars. Scaling and gaps measure from first, and spreading fills the space
    // between first and last.
    const std::int64_t first = wide[operated.front()].start;
    const std::int64_t last = wide[operated.back()].start;
    const auto n = static_cast<std::int64_t>(operated.size());
    for (std::int64_t k = 0; k < n; ++k) {
      WideTime& bar = wide[operated[k]];
      const std::int64_t hold = bar.end - bar.start;
      switch (kind) {
        case BarTiming::kMove:
          bar = {bar.start + value, bar.end + value};
          break;
        case BarTiming::kScale:
          // Each time keeps its side of first, and its distance from first is scaled: at 200 %
          // with first 100, a bar from 150 to 180 becomes 200 to 260.
          bar = {first + Scaled(bar.start - first, value), first + Scaled(bar.end - first, value)};
          break;
        case BarTiming::kSnap: {
          const std::int64_t start = Snapped(bar.start, value);
          std::int64_t end = Snapped(bar.end, value);
          // A hold does not snap to nothing: it keeps one step of the grid.
          if (end == start && bar.end > bar.start) end = start + value;
          bar = {start, end};
          break;
        }
        case BarTiming::kGaps:
          // The k-th bar in press order starts k gaps after first and keeps its own hold. Gaps of
          // 50 from first 100 put the third bar (k = 2) at 200.
          bar = {first + k * value, first + k * value + hold};
          break;
        case BarTiming::kHolds:
          bar.end = bar.start + value;
          break;
        case BarTiming::kSpread:
          // With one or two bars, first and last already stand where a spread would put them, so
          // nothing moves.
          if (n >= 3) {
            // The k-th press goes to first + (last − first)·k/(n − 1), rounded to the nearest ms.
            // For first 0, last 100 and four bars this gives 0, 33, 67 and 100.
            const std::int64_t start = first + ((last - first) * k * 2 + (n - 1)) / (2 * (n - 1));
            bar = {start, start + hold};
          }
          break;
      }
    }
  }
  // The whole result is checked, so a change to a few bars is still refused for a pause it opens
  // next to bars it left alone.
  if (std::string why = Unfit(wide); !why.empty())
    return Refused(bars, "Not changed: " + why + ".");
  // Holds of one key that did not overlap must not come to: a key cannot be pressed again
  // before it is released.
  if (Overlaps(bars, wide) > Overlaps(bars, before))
    return Refused(bars, "Not changed: a key would be pressed again while it is still held.");
  // Keys and order stay as given, and events stays empty in a bar result.
  TimingResult result;
  for (std::size_t i = 0; i < bars.size(); ++i)
    result.bars.push_back({bars[i].key, static_cast<std::int32_t>(wide[i].start),
                           static_cast<std::int32_t>(wide[i].end)});
  return result;
}

// Unlike the bar change, the selection is neither sorted nor deduplicated. Each delay is computed
// from the original event, though, so an index listed twice gets the same value twice. Changes go
// to a copy that replaces the events only at the end, so a refusal returns them as given.
TimingResult ChangeDelays(std::span<const KeyEvent> events, std::span<const int> selection,
                          DelayTiming kind, int value) {
  TimingResult result;
  result.events.assign(events.begin(), events.end());
  // Remove needs no value. Set and scale refuse an out-of-range value before any delay is touched.
  if (kind == DelayTiming::kSet && !InRange(value, 0, kMaxPauseMs)) {
    result.refusal = "A delay holds 0 to 65535 ms.";
    return result;
  }
  if (kind == DelayTiming::kScale && !InRange(value, kMinScalePercent, kMaxScalePercent)) {
    result.refusal = "Delays scale by 25 % to 400 %.";
    return result;
  }
  std::vector<int> operated;
  const int count = static_cast<int>(events.size());
  if (selection.empty())
    for (int i = 0; i < count; ++i) operated.push_back(i);
  for (int i : selection)
    if (i >= 0 && i < count) operated.push_back(i);
  std::vector<KeyEvent> changed = result.events;
  for (int i : operated) {
    std::int64_t delay = events[i].delayMs;
    if (kind == DelayTiming::kSet) delay = value;
    // Scaling can go past the field: 40,000 ms at 200 % makes 80,000 ms, which is refused below
    // with the event's number counted from 1.
    if (kind == DelayTiming::kScale) delay = Scaled(delay, value);
    if (kind == DelayTiming::kRemove) delay = 0;
    if (delay > kMaxPauseMs) {
      result.refusal = "Not changed: event " + std::to_string(i + 1) + "'s delay would be " +
                       Ms(delay) + "; a delay holds at most 65535 ms.";
      return result;
    }
    changed[i].delayMs = static_cast<std::uint16_t>(delay);
  }
  result.events = std::move(changed);
  return result;
}

// The snap submenu's commands are kTimingSnapFirst plus the grid's position in kSnapGrids, from
// 1110 for 1 ms up to 1114 for 100 ms; FindTimingCommand turns them back into the grid.
std::vector<skin::MenuEntry> TimelineTimingMenu(bool someChosen) {
  const std::string of = someChosen ? " of the chosen bars" : "";
  skin::MenuEntry snap{0, someChosen ? "Snap the chosen bars to" : "Snap to", false, {}};
  for (std::size_t i = 0; i < std::size(kSnapGrids); ++i)
    snap.submenu.push_back({kTimingSnapFirst + static_cast<unsigned>(i),
                            std::to_string(kSnapGrids[i]) + " ms grid",
                            false,
                            {}});
  return {{kTimingScale, "Scale the times" + of + "...", false, {}},
          std::move(snap),
          {kTimingGaps, "Set every gap between presses" + of + "...", false, {}},
          {kTimingHolds, "Set every hold" + of + "...", false, {}},
          {kTimingSpread,
           "Spread" + std::string(someChosen ? " the chosen bars" : "") + " evenly",
           false,
           {}},
          {},
          {kTimingChooseAll, "Choose every bar", false, {}}};
}

std::vector<skin::MenuEntry> DelayTimingEntries(bool ofSelection) {
  if (ofSelection)
    return {{kDelaysSet, "Set the delays of the selection...", false, {}},
            {kDelaysScale, "Scale the delays of the selection...", false, {}},
            {kDelaysRemove, "Remove the delays of the selection", false, {}}};
  return {{kDelaysSet, "Set every delay...", false, {}},
          {kDelaysScale, "Scale every delay...", false, {}},
          {kDelaysRemove, "Remove every delay", false, {}}};
}

// Commands that need a value carry their question and the value offered first. Spread, remove and
// the snaps return a command with no question, and a snap carries its grid in value. Choose every
// bar gives no value, as any unknown number does.
std::optional<TimingCommand> FindTimingCommand(unsigned command) {
  TimingCommand c;
  switch (command) {
    case kTimingScale:
      return TimingCommand{"Scale the times to (25 to 400 %):", 200, BarTiming::kScale};
    case kTimingGaps:
      return TimingCommand{"Every gap between presses (ms):", 50, BarTiming::kGaps};
    case kTimingHolds:
      return TimingCommand{"Every hold (ms):", 50, BarTiming::kHolds};
    case kTimingSpread:
      c.bars = BarTiming::kSpread;
      return c;
    case kDelaysSet:
      return TimingCommand{"Every delay (ms):", 50, BarTiming::kMove, DelayTiming::kSet};
    case kDelaysScale:
      return TimingCommand{"Scale every delay to (25 to 400 %):", 200, BarTiming::kMove,
                           DelayTiming::kScale};
    case kDelaysRemove:
      c.delays = DelayTiming::kRemove;
      return c;
    default:
      break;
  }
  // Snap numbers run from kTimingSnapFirst for as many numbers as kSnapGrids has grids.
  if (command >= kTimingSnapFirst && command < kTimingSnapFirst + std::size(kSnapGrids)) {
    c.bars = BarTiming::kSnap;
    c.value = kSnapGrids[command - kTimingSnapFirst];
    return c;
  }
  return std::nullopt;
}

}  // namespace zuno::option
