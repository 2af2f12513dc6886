// The programs' side of a benchmark's probe block (key latency, start-up): the view of the
// named block when the benchmark made one, kept for the life of the process since every
// later stamp writes to it; null outside the benchmark.
#pragma once

#include <windows.h>

#include <cstddef>

namespace zuno::win32 {

inline void* OpenProbeView(const char* name, std::size_t size) {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
  if (mapping == nullptr) return nullptr;
  void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, size);
  CloseHandle(mapping);
  return view;
}

}  // namespace zuno::win32
