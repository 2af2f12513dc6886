// The emulator's control commands: one line of words, as a user types them after the
// program name. Actions queue event words; the other commands configure the keyboard or
// print what it holds. The words are documented in sim/README.md.
#pragma once

#include <string>
#include <string_view>

#include "sim/keyboard_engine.h"

namespace zuno::sim {

struct ControlReply {
  bool ok;
  std::string text;  // what to print; on failure, why
};

ControlReply RunControlCommand(KeyboardEngine& engine, std::string_view line);

}  // namespace zuno::sim
