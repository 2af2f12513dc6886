// Real time for the programs' device sequences. ZUNO_TIME_SCALE (default 1) divides every
// protocol wait, so the demo and the end-to-end tests need not sit through a 70-second
// keyboard reset; it is the only debug setting of the suite.
#pragma once

#include "core/clock.h"

namespace zuno::win32 {

class SystemClock : public Clock {
 public:
  SystemClock();
  std::uint64_t NowMs() override;
  void SleepMs(std::uint32_t ms) override;
  double Scale() const { return scale_; }
  // A period of the programs' timers under the same scale; at least 1 ms.
  std::uint32_t ScaledMs(std::uint32_t ms) const {
    const double scaled = ms / scale_;
    return scaled < 1.0 ? 1u : static_cast<std::uint32_t>(scaled);
  }

 private:
  double scale_ = 1.0;
};

// The performance counter in milliseconds, for measuring what takes microseconds to seconds:
// the stopwatch of the benchmarks and the latency probe's readers.
double StopwatchMs();

}  // namespace zuno::win32
