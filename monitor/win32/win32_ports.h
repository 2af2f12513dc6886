// The service's ports on Windows (the windows and the shared block are the suite's, in
// core/win32): programs started through the shell, synthetic key input and the foreground program.
#pragma once

#include <windows.h>

#include <mutex>
#include <optional>
#include <vector>

#include "core/win32/handles.h"
#include "core/win32/process_ports_win32.h"
#include "monitor/ports.h"

namespace zuno::monitor::win32 {

using zuno::win32::Win32SharedBlock;
using zuno::win32::Win32Windows;

class ShellLauncher : public ProgramLauncher {
 public:
  bool StartProgram(const std::string& path, const std::string& arguments) override;
  bool StartCompanion(const std::string& path, const std::string& arguments) override;
  void EndCompanions(std::uint32_t graceMs) override;

 private:
  // The window and reader threads both start companions.
  std::mutex lock_;
  std::vector<UniqueHandle> companions_;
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
