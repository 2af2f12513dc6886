// Turns the keyboard's event words into actions, carries out the functions of pressed keys
// and follows profile changes: from the keyboard, from profile-switch keys and from the
// program in the foreground.
#pragma once

#include <cstdint>
#include <string>

#include "core/config_model.h"
#include "core/device_link.h"
#include "core/event_words.h"
#include "core/key_codes.h"
#include "monitor/companions.h"
#include "monitor/device_jobs.h"
#include "monitor/guarded_model.h"
#include "monitor/lcd_content.h"
#include "monitor/ports.h"
#include "monitor/service_state.h"

namespace zuno::monitor {

// The wait after a "present" report before the keyboard is talked to.
inline constexpr std::uint32_t kPresenceSettleMs = 11000;
inline constexpr std::uint32_t kPresenceStepMs = 100;
// Between the steps of a synthetic shortcut, so applications see each key.
inline constexpr std::uint32_t kShortcutStepMs = 100;

struct DispatchPorts {
  WindowPort& windows;
  SharedBlockPort& sharedBlock;
  ServiceShell& shell;
  InputPort& input;
  KeyboardLayout& layout;
  MediaPlayer& media;
  MacroPlayer& macros;
  ForegroundProgram& foreground;
};

class Dispatcher {
 public:
  Dispatcher(GuardedModel& model, std::string directory, DeviceLink& link, ServiceState& state,
             DeviceJobs& jobs, Companions& companions, DispatchPorts ports);

  // One event word from the keyboard (reader thread).
  void DispatchEvent(std::uint32_t eventWord);
  // The function of a pressed key; `value` is the key event's value (key number, release bit).
  void RunKeyFunction(std::uint16_t value);
  // A profile change made by the service itself: the INI files are not written.
  void SwitchProfile(int profile, int layer);
  // Timer 500: switch to the first layer naming the foreground program in its GameFile.
  void CheckForegroundProgram();

 private:
  void OnPresent();
  void OnGone();
  void Notify(std::uint16_t type, std::uint16_t value);
  bool PrepareMacroDisplay(int keyIndex);
  void PressShortcut(std::uint8_t keyCode, std::uint8_t modifiers);
  void PressExtended(unsigned virtualKey);
  void RunPlayerFunction(std::uint8_t functionCode);
  void PostProfileLayerChange(int profile, int layer, bool osdWanted);

  GuardedModel& model_;
  std::string directory_;
  DeviceLink& link_;
  ServiceState& state_;
  DeviceJobs& jobs_;
  Companions& companions_;
  DispatchPorts ports_;
};

}  // namespace zuno::monitor
