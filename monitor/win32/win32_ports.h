// The service's ports on Windows: windows found by title, the shared block, programs
// started through the shell, synthetic key input and the foreground program.
#pragma once

#include <windows.h>

#include <mutex>
#include <optional>
#include <vector>

#include "core/win32/shared_block.h"
#include "monitor/ports.h"
#include "winui/handles.h"

namespace zuno::monitor::win32 {

class Win32Windows : public WindowPort {
 public:
  bool WindowExists(std::string_view title) override;
  bool PostToWindow(std::string_view title, unsigned message, std::uint32_t wParam,
                    std::uint32_t lParam) override;
};

// The block the service created, or none when it could not be created: every copy then fails.
class Win32SharedBlock : public SharedBlockPort {
 public:
  explicit Win32SharedBlock(std::optional<zuno::win32::SharedBlock> block) : block_(std::move(block)) {}
  bool CopyIntoBlock(const ConfigModel& model) override { return block_ && block_->CopyIn(model); }
  bool CopyOutOfBlock(ConfigModel& model) override { return block_ && block_->CopyOut(model); }

 private:
  std::optional<zuno::win32::SharedBlock> block_;
};

class ShellLauncher : public ProgramLauncher {
 public:
  bool StartProgram(const std::string& path, const std::string& arguments) override;
  bool StartCompanion(const std::string& path, const std::string& arguments) override;
  void EndCompanions(std::uint32_t graceMs) override;

 private:
  // The window and reader threads both start companions.
  std::mutex lock_;
  std::vector<winui::UniqueHandle> companions_;
};

class KeybdInput : public InputPort {
 public:
  void SendKey(unsigned virtualKey, unsigned scanCode, unsigned flags) override;
  void SendMouseButton(unsigned flags, unsigned data) override;
};

// Asked every two seconds. Looking a process's module up is costly, and the answer for
// the same window of the same process cannot change: it is kept until the foreground
// window changes.
class ForegroundProcess : public ForegroundProgram {
 public:
  std::optional<std::string> ForegroundModuleName() override;

 private:
  std::optional<std::string> LookUp(DWORD processId);

  HWND lastWindow_ = nullptr;
  DWORD lastProcessId_ = 0;
  std::optional<std::string> lastName_;
};

}  // namespace zuno::monitor::win32
