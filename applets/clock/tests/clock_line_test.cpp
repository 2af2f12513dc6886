/*
 * Checks each 8-byte half of MakeClockLine on its own by passing an unknown format, 9 or 2, for
 * the other half so that half stays zero, then compares all 16 bytes against DateOnly or TimeOnly.
 * The last test sends through RecordingSink and checks that the line goes out as the date-time
 * item and is recorded even when the sink reports the service as not running.
 */
#include "applets/clock/clock_line.h"

#include <gtest/gtest.h>

#include <string>

#include "applets/framework/tests/recording_sink.h"

namespace zuno::applets {
namespace {

// Copies all 16 bytes, zeros included; building from a plain char pointer would stop at the first
// zero and hide the empty half.
std::string Text(const ClockLine& line) { return std::string(line.data(), line.size()); }
// A date text followed by an unknown time format's 8 zero bytes, and the other way round.
std::string DateOnly(const char* date) { return std::string(date, 8) + std::string(8, '\0'); }
std::string TimeOnly(const char* block) { return std::string(8, '\0') + std::string(block, 8); }

// Year, month and day have different last two digits, so a wrong field order shows up in the date
// text.
const LocalTime kMarch5th2009{2009, 3, 5, 14, 5};

TEST(ClockLine, DateFormats) {
  const std::pair<std::uint8_t, const char*> cases[] = {
      {kDateYYMMDD, "090305  "}, {kDateYYslashMMDD, "09/03/05"}, {kDateDDslashMMYY, "05/03/09"},
      {kDateDDMMYY, "050309  "}, {4, "\0\0\0\0\0\0\0\0"},        {255, "\0\0\0\0\0\0\0\0"}};
  // Formats 4 and 255 reach the default branch and leave the date half zero.
  for (auto [format, date] : cases)
    EXPECT_EQ(Text(MakeClockLine(kMarch5th2009, format, 9)), DateOnly(date)) << int(format);
  // The year is shown modulo 100, with its leading zero.
  EXPECT_EQ(Text(MakeClockLine({2026, 12, 10, 0, 0}, kDateDDslashMMYY, 9)), DateOnly("10/12/26"));
  // 2000 % 100 gives 0, written as "00", so the year field keeps its leading zero.
  EXPECT_EQ(Text(MakeClockLine({2000, 1, 1, 0, 0}, kDateYYMMDD, 9)), DateOnly("000101  "));
}

TEST(ClockLine, TimeFormats) {
  struct Case {
    int hour;
    int minute;
    std::uint8_t format;
    const char* block;
  };
  // In 12-hour mode 12:05 gives 12 - 12 = 0, so " 00:05PM", and 23:07 gives 11, so " 11:07PM".
  const Case cases[] = {
      {0, 0, kTime24Hours, "  00:00 "},   {12, 5, kTime24Hours, "  12:05 "},
      {23, 59, kTime24Hours, "  23:59 "}, {0, 5, kTime12Hours, " 00:05AM"},
      {11, 59, kTime12Hours, " 11:59AM"}, {12, 5, kTime12Hours, " 00:05PM"},
      {23, 7, kTime12Hours, " 11:07PM"},  {12, 5, 2, "\0\0\0\0\0\0\0\0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text(MakeClockLine({2009, 3, 5, c.hour, c.minute}, 9, c.format)), TimeOnly(c.block))
        << c.hour << ":" << c.minute << " format " << int(c.format);
}

TEST(ClockLine, SentAsTheDateTimeLine) {
  testing::RecordingSink sink;
  LcdOptions options{};
  options.dateFormat = kDateDDslashMMYY;
  options.timeFormat = kTime24Hours;
  // "10/12/26" followed by "  14:05 " fills all 16 bytes, so no zero byte follows the text.
  EXPECT_TRUE(SendClockLine(sink, {2026, 12, 10, 14, 5}, options));
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].type, kLineDateTime);
  EXPECT_EQ(sink.lines[0].text, "10/12/26  14:05 ");

  options.dateFormat = kDateYYMMDD;
  options.timeFormat = kTime12Hours;
  sink.serviceRunning = false;
  // With serviceRunning false the sink still records the line and only returns false. The text is
  // "090305" with two blanks, then " 02:05PM" from 14 - 12 = 2.
  EXPECT_FALSE(SendClockLine(sink, kMarch5th2009, options));
  EXPECT_EQ(sink.lines[1].text, "090305   02:05PM");
}

}  // namespace
}  // namespace zuno::applets
