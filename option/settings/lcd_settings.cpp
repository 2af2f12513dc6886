/*
 * Serves the LCD part of the Advanced page: item captions, the mapping from menu command to item
 * code, the pending slot choice, and the POP3 fields as texts and back. The preview gives each
 * slot a sample line for its assigned item, composes the slots with the current profile and layer,
 * and shows the rows scrolled at the working copy's speeds after the elapsed time.
 */
#include "option/settings/lcd_settings.h"

#include <climits>
#include <cstring>

#include "applets/cpu/load_meters.h"
#include "applets/framework/lcd_sink.h"
#include "applets/pop3/pop3_check.h"
#include "core/current_layer.h"

namespace zuno::option {
namespace {

// Indexed by item code, so menu command 1000 (code 0) captions as "Date/Time" and 1004 as
// "Profile/Layer".
constexpr const char* kItemNames[] = {"Date/Time", "CPU Load",      "RAM Load",
                                      "NET Load",  "Profile/Layer", "Email",
                                      "Skype",     "Team Speak",    "MSN"};

// The line an applet would deliver for `item`, as the service files it; nothing for the
// items no applet serves.
bool SampleLine(std::uint8_t item, const LcdOptions& options, const LcdSamples& samples,
                LcdSlotText& slot) {
  std::string text;
  switch (item) {
    case applets::kLineDateTime: {
      const applets::ClockLine line =
          applets::MakeClockLine(samples.now, options.dateFormat, options.timeFormat);
      text.assign(line.begin(), line.end());
      break;
    }
    case applets::kLineCpuLoad:
      text = applets::CpuLoadText(samples.cpuLoad);
      break;
    case applets::kLineRamLoad:
      text = applets::RamLoadText(samples.ramLoad);
      break;
    case applets::kLineMailCount:
      text = applets::InboxText(samples.mailCount);
      break;
    case applets::kLineSkypeStatus:
      text = samples.skype;
      break;
    // Any other item leaves the slot as the caller had it; in the preview that is EmptyLcdSlots'
    // empty slot.
    default:
      return false;
  }
  // Zeroing first leaves NULs after a short text; a text as long as the field or longer fills it
  // whole, cut at its end, with no terminator.
  std::memset(&slot, 0, sizeof slot);
  slot.item = item;
  std::memcpy(slot.text, text.data(), std::min(text.size(), sizeof slot.text));
  return true;
}

}  // namespace

const char* LcdItemName(std::uint8_t code) {
  // Codes 9 up to one below kLcdItemNone have no caption and give an empty string.
  if (code < std::size(kItemNames)) return kItemNames[code];
  return code == kLcdItemNone ? "Deactivate" : "";
}

std::uint8_t LcdItemOfCommand(unsigned command) {
  // E.g. 1004 gives 4; 1000 falls through to 0, which is the Date/Time code; 1010 also gives 0.
  if (command >= 1001 && command <= 1008) return static_cast<std::uint8_t>(command - 1000);
  return command == 1020 ? kLcdItemNone : 0;
}

LcdItemChoice::Outcome LcdItemChoice::Take(unsigned command, ConfigModel& working) {
  // Leaves any pending slot waiting, since the command belongs to another control.
  if (command < kFirstLcdCommand || command > kLastLcdCommand) return Outcome::kNotMenus;
  const int slot = slot_;
  // Cleared before the check, so each Open serves exactly one menu command; a second command finds
  // -1 and is ignored.
  slot_ = -1;
  if (slot < 0 || slot >= kLcdSlotCount) return Outcome::kIgnored;
  working.lcd[slot].item = LcdItemOfCommand(command);
  return Outcome::kTaken;
}

std::int32_t FieldNumber(std::string_view text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Checked after each digit, so a long long never overflows: "2147483648" gives INT_MAX, "12ab"
    // gives 12, "" gives 0.
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<std::int32_t>(value);
}

Pop3Fields Pop3FieldsOf(const LcdOptions& options) {
  return {std::string(FieldText(options.pop3Server)), std::to_string(options.pop3Port),
          std::string(FieldText(options.pop3User)), std::string(FieldText(options.pop3Password)),
          std::to_string(options.mailIntervalMinutes)};
}

void TakePop3Fields(LcdOptions& options, const Pop3Fields& fields) {
  SetText(options.pop3Server, fields.server.data(), fields.server.size());
  options.pop3Port = FieldNumber(fields.port);
  SetText(options.pop3User, fields.user.data(), fields.user.size());
  SetText(options.pop3Password, fields.password.data(), fields.password.size());
  options.mailIntervalMinutes = FieldNumber(fields.interval);
}

LcdRows PreviewLcdRows(const ConfigModel& working, const LcdOptions& options,
                       const LcdSamples& samples, std::uint64_t elapsedMs) {
  // SampleLine's result is ignored: a slot whose item has no sample stays empty.
  const LcdAssignment assigned = LcdAssignmentOf(working);
  // Each slot has received the line of the item assigned to it, as the service files lines.
  LcdSlotTable delivered = EmptyLcdSlots();
  for (int i = 0; i < kLcdSlotCount; ++i)
    SampleLine(assigned[i].item, options, samples, delivered[i]);
  LcdImage image{};
  // When no image can be built from the composed slots, the preview shows the idle screen instead.
  if (!BuildLcdImage(ComposeLcdSlots(delivered, assigned, CurrentProfileLayer(working)), image))
    BuildIdleLcdImage(image);
  // Zero or negative speeds both become 0, e.g. -3 gives 0.
  const auto speed = [](std::int32_t value) {
    return value > 0 ? static_cast<unsigned>(value) : 0u;
  };
  return ShownLcdRows(image, speed(working.settings[Setting::Row1Speed]),
                      speed(working.settings[Setting::Row2Speed]), elapsedMs);
}

}  // namespace zuno::option
