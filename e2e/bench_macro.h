// The macro of the timing benchmark: 100 letters pressed and released, 200 events with
// delays between 1 and 50 ms from a fixed pseudo-random sequence, so every run and both
// players play the same one.
#pragma once

#include <cstdint>
#include <vector>

#include "core/config_model.h"

namespace zuno::e2e {

inline std::vector<KeyEvent> BenchMacro() {
  std::vector<KeyEvent> events;
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFF;
  };
  for (int i = 0; i < 100; ++i) {
    const auto letter = static_cast<std::uint8_t>(0x04 + i % 26);  // A..Z
    events.push_back({letter, 1, static_cast<std::uint16_t>(1 + next() % 50)});
    events.push_back({letter, 2, static_cast<std::uint16_t>(1 + next() % 50)});
  }
  return events;
}

}  // namespace zuno::e2e
