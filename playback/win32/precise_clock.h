// The macro thread's clock: the performance counter, and waits that end within a fraction
// of a millisecond of their deadline. The thread sleeps while the deadline is far and
// yields for the last stretch, so the system timer's granularity does not round the wait.
// ZUNO_TIME_SCALE runs the clock faster, as it does the service's other waits.
#pragma once

#include <windows.h>

#include <atomic>

#include "playback/macro_player.h"

namespace zuno::playback::win32 {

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

// For as long as it lives (a playback): the system timer resolution at 1 ms, so the coarse
// part of each wait sleeps no longer than asked, and the calling thread ahead of ordinary
// ones, so a busy machine delays its wake-ups less.
class PlaybackTiming {
 public:
  PlaybackTiming();
  ~PlaybackTiming();
  PlaybackTiming(const PlaybackTiming&) = delete;
  PlaybackTiming& operator=(const PlaybackTiming&) = delete;

 private:
  bool resolutionRaised_;
  int previousPriority_;
};

}  // namespace zuno::playback::win32
