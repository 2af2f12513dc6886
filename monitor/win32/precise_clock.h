// The macro thread's clock: the performance counter, and waits that end within a fraction
// of a millisecond of their deadline. The thread sleeps while the deadline is far and
// yields for the last stretch, so the system timer's granularity does not round the wait.
// ZUNO_TIME_SCALE runs the clock faster, as it does the service's other waits.
#pragma once

#include <windows.h>

#include <atomic>

#include "monitor/macro_player.h"

namespace zuno::monitor::win32 {

class PrecisePlaybackClock : public PlaybackClock {
 public:
  explicit PrecisePlaybackClock(double scale = 1.0);
  std::uint64_t NowUs() override;
  void SleepUntilUs(std::uint64_t deadlineUs) override;
  // From now on every wait returns at once (the service is closing).
  void Cancel() { cancelled_ = true; }

 private:
  LARGE_INTEGER frequency_{};
  double scale_;
  std::atomic<bool> cancelled_{false};
};

// Raises the system timer resolution to 1 ms for as long as it lives (a playback), so the
// coarse part of each wait sleeps no longer than asked.
class FineTimerResolution {
 public:
  FineTimerResolution();
  ~FineTimerResolution();
  FineTimerResolution(const FineTimerResolution&) = delete;
  FineTimerResolution& operator=(const FineTimerResolution&) = delete;

 private:
  bool raised_;
};

}  // namespace zuno::monitor::win32
