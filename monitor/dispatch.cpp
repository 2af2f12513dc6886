/*
 * Turns keyboard event words into service actions: the high 16 bits pick the event and the low 16
 * bits carry its value. Reports that change the selection, lighting or Windows-key lock are stored
 * and copied to the shared block in one change of the guarded model, then written to files and
 * announced by window messages outside that change. Key presses are carried out here through the
 * input, media and macro ports. Work that talks to the keyboard is handed to the worker through
 * PostDeviceJob. The foreground check reuses the same profile switch, so both paths publish and
 * send the selection alike.
 */
#include "monitor/dispatch.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "core/config_store.h"
#include "core/current_layer.h"
#include "core/process_links.h"
#include "core/text_case.h"
#include "core/trace.h"

namespace zuno::monitor {
namespace {

// Modifier virtual keys that PressShortcut holds around a shortcut's main key.
constexpr unsigned kVirtualKeyShift = 0x10;
constexpr unsigned kVirtualKeyControl = 0x11;
constexpr unsigned kVirtualKeyAlt = 0x12;
constexpr unsigned kVirtualKeyLeftWindows = 0x5B;
// Player functions are tested as one closed range, so their codes must stay contiguous from
// open-player to stop.
constexpr std::uint8_t kPlayerFirst = kFunctionOpenPlayer;  // 13..17
constexpr std::uint8_t kPlayerLast = kFunctionStop;

// Returns a view into the same text. Empty or all-white input gives an empty view. For example, "
// a.exe \r" has first 2 and last 6, so the length is 6-2+1=5 and the result is "a.exe".
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// File name plus extension of a layer's GameFile, white space around it removed; empty when
// the layer names no program.
std::string_view GameFileName(const LayerRecord& layer) {
  // The view points into the layer's own field, so callers use it only while they hold the model.
  // Both separators are accepted: "C:\Games/x.exe" gives "x.exe".
  std::string_view path = Trimmed(std::string_view(layer.gameFile, TextEnd(layer.gameFile)));
  std::size_t separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

}  // namespace

Dispatcher::Dispatcher(GuardedModel& model, std::string directory, DeviceLink& link,
                       ServiceState& state, DeviceJobs& jobs, Companions& companions,
                       DispatchPorts ports)
    : model_(model),
      directory_(std::move(directory)),
      link_(link),
      state_(state),
      jobs_(jobs),
      companions_(companions),
      ports_(ports) {}

// For example, the word 0x00020003 splits into type 0x0002 and value 0x0003.
void Dispatcher::DispatchEvent(std::uint32_t eventWord) {
  const auto type = static_cast<std::uint16_t>(eventWord >> 16);
  const auto value = static_cast<std::uint16_t>(eventWord & 0xFFFF);
  switch (type) {
    case kEventPresence:
      // Only a change of presence acts, so a repeated report of the same state does nothing.
      if (value == kPresencePresent && state_.presence != kPresencePresent) OnPresent();
      if (value == kPresenceGone && state_.presence != kPresenceGone) OnGone();
      break;
    case kEventProfile:
    case kEventLayer:
    case kEventWinLock:
    case kEventLight:
      Notify(type, value);
      break;
    // The key's function runs before Notify, which may then show its macro names on the display.
    case kEventKey:
      RunKeyFunction(value);
      Notify(type, value);
      break;
    case kEventHostMode:
      // Values other than the two known modes leave the stored host mode as it was.
      if (value == kLcdHostModeOff || value == kLcdHostModeOn) state_.lcdHostMode = value;
      break;
    case kEventConfigure:
      if (value == 1) ports_.shell.PostOpenConfiguration();
      break;
    case kEventRecorded:
      // The value goes unchanged to ReadOneKeyBack, which unpacks profile, layer and key from its
      // bits.
      ports_.shell.PostDeviceJob(kJobReadKey, value);
      break;
    case kEventPause:
      if (value != 0) ports_.macros.PauseOrResume();
      break;
    case kEventStop:
      if (value != 0) ports_.macros.Stop();
      break;
    case kEventMedia: {
      // The keyboard's own media keys work in every layer, also in one kept in the keyboard.
      const auto code = static_cast<std::uint8_t>(value & 0xFF);
      // Only the low byte carries the function code.
      if (code >= kPlayerFirst && code <= kPlayerLast) RunPlayerFunction(code);
      break;
    }
    default:
      break;
  }
}

void Dispatcher::OnPresent() {
  // Presence is set before the wait so that a repeated present report during it does not start a
  // second OnPresent.
  state_.presence = kPresencePresent;
  // The keyboard needs this long after announcing itself before it answers reliably. The
  // wait is cut short when the service closes meanwhile: a closed service must not start
  // its companions again after it closed them.
  Clock& clock = link_.GetClock();
  for (std::uint32_t waited = 0; waited < kPresenceSettleMs; waited += kPresenceStepMs) {
    if (state_.stopping) return;
    clock.SleepMs(kPresenceStepMs);
  }
  if (state_.stopping) return;
  // The access-code check must come before the read-back is queued, because the read-back uses its
  // result to decide whether slot 5's keys are taken from the keyboard.
  jobs_.CheckFirmware();
  jobs_.CheckAccessCode();
  ports_.shell.PostDeviceJob(kJobReadBack, 0);
  ports_.shell.AddTrayIcon();
  WriteDeviceFlag(directory_, 1);
  ports_.shell.StartForegroundTimer();
  companions_.StartOsd();
  companions_.UpdateApplets(model_.Read(LcdAssignmentOf));
}

void Dispatcher::OnGone() {
  state_.presence = kPresenceGone;
  // The abort comes first so that a running job stops at its next wait while the companions are
  // closed.
  jobs_.RequestAbort();
  ports_.shell.RemoveTrayIcon();
  ports_.shell.StopForegroundTimer();
  WriteDeviceFlag(directory_, 0);
  companions_.CloseConfiguration();
  companions_.CloseApplets();
  companions_.CloseOsd();
  // This comes last because it ends only the companions still running after the close messages.
  companions_.EndStarted();
}

// The low byte carries a light level and the high byte selects which light. A report that fails
// its checks returns untaken, so nothing is written or posted.
void Dispatcher::Notify(std::uint16_t type, std::uint16_t value) {
  const auto high = static_cast<std::uint8_t>(value >> 8);
  const auto low = static_cast<std::uint8_t>(value & 0xFF);
  struct Outcome {
    bool taken = false;
    bool osdWanted = false;
    int profile = 0;  // the current profile when the report was taken
    std::optional<ProfileLayer> current;
  };
  // The report is stored and published in one change; the files are written after it.
  const Outcome outcome = model_.Change([&](ConfigModel& model) {
    Outcome result;
    GlobalSettings& settings = model.settings;
    switch (type) {
      case kEventProfile:
        if (value < 1 || value > kProfileCount) return result;
        // Reports are 1-based: a profile report of 3 stores profile index 2.
        settings[Setting::CurrentProfile] = value - 1;
        break;
      case kEventLayer: {
        const int profile = settings[Setting::CurrentProfile];
        // A layer report applies to the profile current at that moment, and a stored profile
        // outside the range rejects it.
        if (value < 1 || value > kLayerCount || profile < 0 || profile >= kProfileCount)
          return result;
        model.profiles[profile].currentLayer = value - 1;
        break;
      }
      case kEventKey:
        if (value < 1 || value > kKeyCount) return result;  // releases carry 0x100 and end here
        break;
      case kEventWinLock:
        if (value > 1) return result;
        // Both Windows-key settings take the same value, 0 or 1.
        settings[Setting::LeftWinKey] = settings[Setting::RightWinKey] = value;
        break;
      case kEventLight:
        // For example, 0x0205 gives high 2 and low 5, so the LCD brightness becomes 5.
        if (high == 1)
          settings[Setting::LogoBrightness] = low;
        else if (high == 2)
          settings[Setting::LCDBrightness] = low;
        else if (high == 3)
          settings[Setting::KeyBrightness] = low;
        else
          return result;
        break;
      default:
        return result;
    }
    // A key report changes nothing in the model, so the block is not rewritten for it.
    if (type != kEventKey && !ports_.sharedBlock.CopyIntoBlock(model)) Trace("CMonitorWnd shared block not written\n");
    result.taken = true;
    result.osdWanted = settings[Setting::OnScreenMenu] == 1;
    result.profile = settings[Setting::CurrentProfile];
    result.current = CurrentProfileLayer(model);
    return result;
  });
  // The files are written outside the lock, from the values captured in the change.
  if (!outcome.taken) return;

  switch (type) {
    case kEventProfile:
      WriteCurrentProfile(directory_, value - 1);
      break;
    case kEventLayer:
      // This uses the profile captured in the same change, so the layer goes to the profile it was
      // stored under.
      WriteCurrentLayer(directory_, outcome.profile, value - 1);
      break;
    default:
      break;
  }
  switch (type) {
    case kEventProfile:
    case kEventLayer:
      if (outcome.current) {
        PostProfileLayerChange(outcome.current->profile, outcome.current->layer, outcome.osdWanted);
      } else {
        // A damaged current layer (from a profile file) has no names to show, but the
        // configuration application must still reload what changed.
        ports_.windows.PostToWindow(kOptionWindowTitle, UM_RELOAD_PROFILE, 0, 0);
      }
      break;
    case kEventKey:
      // The display is told to show names only once they were written, and the 1-based key value
      // is turned into an index.
      if (outcome.osdWanted && PrepareMacroDisplay(value - 1))
        ports_.windows.PostToWindow(kOsdWindowTitle, UM_OSD_SHOW, kOsdShowMacro, 0);
      break;
    default:
      // Windows-key lock and light reports end here.
      ports_.windows.PostToWindow(kOptionWindowTitle, UM_RELOAD_LIGHTING, 0, 0);
      break;
  }
}

void Dispatcher::PostProfileLayerChange(int profile, int layer, bool osdWanted) {
  ports_.windows.PostToWindow(kOptionWindowTitle, UM_RELOAD_PROFILE, 0, 0);
  if (osdWanted)
    ports_.windows.PostToWindow(kOsdWindowTitle, UM_OSD_SHOW, kOsdShowProfileLayer,
                                OsdProfileLayerParam(profile, layer));
}

// The names are copied into strings under the lock and the file is written after it. The result is
// false when there is no current layer, when the key holds no macro, or when the write fails.
bool Dispatcher::PrepareMacroDisplay(int keyIndex) {
  if (keyIndex < 0 || keyIndex >= kKeyCount) return false;
  struct Names {
    std::string set, macro;
  };
  const std::optional<Names> names = model_.Read([&](const ConfigModel& model) -> std::optional<Names> {
    const LayerRecord* layer = CurrentLayerRecord(model);
    if (layer == nullptr) return std::nullopt;
    // A layer kept in the keyboard plays the keyboard's copy, so that is the one to name.
    const KeyRecord& record =
        layer->hddKeyboard != 0 ? layer->sMacroKeyInfo[keyIndex] : layer->macroKeyInfo[keyIndex];
    if (record.functionCode != kFunctionMacro) return std::nullopt;
    return Names{std::string(FieldText(record.setName)), std::string(FieldText(record.macroName))};
  });
  if (!names) return false;
  return WriteMacroOsdNames(directory_,
                            {std::string(KeyServiceName(keyIndex)), names->set, names->macro});
}

void Dispatcher::RunKeyFunction(std::uint16_t value) {
  const int key = (value & 0xFF) - 1;
  // A report whose high byte is 1 does nothing here. The low byte is a 1-based key number.
  if (key < 0 || key >= kKeyCount || (value >> 8) == 1) return;
  struct KeyAction {
    std::uint8_t code;
    KeyEvent shortcut;                     // a shortcut's key and modifiers
    std::optional<ProfileLayer> switchTo;  // a profile key naming another profile
  };
  // What the key does is copied out whole; the macro's events go into the player's buffer.
  MacroBuffer macro;
  // Starting from zero means that a key which is not a macro leaves the buffer empty, so no macro
  // is started for it.
  macro.eventCount = 0;
  const std::optional<KeyAction> action =
      model_.Read([&](const ConfigModel& model) -> std::optional<KeyAction> {
        const LayerRecord* layer = CurrentLayerRecord(model);
        // The keyboard carries out the keys of a layer it keeps itself.
        if (layer == nullptr || layer->hddKeyboard == 1) return std::nullopt;
        const KeyRecord& record = layer->macroKeyInfo[key];
        KeyAction result{record.functionCode, record.events[0], std::nullopt};
        if (result.code >= kFunctionProfile1 && result.code <= kFunctionProfile5) {
          const int target = result.code - kFunctionProfile1;
          // A profile key for the profile already current leaves switchTo empty, so nothing is
          // switched.
          if (target != model.settings[Setting::CurrentProfile])
            result.switchTo = ProfileLayer{target, model.profiles[target].currentLayer};
        } else if (result.code == kFunctionMacro) {
          // A count beyond the event area (a damaged file or block) would make the player
          // read past its buffer.
          macro.eventCount = std::min<int>(record.eventCount, kMaxKeyEvents);
          std::copy(record.events, record.events + macro.eventCount, macro.events);
        }
        return result;
      });
  if (!action) return;
  const std::uint8_t code = action->code;
  if (code == kFunctionStandard) {
    if (auto shortcut = StandardShortcut(key))
      PressShortcut(shortcut->keyCode, shortcut->modifiers);
  } else if (unsigned virtualKey = ExtendedPressVirtualKey(code); virtualKey != 0) {
    PressExtended(virtualKey);
  } else if (code >= kPlayerFirst && code <= kPlayerLast) {
    RunPlayerFunction(code);
  } else if (code >= kFunctionProfile1 && code <= kFunctionProfile5) {
    if (action->switchTo) SwitchProfile(action->switchTo->profile, action->switchTo->layer);
  } else if (code == kFunctionShortcut) {
    PressShortcut(action->shortcut.keyCode, action->shortcut.action);
  } else if (code == kFunctionMacro) {
    if (macro.eventCount > 0) ports_.macros.Start(macro);
  }
}

// Press and release with the extended flag and no scan code.
void Dispatcher::PressExtended(unsigned virtualKey) {
  ports_.input.SendKey(virtualKey, 0, kKeyExtended);
  ports_.input.SendKey(virtualKey, 0, kKeyExtended | kKeyUp);
}

// The modifiers go down in the order Ctrl, Shift, Alt, Windows, then the main key is pressed and
// released, then the modifiers are released in reverse order, with a pause between steps. Ctrl
// plus Shift with A gives Ctrl down, Shift down, A down, A up, Shift up, Ctrl up. A set none-bit
// drops every modifier. A main key of 0 presses only the modifiers.
void Dispatcher::PressShortcut(std::uint8_t keyCode, std::uint8_t modifiers) {
  unsigned held[4];
  int count = 0;
  if ((modifiers & kModifierNone) == 0) {
    if (modifiers & kModifierCtrl) held[count++] = kVirtualKeyControl;
    if (modifiers & kModifierShift) held[count++] = kVirtualKeyShift;
    if (modifiers & kModifierAlt) held[count++] = kVirtualKeyAlt;
    if (modifiers & kModifierWindows) held[count++] = kVirtualKeyLeftWindows;
  }
  KeyboardLayout& layout = ports_.layout;
  Clock& clock = link_.GetClock();
  const unsigned main = FoldModifierVirtualKey(KeyCodeToVirtualKey(keyCode, layout));
  for (int i = 0; i < count; ++i) {
    ports_.input.SendKey(held[i], layout.VirtualKeyToScan(held[i]), 0);
    clock.SleepMs(kShortcutStepMs);
  }
  if (main != 0) {
    const unsigned scan = layout.VirtualKeyToScan(main);
    ports_.input.SendKey(main, scan, 0);
    clock.SleepMs(kShortcutStepMs);
    ports_.input.SendKey(main, scan, kKeyUp);
  }
  for (int i = count - 1; i >= 0; --i) {
    clock.SleepMs(kShortcutStepMs);
    ports_.input.SendKey(held[i], layout.VirtualKeyToScan(held[i]), kKeyUp);
  }
}

// The media option comes from the current layer. When there is no current layer, nothing runs.
void Dispatcher::RunPlayerFunction(std::uint8_t functionCode) {
  const std::optional<std::int32_t> mediaOption =
      model_.Read([](const ConfigModel& model) -> std::optional<std::int32_t> {
        const LayerRecord* layer = CurrentLayerRecord(model);
        if (layer == nullptr) return std::nullopt;
        return layer->mediaOption;
      });
  if (!mediaOption) return;
  if (functionCode == kFunctionOpenPlayer)
    ports_.media.OpenPlayer(*mediaOption);
  else
    ports_.media.PlayerCommand(*mediaOption, functionCode);
}

void Dispatcher::SwitchProfile(int profile, int layer) {
  // An invalid pair changes nothing. Otherwise the selection is stored and published in one
  // change, and the worker then sends it to the keyboard.
  if (!ValidProfileLayer(profile, layer)) return;
  const bool osdWanted = model_.Change([&](ConfigModel& model) {
    SelectProfileLayer(model, {profile, layer});
    if (!ports_.sharedBlock.CopyIntoBlock(model)) Trace("CMonitorWnd shared block not written\n");
    return model.settings[Setting::OnScreenMenu] == 1;
  });
  ports_.shell.PostDeviceJob(kJobSendSelection, 0);
  PostProfileLayerChange(profile, layer, osdWanted);
}

void Dispatcher::CheckForegroundProgram() {
  // Programs are matched by file name only, ignoring case. Profiles and layers are scanned in
  // order, so the first layer naming the program wins: profile 0 comes before profile 1, and layer
  // 0 before layer 1.
  std::optional<std::string> module = ports_.foreground.ForegroundModuleName();
  // The on-screen display comes to the front when it shows a switch: never follow it.
  if (!module || module->empty() || EqualsIgnoringCase(*module, "ZunoOSD.exe")) return;

  const std::optional<ProfileLayer> target =
      model_.Read([&](const ConfigModel& model) -> std::optional<ProfileLayer> {
        std::optional<ProfileLayer> match;
        for (int p = 0; p < kProfileCount && !match; ++p)
          for (int l = 0; l < kLayerCount && !match; ++l) {
            std::string_view name = GameFileName(model.profiles[p].layers[l]);
            if (!name.empty() && EqualsIgnoringCase(name, *module)) match = ProfileLayer{p, l};
          }
        if (!match) return std::nullopt;
        auto current = CurrentProfileLayer(model);
        if (current) {
          // Another layer of the current profile may name the same program: stay where we are.
          std::string_view currentName =
              GameFileName(model.profiles[current->profile].layers[current->layer]);
          // Staying put also covers a program named by more than one layer, which would otherwise
          // always jump to the first match.
          if (match->profile == current->profile && !currentName.empty() &&
              EqualsIgnoringCase(currentName, *module))
            return std::nullopt;
          if (*match == *current) return std::nullopt;
        }
        return match;
      });
  if (target) SwitchProfile(target->profile, target->layer);
}

}  // namespace zuno::monitor
