/*
 * Checks that ForEachIndexInParallel calls its function exactly once per index, for counts from
 * zero up.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "core/parallel.h"

namespace zuno {
namespace {

TEST(Parallel, RunsEveryIndexExactlyOnce) {
  for (int count : {0, 1, 2, 6, 100}) {
    // Atomic counters let concurrent calls count without a data race; a count of zero leaves the
    // vector empty.
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
    ForEachIndexInParallel(count, [&](int i) { runs[static_cast<std::size_t>(i)]++; });
    for (int i = 0; i < count; ++i) EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << count;
  }
}

}  // namespace
}  // namespace zuno
