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

// The service's block as the configuration application holds it: opened while the service's
// window is there and let go of when it is gone, so that a service that was restarted (the
// updater does it after every firmware download) is reached again.
class Win32ServiceBlock : public SharedBlockPort {
 public:
  // Opens the block, or lets go of it, as the service's window says; true when a block is
  // held afterwards. `unmappable` tells a mapping that exists but cannot be mapped.
  bool Attach(bool* unmappable = nullptr);
  void Release() { block_.reset(); }
  bool CopyIntoBlock(const ConfigModel& model) override { return Attach() && block_->CopyIn(model); }
  bool CopyOutOfBlock(ConfigModel& model) override { return Attach() && block_->CopyOut(model); }

 private:
  std::optional<SharedBlock> block_;
};

}  // namespace zuno::win32
