/*
 * Keeps the activity strip as a deque under a mutex, capped at kActivityCapacity lines, and folds
 * a line equal to the last one into that line's count. Newest copies lines out newest first, so
 * callers read them without the lock. FormatActivity renders one line with its time and count.
 * DescribeEventWord splits an event word into a type (high 16 bits) and a value (low 16 bits) and
 * words each known type.
 */
#include "sim/activity_log.h"

#include <cstdio>
#include <utility>

#include "core/event_words.h"
#include "core/key_codes.h"
#include "sim/keyboard_engine.h"

namespace zuno::sim {

void ActivityLog::Add(std::uint64_t timeMs, std::string text) {
  std::lock_guard lock(mutex_);
  // Only the last line is compared, so a run broken by any other line starts a new entry. The run
  // keeps the newest time.
  if (!lines_.empty() && lines_.back().text == text) {
    lines_.back().timeMs = timeMs;
    ++lines_.back().repeats;
    return;
  }
  // Once the deque holds 32 lines the oldest is dropped before the new one is added.
  if (lines_.size() >= kActivityCapacity) lines_.pop_front();
  lines_.push_back(ActivityLine{timeMs, std::move(text)});
}

std::vector<ActivityLine> ActivityLog::Newest(std::size_t count) const {
  std::lock_guard lock(mutex_);
  std::vector<ActivityLine> newest;
  for (auto line = lines_.rbegin(); line != lines_.rend() && newest.size() < count; ++line)
    newest.push_back(*line);
  return newest;
}

std::string FormatActivity(const ActivityLine& line) {
  char time[32];
  // timeMs 12345 prints as "12.345  ".
  std::snprintf(time, sizeof time, "%llu.%03llu  ",
                static_cast<unsigned long long>(line.timeMs / 1000),
                static_cast<unsigned long long>(line.timeMs % 1000));
  std::string text = time + line.text;
  if (line.repeats > 1) text += "  x" + std::to_string(line.repeats);
  return text;
}

std::string DescribeEventWord(std::uint32_t eventWord) {
  // 0x01000003 gives type 0x0100 and value 3.
  const auto type = static_cast<std::uint16_t>(eventWord >> 16);
  const auto value = static_cast<std::uint16_t>(eventWord & 0xFFFF);
  const int low = value & 0xFF;
  switch (type) {
    case kEventKey:
      // Bit 0x0100 of the value marks a release. The low byte is a key number from 1, so it is
      // passed on as an index from 0: value 0x0103 names key index 2.
      return std::string(value & 0x0100 ? "key up " : "key down ") + KeyServiceName(low - 1);
    case kEventProfile:
      return "profile " + std::to_string(value);
    case kEventLayer:
      return "layer " + std::to_string(value);
    case kEventLight: {
      static const char* const kLights[] = {"?", "logo", "LCD", "key"};
      // The high byte of the value picks the light (1..3) and the low byte is its level. Any other
      // light prints "?".
      const int light = value >> 8;
      return std::string("light ") + (light >= 1 && light <= 3 ? kLights[light] : "?") + " " +
             std::to_string(low);
    }
    case kEventWinLock:
      return value ? "Windows keys enabled" : "Windows keys locked";
    case kEventHostMode:
      return "LCD host mode " + std::to_string(value);
    case kEventConfigure:
      return "configuration key";
    case kEventRecorded:
      return "macro recorded on the keyboard";
    case kEventPause:
      return "pause key";
    case kEventStop:
      return "stop key";
    case kEventPresence:
      return value == 1 ? "keyboard back" : "keyboard gone";
    case kEventMedia: {
      const std::string_view label = FunctionCodeLabel(static_cast<std::uint8_t>(value));
      return "media " + (label.empty() ? std::to_string(value) : std::string(label));
    }
    default:
      break;
  }
  // Types not handled above are printed as the whole word in hex.
  char text[32];
  std::snprintf(text, sizeof text, "event 0x%08X", static_cast<unsigned>(eventWord));
  return text;
}

}  // namespace zuno::sim
