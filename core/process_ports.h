// What the programs' portable logic needs of the other programs: their windows, found by
// title, and the service's shared block. Each program's Win32 shell implements these; the
// tests use fakes that record every call.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/config_model.h"

namespace zuno {

// Windows of the other programs of the suite, always found by title.
class WindowPort {
 public:
  virtual ~WindowPort() = default;
  virtual bool WindowExists(std::string_view title) = 0;
  // Finds the window and posts to it; false when there is no such window or the post failed.
  virtual bool PostToWindow(std::string_view title, unsigned message, std::uint32_t wParam,
                            std::uint32_t lParam) = 0;
};

// The named shared memory block that carries the ConfigModel between processes. Each copy
// is a whole-block copy under the block's mutex; false when the block is missing or the
// mutex could not be taken.
class SharedBlockPort {
 public:
  virtual ~SharedBlockPort() = default;
  [[nodiscard]] virtual bool CopyIntoBlock(const ConfigModel& model) = 0;
  virtual bool CopyOutOfBlock(ConfigModel& model) = 0;
};

}  // namespace zuno
