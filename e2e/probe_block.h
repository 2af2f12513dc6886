// The benchmarks' side of a probe block (core/win32/latency_probe.h, start_probe.h): the
// named block made before the programs start so that they find it, cleared before each
// measurement, and its stamps read on the performance counter's scale.
#pragma once

#include <windows.h>

#include <cstdint>

#include "core/win32/handles.h"

namespace zuno::e2e {

template <typename Stamps, typename Stage>
class ProbeBlock {
 public:
  explicit ProbeBlock(const char* name)
      : mapping_(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                    sizeof(Stamps), name)),
        view_(mapping_ ? MapViewOfFile(mapping_.Get(), FILE_MAP_WRITE, 0, 0, sizeof(Stamps))
                       : nullptr) {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    frequency_ = value.QuadPart;
  }
  ~ProbeBlock() {
    if (view_) UnmapViewOfFile(view_);
  }
  ProbeBlock(const ProbeBlock&) = delete;
  ProbeBlock& operator=(const ProbeBlock&) = delete;

  bool Ready() const { return view_ != nullptr; }
  void Clear() {
    if (view_)
      for (auto& tick : StampsHeld().ticks) tick = 0;
  }
  // The stage's stamp in microseconds of the performance counter (the input recorder's
  // scale); 0 when the stage was not reached.
  std::int64_t Us(Stage stage) const {
    if (!view_) return 0;
    const std::int64_t ticks = StampsHeld().ticks[static_cast<int>(stage)];
    if (ticks == 0) return 0;
    return ticks / frequency_ * 1'000'000 + ticks % frequency_ * 1'000'000 / frequency_;
  }

 private:
  Stamps& StampsHeld() const { return *static_cast<Stamps*>(view_); }
  UniqueHandle mapping_;
  void* view_;
  std::int64_t frequency_ = 1;
};

}  // namespace zuno::e2e
