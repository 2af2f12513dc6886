// Real time for the programs' device sequences. ZUNO_TIME_SCALE (default 1) divides every
// protocol wait, so the demo and the end-to-end tests need not sit through a 70-second
// keyboard reset; it is the only debug setting of the suite.
#pragma once

#include "../clock.h"

namespace zuno::win32 {

class SystemClock : public Clock {
 public:
  SystemClock();
  std::uint64_t NowMs() override;
  void SleepMs(std::uint32_t ms) override;
  double Scale() const { return scale_; }

 private:
  double scale_ = 1.0;
};

}  // namespace zuno::win32
