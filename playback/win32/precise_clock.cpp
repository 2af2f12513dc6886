/*
 * Gives the macro thread a clock read from the performance counter, multiplied by the scale, and
 * waits that sleep while the deadline is far and yield once it is near. Each pass of a wait checks
 * the cancel flag first. PlaybackTiming raises the timer resolution and the thread priority when
 * it is built, and puts both back when it is destroyed.
 */
#include "playback/win32/precise_clock.h"

#include <mmsystem.h>

namespace zuno::playback::win32 {
namespace {

// Below this much real time left the thread no longer sleeps: a 1 ms sleep may take up to
// two timer periods.
constexpr std::int64_t kSpinUs = 2000;

}  // namespace

// A scale below 1.0 becomes 1.0, so the clock never runs slower than real time.
PrecisePlaybackClock::PrecisePlaybackClock(double scale) : scale_(scale >= 1.0 ? scale : 1.0) {
  QueryPerformanceFrequency(&frequency_);
}

std::uint64_t PrecisePlaybackClock::NowUs() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  const auto ticks = static_cast<std::uint64_t>(counter.QuadPart);
  const auto frequency = static_cast<std::uint64_t>(frequency_.QuadPart);
  // Whole seconds and the remainder are converted apart so ticks * 1'000'000 cannot overflow: at a
  // frequency of 10,000,000 and 25,000,000 ticks, this is 2 * 1,000,000 + 5,000,000 * 1,000,000 /
  // 10,000,000 = 2,500,000 us.
  const std::uint64_t us =
      ticks / frequency * 1'000'000 + ticks % frequency * 1'000'000 / frequency;
  return static_cast<std::uint64_t>(static_cast<double>(us) * scale_);
}

void PrecisePlaybackClock::SleepUntilUs(std::uint64_t deadlineUs) {
  for (;;) {
    // Checked on every pass, so a Cancel from another thread ends the wait after the current sleep
    // at most.
    if (cancelled_) return;
    const std::uint64_t now = NowUs();
    if (now >= deadlineUs) return;
    // Clock time left is turned back into real time: 10,000 clock us at scale 2 is 5,000 real us,
    // so the thread sleeps (5000 - 2000) / 1000 + 1 = 4 ms and yields for the rest.
    const auto realLeftUs =
        static_cast<std::int64_t>(static_cast<double>(deadlineUs - now) / scale_);
    if (realLeftUs > kSpinUs)
      Sleep(static_cast<DWORD>((realLeftUs - kSpinUs) / 1000 + 1));
    else
      SwitchToThread();
  }
}

// The result of timeBeginPeriod is kept so the destructor calls timeEndPeriod only for a raise
// that succeeded. The old priority is read before it is changed.
PlaybackTiming::PlaybackTiming()
    : resolutionRaised_(timeBeginPeriod(1) == TIMERR_NOERROR),
      previousPriority_(GetThreadPriority(GetCurrentThread())) {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
}

// Restores the priority of whichever thread runs the destructor.
PlaybackTiming::~PlaybackTiming() {
  SetThreadPriority(GetCurrentThread(), previousPriority_);
  if (resolutionRaised_) timeEndPeriod(1);
}

}  // namespace zuno::playback::win32
