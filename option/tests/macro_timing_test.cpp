/*
 * Tests the two timing editors on parameterized case tables. ChangeBarTiming reshapes timeline
 * bars, each a key with press and release times in ms; the selected bars are moved, scaled,
 * snapped, spaced, resized or spread. ChangeDelays sets, scales or removes the delays of key
 * events. A case with an empty expected list is a refusal: the result must not be ok(), its reason
 * must contain the listed phrase, and the input must come back unchanged. Each case's name becomes
 * its test name.
 */
#include "option/macros/macro_timing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zuno::option {
namespace {

using skin::TimelineBar;

// Three distinct keys; kA is reused wherever two bars of one key must meet.
constexpr std::int32_t kA = 0x04, kB = 0x05, kC = 0x06;

struct BarCase {
  const char* name;
  std::vector<TimelineBar> bars;
  std::vector<int> selection;  // empty: every bar
  BarTiming kind;
  int value;
  std::vector<TimelineBar> expected;  // empty: refused, the bars unchanged
  const char* refusal = "";           // a part of the reason given
};

// A and B overlap from 50 to 100, and C stands apart. MoveOneLater shifts only B, 50-150 to
// 150-250, and moving it by -60 would press it before 0.
const std::vector<TimelineBar> kThree = {{kA, 0, 100}, {kB, 50, 150}, {kC, 200, 300}};

// Scaling stretches times from the first selected press, in any selection order: at 50 % from B's
// 50, C's 200-300 becomes 125-175. Snapping rounds to the nearest step: 149 goes to 150. A hold
// that would round to nothing gets one step, so 12-14 on 100 becomes 0-100. Spread keeps the first
// and last presses, places the others evenly (100/3 gives 33 and 67) and keeps their holds.
// Scaling bars of one key that already overlap is accepted, but 200 ms holds would press A at 150
// while it is held to 200.
const BarCase kBarCases[] = {
    {"MoveOneLater",
     kThree,
     {1},
     BarTiming::kMove,
     100,
     {{kA, 0, 100}, {kB, 150, 250}, {kC, 200, 300}}},
    {"MoveBeforeTheStart", kThree, {1}, BarTiming::kMove, -60, {}, "before the macro starts"},
    {"ScaleEverything",
     kThree,
     {},
     BarTiming::kScale,
     200,
     {{kA, 0, 200}, {kB, 100, 300}, {kC, 400, 600}}},
    {"ScaleASelectionFromItsFirstPress",
     kThree,
     {2, 1},
     BarTiming::kScale,
     50,
     {{kA, 0, 100}, {kB, 50, 100}, {kC, 125, 175}}},
    {"ScaleASelectionOfOne",
     kThree,
     {2},
     BarTiming::kScale,
     400,
     {{kA, 0, 100}, {kB, 50, 150}, {kC, 200, 600}}},
    {"ScalePastWhatAPauseHolds",
     {{kA, 0, 20000}, {kB, 20000, 20100}},
     {},
     BarTiming::kScale,
     400,
     {},
     "pause of 80000 ms"},
    {"ScaleOutOfRange", kThree, {}, BarTiming::kScale, 401, {}, "25 % to 400 %"},
    {"SnapToTen",
     {{kA, 3, 96}, {kB, 104, 149}},
     {},
     BarTiming::kSnap,
     10,
     {{kA, 0, 100}, {kB, 100, 150}}},
    {"SnapAGridLargerThanTheHold",
     {{kA, 12, 14}, {kB, 260, 290}},
     {},
     BarTiming::kSnap,
     100,
     {{kA, 0, 100}, {kB, 300, 400}}},
    {"SnapToAGridNotOffered", kThree, {}, BarTiming::kSnap, 7, {}, "1, 5, 10, 50 or 100"},
    {"GapsBetweenPresses",
     kThree,
     {},
     BarTiming::kGaps,
     30,
     {{kA, 0, 100}, {kB, 30, 130}, {kC, 60, 160}}},
    {"GapsOfASelectionStartAtItsFirstPress",
     kThree,
     {1, 2},
     BarTiming::kGaps,
     500,
     {{kA, 0, 100}, {kB, 50, 150}, {kC, 550, 650}}},
    {"GapTooLong", kThree, {}, BarTiming::kGaps, 65536, {}, "0 to 65535"},
    {"HoldsOfASelection",
     kThree,
     {0, 2},
     BarTiming::kHolds,
     40,
     {{kA, 0, 40}, {kB, 50, 150}, {kC, 200, 240}}},
    {"HoldsOfZero", kThree, {}, BarTiming::kHolds, 0, {{kA, 0, 0}, {kB, 50, 50}, {kC, 200, 200}}},
    {"SpreadEvenly",
     {{kA, 0, 10}, {kB, 10, 20}, {kC, 10, 30}, {kA, 100, 110}},
     {},
     BarTiming::kSpread,
     0,
     {{kA, 0, 10}, {kB, 33, 43}, {kC, 67, 87}, {kA, 100, 110}}},
    {"SpreadASelectionOfOneChangesNothing", kThree, {1}, BarTiming::kSpread, 0, kThree},
    {"OverlappingHoldsOfOneKeyStayAllowed",
     {{kA, 0, 100}, {kA, 50, 150}},
     {},
     BarTiming::kScale,
     200,
     {{kA, 0, 200}, {kA, 100, 300}}},
    {"HoldsThatWouldPressAHeldKeyAgain",
     {{kA, 0, 100}, {kA, 150, 250}},
     {},
     BarTiming::kHolds,
     200,
     {},
     "pressed again while it is still held"},
    {"IndicesOutOfRangeAreIgnored",
     kThree,
     {-1, 7, 0},
     BarTiming::kMove,
     5,
     {{kA, 5, 105}, {kB, 50, 150}, {kC, 200, 300}}},
};

class BarTimingTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarTimingTest, ChangesTheBarsOrRefusesWithAReason) {
  const BarCase& c = GetParam();
  // The result carries the bars and a refusal text; ok() is false when refused.
  const TimingResult result = ChangeBarTiming(c.bars, c.selection, c.kind, c.value);
  if (c.expected.empty()) {
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.refusal.find(c.refusal), std::string::npos) << result.refusal;
    // A refused change still returns the input bars, untouched.
    EXPECT_EQ(result.bars, c.bars);
  } else {
    EXPECT_TRUE(result.ok()) << result.refusal;
    EXPECT_EQ(result.bars, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BarTimingTest, ::testing::ValuesIn(kBarCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every event is key 0x04, its second field alternating 1, 2 by position, with the given delay.
std::vector<KeyEvent> Events(std::initializer_list<std::uint16_t> delays) {
  std::vector<KeyEvent> events;
  for (std::uint16_t delay : delays)
    events.push_back({0x04, static_cast<std::uint8_t>(events.size() % 2 + 1), delay});
  return events;
}

// Delays are widened to int so they compare with the int tables.
std::vector<int> Delays(const std::vector<KeyEvent>& events) {
  std::vector<int> delays;
  for (const KeyEvent& event : events) delays.push_back(event.delayMs);
  return delays;
}

struct DelayCase {
  const char* name;
  std::vector<int> selection;
  DelayTiming kind;
  int value;
  std::vector<int> expected;  // empty: refused
  const char* refusal = "";
};

// Applied to delays 3, 0, 10, 40000: scaling event 0 by 150 % gives 4.5, rounded to 5; at 200 %
// the 40000 becomes 80000, past the 16-bit field, and the reason counts events from 1, so index 3
// is "event 4". An empty selection means every event.
const DelayCase kDelayCases[] = {
    {"SetTheSelected", {0, 2}, DelayTiming::kSet, 25, {25, 0, 25, 40000}},
    {"SetEvery", {}, DelayTiming::kSet, 7, {7, 7, 7, 7}},
    {"ScaleRoundsToTheNearest", {0}, DelayTiming::kScale, 150, {5, 0, 10, 40000}},
    {"ScalePastTheField", {}, DelayTiming::kScale, 200, {}, "event 4's delay would be 80000 ms"},
    {"RemoveEvery", {}, DelayTiming::kRemove, 0, {0, 0, 0, 0}},
    {"SetPastTheField", {1}, DelayTiming::kSet, 70000, {}, "0 to 65535"},
};

class DelayTimingTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayTimingTest, ChangesTheDelaysOrRefusesWithAReason) {
  const DelayCase& c = GetParam();
  // 40000 fits the 16-bit delay field, but doubling it does not.
  const std::vector<KeyEvent> events = Events({3, 0, 10, 40000});
  const TimingResult result = ChangeDelays(events, c.selection, c.kind, c.value);
  if (c.expected.empty()) {
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.refusal.find(c.refusal), std::string::npos) << result.refusal;
    // A refused change returns the events with their delays untouched.
    EXPECT_EQ(Delays(result.events), Delays(events));
  } else {
    EXPECT_TRUE(result.ok()) << result.refusal;
    EXPECT_EQ(Delays(result.events), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DelayTimingTest, ::testing::ValuesIn(kDelayCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zuno::option
