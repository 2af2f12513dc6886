/*
 * Records each start stage's performance-counter time once into the benchmark's named block, which
 * is looked up at the first stamp.
 */
#include "core/win32/start_probe.h"

#include "core/win32/probe_view.h"

namespace zuno::win32 {

void StampStart(StartStage stage) {
  static StartStamps* const probe =
      static_cast<StartStamps*>(OpenProbeView(kStartProbeName, sizeof(StartStamps)));
  if (probe == nullptr) return;
  const int index = static_cast<int>(stage);
  // Nonzero means this stage is stamped already, so later calls keep the first time.
  if (probe->ticks[index] != 0) return;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  probe->ticks[index] = now.QuadPart;
}

}  // namespace zuno::win32
