// Runs independent tasks 0..count-1 on the processor's cores and waits for all of them.
#pragma once

#include <functional>

namespace zuno {

// Each task runs exactly once; with one core, or when no thread can be started, they run one
// after the other on the calling thread. Tasks must not throw.
void ForEachIndexInParallel(int count, const std::function<void(int)>& task);

}  // namespace zuno
