// Time as the device sequences see it: real in the programs, virtual in the tests, so a
// 70-second keyboard reset takes no time in a unit test.
#pragma once

#include <cstdint>

namespace zuno {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint64_t NowMs() = 0;
  virtual void SleepMs(std::uint32_t ms) = 0;
};

}  // namespace zuno
