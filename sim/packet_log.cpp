/*
 * Keeps a bounded, ordered record of packets with their time, direction and name, and renders any
 * list of them as text lines. Add copies the given bytes into a new entry at the back, and Entries
 * copies the whole deque out oldest first, which is the list FormatLog prints.
 */
#include "sim/packet_log.h"

#include <cstdio>
#include <utility>

namespace zuno::sim {

void PacketLog::Add(std::uint64_t timeMs, Direction direction, const std::uint8_t* bytes,
                    std::size_t length, std::string name) {
  // Evicting before appending keeps the size at most kLogCapacity, and the oldest entry is always
  // the one dropped.
  if (entries_.size() >= kLogCapacity) entries_.pop_front();
  entries_.push_back(LogEntry{timeMs, direction, std::vector<std::uint8_t>(bytes, bytes + length),
                              std::move(name)});
}

std::vector<LogEntry> PacketLog::Entries() const {
  return std::vector<LogEntry>(entries_.begin(), entries_.end());
}

std::string FormatLog(const std::vector<LogEntry>& entries) {
  std::string text;
  char head[48];
  for (const LogEntry& entry : entries) {
    const char* direction = entry.direction == Direction::kSend    ? "send"
                            : entry.direction == Direction::kQuery ? "query"
                                                                   : "answer";
    // For timeMs 12345 and a send this writes "12.345 send   ": whole seconds, then three-digit
    // milliseconds, then the word padded to six characters.
    std::snprintf(head, sizeof head, "%llu.%03llu %-6s ",
                  static_cast<unsigned long long>(entry.timeMs / 1000),
                  static_cast<unsigned long long>(entry.timeMs % 1000), direction);
    text += head + HexBytes(entry.bytes.data(), entry.bytes.size()) + " | " + entry.name + "\n";
  }
  return text;
}

std::string HexBytes(const std::uint8_t* bytes, std::size_t count) {
  std::string text;
  text.reserve(count * 3);
  char cell[4];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(cell, sizeof cell, i == 0 ? "%02X" : " %02X", bytes[i]);
    text += cell;
  }
  return text;
}

}  // namespace zuno::sim
