// The emulator's control pipe: one command line a connection, answered with a status byte
// ('0' done, '1' refused) and the text, until a client says `quit`.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "sim/control_command.h"
#include "sim/keyboard_engine.h"

namespace zuno::sim::win32 {

// Answers a command the program itself knows (the window's); none passes it to the engine's
// control verbs.
using ProgramCommand = std::function<std::optional<ControlReply>(const std::string& line)>;

// Serves \\.\pipe\ZunoKeyboardSimControl until `quit`; false when the pipe cannot be made.
bool ServeControlCommands(KeyboardEngine& engine, const ProgramCommand& programCommand);

}  // namespace zuno::sim::win32
