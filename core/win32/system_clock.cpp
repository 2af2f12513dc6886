/*
 * Reads the time scale from the environment once per clock, and supplies unscaled tick-count time,
 * scaled sleeps and a performance-counter stopwatch.
 */
#include "core/win32/system_clock.h"

#include <windows.h>

#include <cstdlib>

namespace zuno::win32 {

SystemClock::SystemClock() {
  char text[32];
  DWORD length = GetEnvironmentVariableA("ZUNO_TIME_SCALE", text, sizeof text);
  // A value too long for the buffer is ignored, and so is one outside 1 to 1000 (text that is not
  // a number parses as 0), so the scale stays 1.
  if (length > 0 && length < sizeof text) {
    double scale = std::atof(text);
    if (scale >= 1.0 && scale <= 1000.0) scale_ = scale;
  }
}

std::uint64_t SystemClock::NowMs() { return GetTickCount64(); }

// At scale 50, a 70000 ms wait sleeps 1400 ms; NowMs is not scaled.
void SystemClock::SleepMs(std::uint32_t ms) { Sleep(static_cast<DWORD>(ms / scale_)); }

double StopwatchMs() {
  static const LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace zuno::win32
