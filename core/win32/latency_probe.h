// Time stamps of one key event on its way from the emulator's control command to the
// service's synthetic input, read by the latency benchmark to say where the time goes.
//
// The benchmark creates the named block before it starts the programs; each program looks
// for it once, at its first stamp, and from then on writes its stage's performance-counter
// time into it. A stage is stamped once per event: only when its stamp is older than the
// previous stage's, so the key-up that follows a key-down does not move the input stamp.
// Without the block, as always outside the benchmark, a stamp costs one test of a pointer.
#pragma once

#include <cstdint>

namespace zuno::win32 {

enum class LatencyStage : int {
  kCommandRead,        // the emulator has the control command line
  kSemaphoreReleased,  // the emulator is about to release the host's event semaphore
  kReaderAwake,        // the service's reader thread returned from its wait
  kEventFetched,       // FetchEvent returned the event word
  kInputSent,          // the first synthetic input of the key function is about to go out
  kCount,
};

inline constexpr const char* kLatencyProbeName = "Local\\ZunoLatencyProbe";

struct LatencyStamps {
  volatile std::int64_t ticks[static_cast<int>(LatencyStage::kCount)];
};

void StampLatency(LatencyStage stage);

}  // namespace zuno::win32
