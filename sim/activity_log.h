// The last things that passed between the host and the keyboard, for the emulator window's
// strip: packets by what they are and event words decoded, newest first. A run of the same
// line (a status poll repeated while the keyboard is busy) is one line with a count. It has
// its own lock: packets are added under the engine's lock, event words outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace zuno::sim {

inline constexpr std::size_t kActivityCapacity = 32;

struct ActivityLine {
  std::uint64_t timeMs;  // of the newest of the run
  std::string text;
  int repeats = 1;
  bool operator==(const ActivityLine&) const = default;
};

class ActivityLog {
 public:
  void Add(std::uint64_t timeMs, std::string text);
  // The newest `count` lines, newest first.
  std::vector<ActivityLine> Newest(std::size_t count) const;

 private:
  mutable std::mutex mutex_;
  std::deque<ActivityLine> lines_;  // oldest first
};

// "12.345  sent select profile  x3": seconds since the keyboard started, the text, the run.
std::string FormatActivity(const ActivityLine& line);

// What an event word says, in words: "key down Row1 - M0", "profile 2", "light LCD 3".
std::string DescribeEventWord(std::uint32_t eventWord);

}  // namespace zuno::sim
