// The clock applet's line: an 8-character date text followed by an 8-character time block,
// in the formats chosen on the configuration application's LCD page.
#pragma once

#include <array>
#include <cstdint>

#include "applets/framework/lcd_sink.h"
#include "core/config_model.h"

namespace zuno::applets {

// Local time as the platform breaks it down; only the shown fields.
struct LocalTime {
  int year;    // e.g. 2009
  int month;   // 1..12
  int day;     // 1..31
  int hour;    // 0..23
  int minute;  // 0..59
};

// The date formats of LcdOptions::dateFormat.
inline constexpr std::uint8_t kDateYYMMDD = 0;       // "090305  "
inline constexpr std::uint8_t kDateYYslashMMDD = 1;  // "09/03/05"
inline constexpr std::uint8_t kDateDDslashMMYY = 2;  // "05/03/09"
inline constexpr std::uint8_t kDateDDMMYY = 3;       // "050309  "
// The time formats of LcdOptions::timeFormat.
inline constexpr std::uint8_t kTime24Hours = 0;  // "  14:05 "
inline constexpr std::uint8_t kTime12Hours = 1;  // " 02:05PM"

inline constexpr std::uint32_t kClockPeriodMs = 20000;

// The 16 bytes of the line. An unknown date or time format leaves its 8 bytes zero, which
// the service shows as blanks.
using ClockLine = std::array<char, kLcdLineLength>;
ClockLine MakeClockLine(const LocalTime& time, std::uint8_t dateFormat, std::uint8_t timeFormat);

// Builds the line from the options' formats and hands it to the service.
bool SendClockLine(LcdSink& sink, const LocalTime& time, const LcdOptions& options);

}  // namespace zuno::applets
