#include "tools/bench/percentile.h"

#include <gtest/gtest.h>

namespace zuno::bench {
namespace {

TEST(PercentileTest, AMeasuredValueAtTheRoundedDownRank) {
  const std::vector<double> ten = {10, 1, 9, 2, 8, 3, 7, 4, 6, 5};  // unsorted on purpose
  struct Case {
    std::vector<double> values;
    double fraction;
    double expected;
  } cases[] = {
      {ten, 0.0, 1}, {ten, 0.5, 5},  {ten, 0.99, 9}, {ten, 1.0, 10},   {ten, -1, 1},
      {ten, 2, 10},  {{7}, 0.99, 7}, {{}, 0.5, 0},   {{3, 1}, 0.5, 1}, {{2, 2, 2}, 0.5, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Percentile(c.values, c.fraction), c.expected)
        << c.values.size() << " values at " << c.fraction;
}

}  // namespace
}  // namespace zuno::bench
