// Talking to a running ZunoKeyboardSim.exe over its control pipe: one command line in,
// one answer out, as `ZunoKeyboardSim.exe COMMAND` does.
#pragma once

#include <optional>
#include <string>

namespace zuno::sim {

inline constexpr const char* kControlPipePath = "\\\\.\\pipe\\ZunoKeyboardSimControl";

struct ControlAnswer {
  bool ok;           // the emulator carried the command out
  std::string text;  // its output, or why it refused
};

// Nothing when no emulator takes the command within `patienceMs`.
std::optional<ControlAnswer> SendControlCommand(const std::string& line, int patienceMs = 5000);

}  // namespace zuno::sim
