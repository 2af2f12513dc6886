// Virtual time for device sequences: sleeping advances the clock at once, and a test can
// act at a chosen moment (set the abort flag, change an answer).
#pragma once

#include <cstdint>
#include <functional>

#include "core/clock.h"

namespace zuno::testing {

class VirtualClock : public Clock {
 public:
  std::uint64_t NowMs() override { return now_; }
  void SleepMs(std::uint32_t ms) override {
    now_ += ms;
    slept_ += ms;
    if (onSleep) onSleep(now_);
  }
  std::uint64_t SleptMs() const { return slept_; }

  // Called after every sleep with the new time.
  std::function<void(std::uint64_t)> onSleep;

 private:
  std::uint64_t now_ = 0;
  std::uint64_t slept_ = 0;
};

}  // namespace zuno::testing
