/*
 * Stamps each stage's counter time into the benchmark's probe block, which is opened once per
 * process.
 */
#include "core/win32/latency_probe.h"

#include "core/win32/probe_view.h"

namespace zuno::win32 {

void StampLatency(LatencyStage stage) {
  static LatencyStamps* const probe =
      static_cast<LatencyStamps*>(OpenProbeView(kLatencyProbeName, sizeof(LatencyStamps)));
  if (probe == nullptr) return;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  const int index = static_cast<int>(stage);
  // Stage zero always stamps; a later stage stamps only when its own stamp is not newer: 150 below
  // 200 is replaced, 250 is kept.
  if (index > 0 && probe->ticks[index] > probe->ticks[index - 1]) return;
  probe->ticks[index] = now.QuadPart;
}

}  // namespace zuno::win32
