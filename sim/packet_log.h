// The packets that reached the keyboard, the last kLogCapacity of them, and their printout for
// the `log` control command. Not locked: the engine holds it under its own lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace zuno::sim {

inline constexpr std::size_t kLogCapacity = 10000;

enum class Direction { kSend, kQuery, kAnswer };

struct LogEntry {
  std::uint64_t timeMs;
  Direction direction;
  std::vector<std::uint8_t> bytes;
  std::string name;
};

class PacketLog {
 public:
  // Drops the oldest entry once kLogCapacity are kept.
  void Add(std::uint64_t timeMs, Direction direction, const std::uint8_t* bytes, std::size_t length,
           std::string name);
  std::vector<LogEntry> Entries() const;

 private:
  std::deque<LogEntry> entries_;
};

// One line per entry: time in seconds with milliseconds, direction, hex bytes, name.
std::string FormatLog(const std::vector<LogEntry>& entries);
// "5B 02 00": two hex digits a byte, one space between.
std::string HexBytes(const std::uint8_t* bytes, std::size_t count);

}  // namespace zuno::sim
