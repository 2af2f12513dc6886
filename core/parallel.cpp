/*
 * Runs the tasks on the calling thread and on up to one helper thread per extra core. All of them
 * take indexes from one shared atomic counter.
 */
#include "core/parallel.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace zuno {

void ForEachIndexInParallel(int count, const std::function<void(int)>& task) {
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i = next++; i < count; i = next++) task(i);
  };
  unsigned cores = std::thread::hardware_concurrency();
  int helpers = static_cast<int>(cores > 1 ? cores - 1 : 0);
  // There are never more helpers than tasks beyond the caller's share: 8 cores and 3 tasks start 2
  // helpers.
  if (helpers > count - 1) helpers = count - 1;
  std::vector<std::thread> threads;
  for (int i = 0; i < helpers; ++i) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the tasks left run on the threads already going
    }
  }
  work();
  for (std::thread& thread : threads) thread.join();
}

}  // namespace zuno
