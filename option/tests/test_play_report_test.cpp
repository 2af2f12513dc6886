/*
 * Checks the report built from a macro's events and the time each event actually arrived, with
 * nullopt for an event that never came. Each delay's achieved time is the gap to the next arrival,
 * and its error is that time minus the delay requested. Drift compares the whole span with the sum
 * of the requests, and events that never came are counted as missing, except those a stopped play
 * never reached.
 */
#include "option/macros/test_play_report.h"

#include <gtest/gtest.h>

#include <vector>

namespace zuno::option {
namespace {

using Sent = std::vector<std::optional<std::int64_t>>;

const std::vector<KeyEvent> kMacro = {{0x04, 1, 100}, {0x04, 2, 0}, {0x05, 1, 50}, {0x05, 2, 0}};

TEST(TestPlayReportTest, MeasuresEachDelayAgainstWhatThePlayerWaits) {
  // A delay of 0 is waited as 1 ms.
  const TestPlayReport report =
      MeasureTestPlay(kMacro, Sent{1'000'000, 1'100'300, 1'101'200, 1'151'000}, false);
  ASSERT_EQ(report.delays.size(), 4u);
  EXPECT_EQ(report.delays[1].requestedMs, 1u);
  // Arrivals are in microseconds: 1,100,300 − 1,000,000 = 100,300, so the first 100 ms delay took
  // 100.3 ms.
  EXPECT_DOUBLE_EQ(*report.delays[0].achievedMs, 100.3);
  // The second delay is 0, waited as 1 ms, and took 1,101,200 − 1,100,300 = 900 µs, an error of
  // −0.1 ms.
  EXPECT_NEAR(report.delays[1].errorMs(), -0.1, 1e-9);
  EXPECT_FALSE(report.delays[3].achievedMs);  // nothing comes after the last
  EXPECT_EQ(report.measured, 3);
  EXPECT_NEAR(report.medianErrorMs, 0.2, 1e-9);  // of 0.3, 0.1, 0.2
  EXPECT_NEAR(report.largestErrorMs, 0.3, 1e-9);
  // The whole span, 1,151,000 − 1,000,000 = 151 ms, equals the requested 100 + 1 + 50 = 151 ms.
  EXPECT_NEAR(report.driftMs, 151.0 - 151.0, 1e-9);
  EXPECT_EQ(report.Summary(),
            "Test play: 3 delays, median error 0.20 ms, largest 0.30 ms, drift +0.00 ms; every "
            "event came.");
  EXPECT_EQ(report.ShortSummary(), "Played: error median 0.20, max 0.30, drift +0.00 ms");
  EXPECT_EQ(report.Achieved(0), "played 100.30 (+0.30)");
  EXPECT_EQ(report.Achieved(3), "");
}

TEST(TestPlayReportTest, CountsEventsThatNeverCame) {
  const TestPlayReport report =
      MeasureTestPlay(kMacro, Sent{0, std::nullopt, 101'000, 151'500}, false);
  EXPECT_EQ(report.missing, 1);
  EXPECT_EQ(report.measured, 1);  // only 2 → 3 has both ends
  // The span runs from the first arrival to the last one seen: 151,500 µs against 151 ms
  // requested.
  EXPECT_NEAR(report.driftMs, 151.5 - 151.0, 1e-9);
  EXPECT_NE(report.Summary().find("1 event never came."), std::string::npos);
}

TEST(TestPlayReportTest, AStoppedPlayDoesNotMissWhatItNeverReached) {
  const TestPlayReport report =
      MeasureTestPlay(kMacro, Sent{0, 100'000, std::nullopt, std::nullopt}, true);
  EXPECT_EQ(report.missing, 0);
  EXPECT_EQ(report.Summary().rfind("Test play stopped: 1 delay", 0), 0u) << report.Summary();
}

TEST(TestPlayReportTest, NothingSeenAtAll) {
  // Sent(4) is four nullopts, so no event arrived and no delay can be measured.
  const TestPlayReport report = MeasureTestPlay(kMacro, Sent(4), false);
  EXPECT_EQ(report.missing, 4);
  EXPECT_EQ(report.Summary(), "Test play: 0 delays; 4 events never came.");
  EXPECT_EQ(report.ShortSummary(), "Played: 4 events never came");
}

}  // namespace
}  // namespace zuno::option
