#include "applets/clock/clock_line.h"

#include <string_view>

namespace zuno::applets {
namespace {

// Two decimal digits with a leading zero. The platform hands valid fields; taking the value
// modulo 100 keeps a damaged one from spilling into the neighbouring field.
void PutTwoDigits(char* out, int value) {
  value %= 100;
  if (value < 0) value += 100;
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
}

// Three two-digit fields, with "/" between them or packed and followed by two blanks.
void PutDate(char* out, int first, int second, int third, bool slashes) {
  if (slashes) {
    PutTwoDigits(out, first);
    out[2] = '/';
    PutTwoDigits(out + 3, second);
    out[5] = '/';
    PutTwoDigits(out + 6, third);
  } else {
    PutTwoDigits(out, first);
    PutTwoDigits(out + 2, second);
    PutTwoDigits(out + 4, third);
    out[6] = ' ';
    out[7] = ' ';
  }
}

void PutHoursMinutes(char* out, int hour, int minute) {
  PutTwoDigits(out, hour);
  out[2] = ':';
  PutTwoDigits(out + 3, minute);
}

}  // namespace

ClockLine MakeClockLine(const LocalTime& time, std::uint8_t dateFormat, std::uint8_t timeFormat) {
  ClockLine line{};
  char* date = line.data();
  switch (dateFormat) {
    case kDateYYMMDD:
      PutDate(date, time.year, time.month, time.day, false);
      break;
    case kDateYYslashMMDD:
      PutDate(date, time.year, time.month, time.day, true);
      break;
    case kDateDDslashMMYY:
      PutDate(date, time.day, time.month, time.year, true);
      break;
    case kDateDDMMYY:
      PutDate(date, time.day, time.month, time.year, false);
      break;
    default:
      break;
  }
  char* block = line.data() + 8;
  switch (timeFormat) {
    case kTime24Hours:
      block[0] = ' ';
      block[1] = ' ';
      PutHoursMinutes(block + 2, time.hour, time.minute);
      block[7] = ' ';
      break;
    case kTime12Hours: {
      // Noon and midnight both read 00: the hour is shown as is below 12, else minus 12.
      const bool morning = time.hour < 12;
      block[0] = ' ';
      PutHoursMinutes(block + 1, morning ? time.hour : time.hour - 12, time.minute);
      block[6] = morning ? 'A' : 'P';
      block[7] = 'M';
      break;
    }
    default:
      break;
  }
  return line;
}

bool SendClockLine(LcdSink& sink, const LocalTime& time, const LcdOptions& options) {
  const ClockLine line = MakeClockLine(time, options.dateFormat, options.timeFormat);
  return sink.SendLcdLine(kLineDateTime, std::string_view(line.data(), line.size()));
}

}  // namespace zuno::applets
