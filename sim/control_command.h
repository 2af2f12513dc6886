// The emulator's control commands: one line of words, as a user types them after the
// program name. Actions queue event words; the other commands configure the keyboard or
// print what it holds. The words are documented in sim/README.md.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "sim/keyboard_engine.h"

namespace zuno::sim {

struct ControlReply {
  bool ok;
  std::string text;  // what to print; on failure, why
};

ControlReply RunControlCommand(KeyboardEngine& engine, std::string_view line);

// One control verb: its name, the words it takes (what "usage: " answers when they do not
// fit) and what it does. sim/README.md's command table lists the same verbs.
struct ControlCall;
struct ControlVerb {
  std::string_view name;
  std::string_view usage;
  ControlReply (*run)(const ControlCall& call);
};
std::span<const ControlVerb> ControlVerbs();

}  // namespace zuno::sim
