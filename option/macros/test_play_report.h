// What a test play of a macro measured: for every event the delay the macro asks for after it
// and the one the player achieved (from the moment the event's input was sent to the next
// one's), their difference, and a summary line; the events whose input never came.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/config_model.h"

namespace zuno::option {

struct PlayedDelay {
  std::uint32_t requestedMs = 0;     // what the player waits after the event
  std::optional<double> achievedMs;  // none for the last event, or when either input is missing
  double errorMs() const { return achievedMs ? *achievedMs - requestedMs : 0.0; }
};

struct TestPlayReport {
  std::vector<PlayedDelay> delays;  // one per event of the macro played
  int measured = 0;                 // delays achieved
  int missing = 0;                  // events whose input never came
  bool stopped = false;             // the play was stopped before its end
  double medianErrorMs = 0;         // of the delays, by size
  double largestErrorMs = 0;
  double driftMs = 0;  // the last input's time against the sum of the delays before it

  // "Test play: 499 delays, median error 0.06 ms, largest 0.41 ms, drift +0.12 ms; every
  // event came."
  std::string Summary() const;
  // The same in a line a strip holds: "Played: error median 0.06, max 0.41, drift +0.12 ms"
  // (", 2 events never came" when some did not).
  std::string ShortSummary() const;
  // A delay row's measurement in ms, "played 100.21 (+0.21)"; empty when not achieved.
  std::string Achieved(int event) const;
};

// `sentUs`: when each event's first input was seen, in microseconds of one clock (none for an
// event whose input did not come); as many as `events`. A stopped play's events after the
// last one seen do not count as missing.
TestPlayReport MeasureTestPlay(std::span<const KeyEvent> events,
                               std::span<const std::optional<std::int64_t>> sentUs, bool stopped);

}  // namespace zuno::option
