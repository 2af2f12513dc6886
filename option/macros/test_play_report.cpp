/*
 * Turns the times when a test play's inputs were seen into a report. MeasureTestPlay pairs each
 * event's planned wait with the time from its input to the next one's. It also counts events that
 * never came and derives the median error, the largest error and the drift. The report's methods
 * then format those numbers for a status line, a strip and a delay row.
 */
#include "option/macros/test_play_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "playback/macro_player.h"

namespace zuno::option {
namespace {

std::string Format(const char* format, double value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

TestPlayReport MeasureTestPlay(std::span<const KeyEvent> events,
                               std::span<const std::optional<std::int64_t>> sentUs, bool stopped) {
  TestPlayReport report;
  report.stopped = stopped;
  const std::size_t count = std::min(events.size(), sentUs.size());
  std::size_t lastSeen = 0;
  bool anySeen = false;
  for (std::size_t i = 0; i < count; ++i)
    if (sentUs[i]) {
      lastSeen = i;
      anySeen = true;
    }
  std::vector<double> errors;
  std::optional<std::int64_t> firstUs;
  std::uint64_t plannedUs = 0;  // from the first input seen to this event
  for (std::size_t i = 0; i < count; ++i) {
    PlayedDelay delay;
    delay.requestedMs = playback::PlannedWaitMs(events[i]);
    // A delay is measured only when both its event and the next were seen, so the last event never
    // has one.
    if (i + 1 < count && sentUs[i] && sentUs[i + 1]) {
      delay.achievedMs = static_cast<double>(*sentUs[i + 1] - *sentUs[i]) / 1000.0;
      errors.push_back(std::abs(delay.errorMs()));
    }
    // After a stop, an unseen event counts as missing only when it comes before the last seen one;
    // the unplayed tail is not missing.
    if (!sentUs[i] && (!stopped || (anySeen && i < lastSeen))) ++report.missing;
    if (sentUs[i] && !firstUs) firstUs = sentUs[i];
    if (sentUs[i] && i == lastSeen && firstUs)
      report.driftMs = static_cast<double>(*sentUs[i] - *firstUs) / 1000.0 -
                       static_cast<double>(plannedUs) / 1000.0;
    // Waits are summed from the first seen event on, after the drift is taken, so at the last seen
    // event plannedUs holds the delays between the first and last seen inputs. Seen at 0 and at
    // 200.3 ms with two 100 ms delays between them, the drift is +0.3 ms.
    if (firstUs) plannedUs += std::uint64_t{delay.requestedMs} * 1000;
    report.delays.push_back(delay);
  }
  report.measured = static_cast<int>(errors.size());
  if (!errors.empty()) {
    std::sort(errors.begin(), errors.end());
    const std::size_t n = errors.size();
    // The errors are absolute values, so the median and the largest ignore direction. With an even
    // count the median is the mean of the middle two: 0.1, 0.2, 0.3 and 0.5 give 0.25.
    report.medianErrorMs = n % 2 ? errors[n / 2] : (errors[n / 2 - 1] + errors[n / 2]) / 2;
    report.largestErrorMs = errors.back();
  }
  return report;
}

std::string TestPlayReport::Summary() const {
  std::string text = std::string(stopped ? "Test play stopped: " : "Test play: ") +
                     std::to_string(measured) + (measured == 1 ? " delay" : " delays");
  if (measured > 0)
    text += Format(", median error %.2f ms", medianErrorMs) +
            Format(", largest %.2f ms", largestErrorMs) + Format(", drift %+.2f ms", driftMs);
  if (missing == 0)
    text += "; every event came.";
  else
    text += "; " + std::to_string(missing) + (missing == 1 ? " event" : " events") + " never came.";
  return text;
}

std::string TestPlayReport::ShortSummary() const {
  std::string text = stopped ? "Stopped:" : "Played:";
  if (measured > 0)
    text += Format(" error median %.2f", medianErrorMs) + Format(", max %.2f", largestErrorMs) +
            Format(", drift %+.2f ms", driftMs);
  if (missing > 0)
    text += (measured > 0 ? ", " : " ") + std::to_string(missing) +
            (missing == 1 ? " event" : " events") + " never came";
  return text;
}

// An out-of-range row or an unmeasured delay gives an empty string; the error shown here keeps its
// sign.
std::string TestPlayReport::Achieved(int event) const {
  if (event < 0 || event >= static_cast<int>(delays.size()) || !delays[event].achievedMs) return "";
  return Format("played %.2f", *delays[event].achievedMs) +
         Format(" (%+.2f)", delays[event].errorMs());
}

}  // namespace zuno::option
