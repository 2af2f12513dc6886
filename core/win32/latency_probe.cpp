#include "core/win32/latency_probe.h"

#include <windows.h>

namespace zuno::win32 {
namespace {

LatencyStamps* OpenProbe() {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, kLatencyProbeName);
  if (mapping == nullptr) return nullptr;
  // Kept for the life of the process: the view is what every later stamp writes to.
  void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(LatencyStamps));
  CloseHandle(mapping);
  return static_cast<LatencyStamps*>(view);
}

}  // namespace

void StampLatency(LatencyStage stage) {
  static LatencyStamps* const probe = OpenProbe();
  if (probe == nullptr) return;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  const int index = static_cast<int>(stage);
  if (index > 0 && probe->ticks[index] > probe->ticks[index - 1]) return;
  probe->ticks[index] = now.QuadPart;
}

}  // namespace zuno::win32
