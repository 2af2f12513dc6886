// A ZunoKeyboardSim.exe from the installation tree, started for a test and ended after it.
#pragma once

#include <string>

#include "core/win32/handles.h"

namespace zuno::e2e {

// The installation tree (build/<tree>/dist) as seen from a test program in build/<tree>/e2e.
std::string DistDirectory();

class EmulatorProcess {
 public:
  EmulatorProcess() = default;
  ~EmulatorProcess() { Stop(); }
  EmulatorProcess(const EmulatorProcess&) = delete;
  EmulatorProcess& operator=(const EmulatorProcess&) = delete;

  // Ends any emulator left running, starts one with `arguments` and waits until it answers.
  bool Start(const std::string& arguments = "");
  // Asks it to quit; kills it if it does not end within five seconds.
  void Stop();
  HANDLE handle() const { return process_.Get(); }

 private:
  UniqueHandle process_;
};

}  // namespace zuno::e2e
