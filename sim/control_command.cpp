/*
 * Runs one control line: splits it into words, looks up the verb by its first word in kVerbs and
 * calls that verb's function. The call gets a ControlCall holding the engine, the words, the verb
 * and the engine's QueuedTotal taken before the verb ran, so an action's reply can list the event
 * words it queued. Number and Ranged check numeric words. A verb answers "usage: " when its words
 * do not fit, and answers as an unknown command when it takes no words but was given some.
 */
#include "sim/control_command.h"

#include <cstdio>

#include <charconv>
#include <cstdint>
#include <optional>
#include <sstream>
#include <vector>

namespace zuno::sim {
namespace {

// Splits on any whitespace. A blank line gives no words.
std::vector<std::string> Words(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Decimal, or hexadecimal with 0x.
std::optional<std::uint32_t> Number(const std::string& text) {
  int base = 10;
  std::size_t start = 0;
  // Needs more than two characters, so "0x" alone is read as decimal and fails at the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    start = 2;
  }
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  auto [next, error] = std::from_chars(text.data() + start, end, value, base);
  // Rejects trailing characters, a sign, an empty string and any value above 32 bits (from_chars
  // reports that as out of range).
  if (error != std::errc() || next != end || start == text.size()) return std::nullopt;
  return value;
}

// A number within first..last, as an index from 0 when `first` is 1.
std::optional<int> Ranged(const std::string& text, int first, int last) {
  // Gives back the number itself, not an index. Callers with 1-based ranges subtract 1: "3" for a
  // profile becomes index 2.
  auto value = Number(text);
  if (!value || *value < static_cast<std::uint32_t>(first) ||
      *value > static_cast<std::uint32_t>(last))
    return std::nullopt;
  return static_cast<int>(*value);
}

ControlReply Ok(std::string text = "") { return {true, std::move(text)}; }
// The answer of an action: the event words it queued, one per line.
ControlReply Queued(const KeyboardEngine& engine, std::uint64_t before, bool queued) {
  // A refused action fails without listing anything.
  if (!queued) return ControlReply{false, "event queue full\n"};
  std::string text;
  char line[32];
  // Lists, in hex, the words QueuedSince returns for the count taken before the verb ran.
  for (std::uint32_t word : engine.QueuedSince(before)) {
    std::snprintf(line, sizeof line, "queued 0x%08X\n", static_cast<unsigned>(word));
    text += line;
  }
  return Ok(text);
}

// "P L K" with profile 1..5, layer 1..4 and a key number or name; as 0-based indexes.
struct KeyAddress {
  int profile, layer, key;
};
// Exactly four words: the verb and three arguments. "record 2 1 M-1" gives profile 1, layer 0 and
// whatever index ParseKeyIndex gives for M-1.
std::optional<KeyAddress> ParseKeyAddress(const std::vector<std::string>& w) {
  if (w.size() != 4) return std::nullopt;
  auto profile = Ranged(w[1], 1, kProfileCount);
  auto layer = Ranged(w[2], 1, kLayerCount);
  auto key = ParseKeyIndex(w[3]);
  if (!profile || !layer || !key) return std::nullopt;
  return KeyAddress{*profile - 1, *layer - 1, *key};
}

// "on start|size|prepare" or "on header|data BLOCK" from word `at` to the end.
std::optional<LoaderPacketName> ParseLoaderPacket(const std::vector<std::string>& w, std::size_t at) {
  // `at` is the index of "on". start, size and prepare take nothing after their name.
  if (w.size() < at + 2 || w[at] != "on") return std::nullopt;
  const std::string& name = w[at + 1];
  const std::size_t words = w.size() - at;
  if (words == 2 && name == "start") return LoaderPacketName{kLoaderStart};
  if (words == 2 && name == "size") return LoaderPacketName{kLoaderSize};
  if (words == 2 && name == "prepare") return LoaderPacketName{kLoaderPrepare};
  // header and data also need a block number in 0..kMaxFirmwareBlocks - 1.
  if (words != 3 || (name != "header" && name != "data")) return std::nullopt;
  auto block = Ranged(w[at + 2], 0, static_cast<int>(kMaxFirmwareBlocks) - 1);
  if (!block) return std::nullopt;
  return LoaderPacketName{name == "header" ? kLoaderBlockHeader : kLoaderBlockData,
                          static_cast<std::size_t>(*block)};
}

}  // namespace

// A verb's call: its words (the verb first) and what its answer needs.
struct ControlCall {
  // Defined outside the unnamed namespace because the header declares ControlCall in zuno::sim. It
  // holds references into RunControlCommand's locals, so it lives only for the one call.
  KeyboardEngine& engine;
  const std::vector<std::string>& w;
  const ControlVerb& verb;
  // The engine's QueuedTotal from before the verb ran.
  std::uint64_t queuedBefore;

  std::size_t Words() const { return w.size(); }
  ControlReply Usage() const { return {false, "usage: " + std::string(verb.usage) + "\n"}; }
  // The answer of an action: the event words it queued.
  ControlReply Queued(bool queued) const { return sim::Queued(engine, queuedBefore, queued); }
  // A verb without arguments given some is not known, as it always answered.
  ControlReply Unknown() const { return {false, "unknown command: " + w[0] + "\n"}; }
};

namespace {

constexpr const char* kKeyUsage = "press|release|tap KEY (1..41 or a name such as M-1, Row1-M0)";
constexpr const char* kVersionUsage = "version 50..300, or version 0..65535 force";

// Exactly one argument after the verb.
std::optional<int> KeyArgument(const ControlCall& c) {
  return c.Words() == 2 ? ParseKeyIndex(c.w[1]) : std::nullopt;
}

// A single number within first..last.
std::optional<int> RangedArgument(const ControlCall& c, int first, int last) {
  return c.Words() == 2 ? Ranged(c.w[1], first, last) : std::nullopt;
}

// A verb that takes no words and queues what `act` queues.
template <bool (KeyboardEngine::*act)()>
ControlReply Action(const ControlCall& c) {
  // The member function is a template argument, so each verb gets its own plain function that fits
  // ControlVerb's function pointer.
  if (c.Words() != 1) return c.Unknown();
  return c.Queued((c.engine.*act)());
}

// Searched in order and the first name that matches wins. Capture-free lambdas convert to the
// function pointer each entry stores.
const ControlVerb kVerbs[] = {
    {"press", kKeyUsage,
     [](const ControlCall& c) {
       auto key = KeyArgument(c);
       return key ? c.Queued(c.engine.PressKey(*key)) : c.Usage();
     }},
    {"release", kKeyUsage,
     [](const ControlCall& c) {
       auto key = KeyArgument(c);
       return key ? c.Queued(c.engine.ReleaseKey(*key)) : c.Usage();
     }},
    {"tap", kKeyUsage,
     [](const ControlCall& c) {
       auto key = KeyArgument(c);
       // && stops at a refused press, so the release is then not tried. On success the reply lists
       // both words.
       return key ? c.Queued(c.engine.PressKey(*key) && c.engine.ReleaseKey(*key)) : c.Usage();
     }},
    {"profile", "profile 1..5",
     [](const ControlCall& c) {
       auto profile = RangedArgument(c, 1, kProfileCount);
       // The user's 1..5 becomes an index from 0.
       return profile ? c.Queued(c.engine.SwitchProfile(*profile - 1)) : c.Usage();
     }},
    {"layer", "layer 1..4",
     [](const ControlCall& c) {
       auto layer = RangedArgument(c, 1, kLayerCount);
       return layer ? c.Queued(c.engine.SwitchLayer(*layer - 1)) : c.Usage();
     }},
    {"light", "light logo|lcd|key 0..5",
     [](const ControlCall& c) {
       std::optional<Light> light;
       // Light names are matched in lower case only.
       if (c.Words() == 3 && c.w[1] == "logo") light = Light::kLogo;
       if (c.Words() == 3 && c.w[1] == "lcd") light = Light::kLcd;
       if (c.Words() == 3 && c.w[1] == "key") light = Light::kKey;
       // The level is 0..5. Any word count other than three leaves light and level empty, so the
       // reply is usage.
       auto level = c.Words() == 3 ? Ranged(c.w[2], 0, 5) : std::nullopt;
       if (!light || !level) return c.Usage();
       return c.Queued(c.engine.ChangeLight(*light, *level));
     }},
    {"winlock", "winlock 0|1 (0 locked, 1 enabled)",
     [](const ControlCall& c) {
       auto value = RangedArgument(c, 0, 1);
       return value ? c.Queued(c.engine.SetWindowsKeys(*value == 1)) : c.Usage();
     }},
    {"osd", "osd 0|1",
     [](const ControlCall& c) {
       auto value = RangedArgument(c, 0, 1);
       if (!value) return c.Usage();
       // Changes a setting and queues nothing, so the reply is an empty Ok.
       c.engine.SetOnScreenMenu(*value == 1);
       return Ok();
     }},
    {"hostmode", "hostmode 1|2",
     [](const ControlCall& c) {
       auto mode = RangedArgument(c, 1, 2);
       return mode ? c.Queued(c.engine.SetHostMode(*mode)) : c.Usage();
     }},
    {"configure", "configure", Action<&KeyboardEngine::RequestConfiguration>},
    {"pause", "pause", Action<&KeyboardEngine::PauseMacro>},
    {"stop", "stop", Action<&KeyboardEngine::StopMacro>},
    {"media", "media 13..17",
     [](const ControlCall& c) {
       auto code = RangedArgument(c, 13, 17);
       return code ? c.Queued(c.engine.MediaKey(*code)) : c.Usage();
     }},
    {"record", "record PROFILE(1..5) LAYER(1..4) KEY",
     [](const ControlCall& c) {
       auto address = ParseKeyAddress(c.w);
       if (!address) return c.Usage();
       return c.Queued(c.engine.RecordMacro(address->profile, address->layer, address->key));
     }},
    {"unplug", "unplug",
     [](const ControlCall& c) {
       if (c.Words() != 1) return c.Unknown();
       c.engine.Unplug();
       // Always counted as queued, so the reply lists whatever the engine queued while it
       // unplugged.
       return c.Queued(true);
     }},
    {"plug", "plug",
     [](const ControlCall& c) {
       if (c.Words() != 1) return c.Unknown();
       c.engine.Plug();
       return c.Queued(true);
     }},
    {"event", "event WORD [WORD ...] (for example 0x01000003)",
     [](const ControlCall& c) {
       // Several words are checked first and then queued back to back, as a burst.
       std::vector<std::uint32_t> words;
       // Parsing stops at the first word that is not a number. The size check below then answers
       // usage for the whole line.
       for (std::size_t i = 1; i < c.Words(); ++i) {
         auto word = Number(c.w[i]);
         if (!word) break;
         words.push_back(*word);
       }
       if (words.empty() || words.size() != c.Words() - 1) return c.Usage();
       bool all = true;
       // && stops queueing at the first refusal. Words queued before it stay queued, and the reply
       // only says the queue is full.
       for (std::uint32_t word : words) all = all && c.engine.QueueEvent(word);
       return c.Queued(all);
     }},
    {"busy", "busy 0..1000",
     [](const ControlCall& c) {
       // The count is 0..kMaxBusyCount.
       auto count = RangedArgument(c, 0, kMaxBusyCount);
       if (!count) return c.Usage();
       c.engine.SetBusyCount(*count);
       return Ok();
     }},
    {"loader-answer",
     "loader-answer 1..4 COUNT [on start|size|prepare|header BLOCK|data BLOCK] (at most 1000 "
     "waiting)",
     [](const ControlCall& c) {
       const std::size_t n = c.Words();
       // Status 1..4 and count 0..kMaxLoaderAnswers come first. With nothing after them the
       // answers are forced at once; otherwise the rest must name a packet, and they are forced
       // when that packet arrives. A refusal from the engine also answers usage.
       auto status = n >= 3 ? Ranged(c.w[1], 1, 4) : std::nullopt;
       auto count = n >= 3 ? Ranged(c.w[2], 0, static_cast<int>(kMaxLoaderAnswers)) : std::nullopt;
       if (!status || !count) return c.Usage();
       if (n == 3) return c.engine.ForceLoaderAnswers(*status, *count) ? Ok() : c.Usage();
       auto packet = ParseLoaderPacket(c.w, 3);
       if (!packet || !c.engine.ForceLoaderAnswersOn(*packet, *status, *count)) return c.Usage();
       return Ok();
     }},
    {"loader-stall", "loader-stall on|off",
     [](const ControlCall& c) {
       if (c.Words() != 2 || (c.w[1] != "on" && c.w[1] != "off")) return c.Usage();
       // Replies with the number StallLoader returns.
       return Ok("held " + std::to_string(c.engine.StallLoader(c.w[1] == "on")) + "\n");
     }},
    {"loader-return", "loader-return at-once|on-plug",
     [](const ControlCall& c) {
       if (c.Words() != 2 || (c.w[1] != "at-once" && c.w[1] != "on-plug")) return c.Usage();
       c.engine.HoldReturnAfterUpdate(c.w[1] == "on-plug");
       return Ok();
     }},
    {"version", kVersionUsage,
     [](const ControlCall& c) {
       const std::size_t n = c.Words();
       // "force" accepts any 16-bit version. Without it SetFirmwareVersion decides, and the usage
       // text gives 50..300.
       const bool force = n == 3 && c.w[2] == "force";
       auto version = (n == 2 || force) ? Number(c.w[1]) : std::nullopt;
       if (!version || *version > 0xFFFF) return c.Usage();
       if (force) {
         c.engine.ForceFirmwareVersion(static_cast<std::uint16_t>(*version));
         return Ok();
       }
       if (!c.engine.SetFirmwareVersion(static_cast<int>(*version))) return c.Usage();
       return Ok();
     }},
    {"lcd", "lcd",
     [](const ControlCall& c) {
       if (c.Words() != 1) return c.Unknown();
       auto rows = c.engine.LcdRows();
       // Each LCD row is framed in bars so its leading and trailing spaces show.
       return Ok("|" + rows[0] + "|\n|" + rows[1] + "|\n");
     }},
    {"state", "state",
     [](const ControlCall& c) { return c.Words() == 1 ? Ok(c.engine.State()) : c.Unknown(); }},
    {"log", "log",
     [](const ControlCall& c) { return c.Words() == 1 ? Ok(c.engine.FormatLog()) : c.Unknown(); }},
    {"key", "key PROFILE(1..5) LAYER(1..4) KEY",
     [](const ControlCall& c) {
       auto address = ParseKeyAddress(c.w);
       if (!address) return c.Usage();
       return Ok(c.engine.KeyRecordDump(address->profile, address->layer, address->key));
     }},
};

}  // namespace

// A view over the static table, valid for the whole program.
std::span<const ControlVerb> ControlVerbs() { return kVerbs; }

ControlReply RunControlCommand(KeyboardEngine& engine, std::string_view line) {
  const std::vector<std::string> w = Words(line);
  // A blank line fails before any verb is looked up.
  if (w.empty()) return {false, "no command\n"};
  for (const ControlVerb& verb : kVerbs)
    if (verb.name == w[0]) return verb.run(ControlCall{engine, w, verb, engine.QueuedTotal()});
  // The same text ControlCall::Unknown gives.
  return {false, "unknown command: " + w[0] + "\n"};
}

}  // namespace zuno::sim
