// The process ports on Windows: the suite's windows found by title, and the service's
// shared block (or none, when it could not be created or opened: every copy then fails).
#pragma once

#include <optional>

#include "core/process_ports.h"
#include "core/win32/shared_block.h"

namespace zuno::win32 {

class Win32Windows : public WindowPort {
 public:
  bool WindowExists(std::string_view title) override;
  bool PostToWindow(std::string_view title, unsigned message, std::uint32_t wParam,
                    std::uint32_t lParam) override;
};

class Win32SharedBlock : public SharedBlockPort {
 public:
  explicit Win32SharedBlock(std::optional<SharedBlock> block) : block_(std::move(block)) {}
  bool present() const { return block_.has_value(); }
  bool CopyIntoBlock(const ConfigModel& model) override { return block_ && block_->CopyIn(model); }
  bool CopyOutOfBlock(ConfigModel& model) override { return block_ && block_->CopyOut(model); }

 private:
  std::optional<SharedBlock> block_;
};

}  // namespace zuno::win32
