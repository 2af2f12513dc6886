#include "sim/control_command.h"

#include <cstdio>

#include <charconv>
#include <cstdint>
#include <optional>
#include <sstream>
#include <vector>

namespace zuno::sim {
namespace {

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
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    start = 2;
  }
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  auto [next, error] = std::from_chars(text.data() + start, end, value, base);
  if (error != std::errc() || next != end || start == text.size()) return std::nullopt;
  return value;
}

// A number within first..last, as an index from 0 when `first` is 1.
std::optional<int> Ranged(const std::string& text, int first, int last) {
  auto value = Number(text);
  if (!value || *value < static_cast<std::uint32_t>(first) ||
      *value > static_cast<std::uint32_t>(last))
    return std::nullopt;
  return static_cast<int>(*value);
}

ControlReply Ok(std::string text = "") { return {true, std::move(text)}; }
ControlReply Usage(const char* usage) { return {false, std::string("usage: ") + usage + "\n"}; }
// The answer of an action: the event words it queued, one per line.
ControlReply Queued(const KeyboardEngine& engine, std::uint64_t before, bool queued) {
  if (!queued) return ControlReply{false, "event queue full\n"};
  std::string text;
  char line[32];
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
  if (w.size() < at + 2 || w[at] != "on") return std::nullopt;
  const std::string& name = w[at + 1];
  const std::size_t words = w.size() - at;
  if (words == 2 && name == "start") return LoaderPacketName{kLoaderStart};
  if (words == 2 && name == "size") return LoaderPacketName{kLoaderSize};
  if (words == 2 && name == "prepare") return LoaderPacketName{kLoaderPrepare};
  if (words != 3 || (name != "header" && name != "data")) return std::nullopt;
  auto block = Ranged(w[at + 2], 0, static_cast<int>(kMaxFirmwareBlocks) - 1);
  if (!block) return std::nullopt;
  return LoaderPacketName{name == "header" ? kLoaderBlockHeader : kLoaderBlockData,
                          static_cast<std::size_t>(*block)};
}

}  // namespace

ControlReply RunControlCommand(KeyboardEngine& engine, std::string_view line) {
  const std::vector<std::string> w = Words(line);
  if (w.empty()) return {false, "no command\n"};
  const std::string& verb = w[0];
  const std::size_t n = w.size();
  const std::uint64_t before = engine.QueuedTotal();
  auto queued = [&](bool ok) { return Queued(engine, before, ok); };

  if (verb == "press" || verb == "release" || verb == "tap") {
    auto key = n == 2 ? ParseKeyIndex(w[1]) : std::nullopt;
    if (!key) return Usage("press|release|tap KEY (1..41 or a name such as M-1, Row1-M0)");
    if (verb == "press") return queued(engine.PressKey(*key));
    if (verb == "release") return queued(engine.ReleaseKey(*key));
    return queued(engine.PressKey(*key) && engine.ReleaseKey(*key));
  }
  if (verb == "profile") {
    auto profile = n == 2 ? Ranged(w[1], 1, kProfileCount) : std::nullopt;
    if (!profile) return Usage("profile 1..5");
    return queued(engine.SwitchProfile(*profile - 1));
  }
  if (verb == "layer") {
    auto layer = n == 2 ? Ranged(w[1], 1, kLayerCount) : std::nullopt;
    if (!layer) return Usage("layer 1..4");
    return queued(engine.SwitchLayer(*layer - 1));
  }
  if (verb == "light") {
    std::optional<Light> light;
    if (n == 3 && w[1] == "logo") light = Light::kLogo;
    if (n == 3 && w[1] == "lcd") light = Light::kLcd;
    if (n == 3 && w[1] == "key") light = Light::kKey;
    auto level = n == 3 ? Ranged(w[2], 0, 5) : std::nullopt;
    if (!light || !level) return Usage("light logo|lcd|key 0..5");
    return queued(engine.ChangeLight(*light, *level));
  }
  if (verb == "winlock") {
    auto value = n == 2 ? Ranged(w[1], 0, 1) : std::nullopt;
    if (!value) return Usage("winlock 0|1 (0 locked, 1 enabled)");
    return queued(engine.SetWindowsKeys(*value == 1));
  }
  if (verb == "osd") {
    auto value = n == 2 ? Ranged(w[1], 0, 1) : std::nullopt;
    if (!value) return Usage("osd 0|1");
    engine.SetOnScreenMenu(*value == 1);
    return Ok();
  }
  if (verb == "hostmode") {
    auto mode = n == 2 ? Ranged(w[1], 1, 2) : std::nullopt;
    if (!mode) return Usage("hostmode 1|2");
    return queued(engine.SetHostMode(*mode));
  }
  if (verb == "configure" && n == 1) return queued(engine.RequestConfiguration());
  if (verb == "pause" && n == 1) return queued(engine.PauseMacro());
  if (verb == "stop" && n == 1) return queued(engine.StopMacro());
  if (verb == "media") {
    auto code = n == 2 ? Ranged(w[1], 13, 17) : std::nullopt;
    if (!code) return Usage("media 13..17");
    return queued(engine.MediaKey(*code));
  }
  if (verb == "record") {
    auto address = ParseKeyAddress(w);
    if (!address) return Usage("record PROFILE(1..5) LAYER(1..4) KEY");
    return queued(engine.RecordMacro(address->profile, address->layer, address->key));
  }
  if (verb == "unplug" && n == 1) {
    engine.Unplug();
    return queued(true);
  }
  if (verb == "plug" && n == 1) {
    engine.Plug();
    return queued(true);
  }
  if (verb == "event") {
    // Several words are checked first and then queued back to back, as a burst.
    std::vector<std::uint32_t> words;
    for (std::size_t i = 1; i < n; ++i) {
      auto word = Number(w[i]);
      if (!word) break;
      words.push_back(*word);
    }
    if (words.empty() || words.size() != n - 1) return Usage("event WORD [WORD ...] (for example 0x01000003)");
    bool all = true;
    for (std::uint32_t word : words) all = all && engine.QueueEvent(word);
    return queued(all);
  }
  if (verb == "busy") {
    auto count = n == 2 ? Ranged(w[1], 0, kMaxBusyCount) : std::nullopt;
    if (!count) return Usage("busy 0..1000");
    engine.SetBusyCount(*count);
    return Ok();
  }
  if (verb == "loader-answer") {
    constexpr const char* usage =
        "loader-answer 1..4 COUNT [on start|size|prepare|header BLOCK|data BLOCK] (at most 1000 waiting)";
    auto status = n >= 3 ? Ranged(w[1], 1, 4) : std::nullopt;
    auto count = n >= 3 ? Ranged(w[2], 0, static_cast<int>(kMaxLoaderAnswers)) : std::nullopt;
    if (!status || !count) return Usage(usage);
    if (n == 3) return engine.ForceLoaderAnswers(*status, *count) ? Ok() : Usage(usage);
    auto packet = ParseLoaderPacket(w, 3);
    if (!packet || !engine.ForceLoaderAnswersOn(*packet, *status, *count)) return Usage(usage);
    return Ok();
  }
  if (verb == "loader-stall") {
    if (n != 2 || (w[1] != "on" && w[1] != "off")) return Usage("loader-stall on|off");
    return Ok("held " + std::to_string(engine.StallLoader(w[1] == "on")) + "\n");
  }
  if (verb == "loader-return") {
    if (n != 2 || (w[1] != "at-once" && w[1] != "on-plug")) return Usage("loader-return at-once|on-plug");
    engine.HoldReturnAfterUpdate(w[1] == "on-plug");
    return Ok();
  }
  if (verb == "version") {
    const bool force = n == 3 && w[2] == "force";
    auto version = (n == 2 || force) ? Number(w[1]) : std::nullopt;
    if (!version || *version > 0xFFFF) return Usage("version 50..300, or version 0..65535 force");
    if (force) {
      engine.ForceFirmwareVersion(static_cast<std::uint16_t>(*version));
      return Ok();
    }
    if (!engine.SetFirmwareVersion(static_cast<int>(*version)))
      return Usage("version 50..300, or version 0..65535 force");
    return Ok();
  }
  if (verb == "lcd" && n == 1) {
    auto rows = engine.LcdRows();
    return Ok("|" + rows[0] + "|\n|" + rows[1] + "|\n");
  }
  if (verb == "state" && n == 1) return Ok(engine.State());
  if (verb == "log" && n == 1) return Ok(engine.FormatLog());
  if (verb == "key") {
    auto address = ParseKeyAddress(w);
    if (!address) return Usage("key PROFILE(1..5) LAYER(1..4) KEY");
    return Ok(engine.KeyRecordDump(address->profile, address->layer, address->key));
  }
  return {false, "unknown command: " + verb + "\n"};
}

}  // namespace zuno::sim
