#include "core/win32/start_probe.h"

#include <windows.h>

namespace zuno::win32 {
namespace {

StartStamps* OpenProbe() {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, kStartProbeName);
  if (mapping == nullptr) return nullptr;
  // Kept for the life of the process: the view is what every later stamp writes to.
  void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(StartStamps));
  CloseHandle(mapping);
  return static_cast<StartStamps*>(view);
}

}  // namespace

void StampStart(StartStage stage) {
  static StartStamps* const probe = OpenProbe();
  if (probe == nullptr) return;
  const int index = static_cast<int>(stage);
  if (probe->ticks[index] != 0) return;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  probe->ticks[index] = now.QuadPart;
}

}  // namespace zuno::win32
