#include "monitor/dispatch.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "core/config_store.h"
#include "core/ini_file.h"
#include "core/process_links.h"
#include "core/text_case.h"
#include "monitor/current_layer.h"

namespace zuno::monitor {
namespace {

constexpr unsigned kVirtualKeyShift = 0x10;
constexpr unsigned kVirtualKeyControl = 0x11;
constexpr unsigned kVirtualKeyAlt = 0x12;
constexpr unsigned kVirtualKeyLeftWindows = 0x5B;
constexpr std::uint8_t kPlayerFirst = kFunctionOpenPlayer;  // 13..17
constexpr std::uint8_t kPlayerLast = kFunctionStop;

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// File name plus extension of a layer's GameFile, white space around it removed; empty when
// the layer names no program.
std::string_view GameFileName(const LayerRecord& layer) {
  std::string_view path = Trimmed(std::string_view(layer.gameFile, TextEnd(layer.gameFile)));
  std::size_t separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string_view FieldText(const char (&field)[20]) { return {field, TextEnd(field)}; }

}  // namespace

Dispatcher::Dispatcher(ConfigModel& model, std::string directory, DeviceLink& link,
                       ServiceState& state, DeviceJobs& jobs, Companions& companions,
                       DispatchPorts ports)
    : model_(model),
      directory_(std::move(directory)),
      link_(link),
      state_(state),
      jobs_(jobs),
      companions_(companions),
      ports_(ports) {}

void Dispatcher::DispatchEvent(std::uint32_t eventWord) {
  const auto type = static_cast<std::uint16_t>(eventWord >> 16);
  const auto value = static_cast<std::uint16_t>(eventWord & 0xFFFF);
  switch (type) {
    case kEventPresence:
      if (value == kPresencePresent && state_.presence != kPresencePresent) OnPresent();
      if (value == kPresenceGone && state_.presence != kPresenceGone) OnGone();
      break;
    case kEventProfile:
    case kEventLayer:
    case kEventWinLock:
    case kEventLight:
      Notify(type, value);
      break;
    case kEventKey:
      RunKeyFunction(value);
      Notify(type, value);
      break;
    case kEventHostMode:
      if (value == kLcdHostModeOff || value == kLcdHostModeOn) state_.lcdHostMode = value;
      break;
    case kEventConfigure:
      if (value == 1) ports_.shell.PostOpenConfiguration();
      break;
    case kEventRecorded:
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
      if (code >= kPlayerFirst && code <= kPlayerLast) RunPlayerFunction(code);
      break;
    }
    default:
      break;
  }
}

void Dispatcher::OnPresent() {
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
  jobs_.CheckFirmware();
  jobs_.CheckAccessCode();
  ports_.shell.PostDeviceJob(kJobReadBack, 0);
  ports_.shell.AddTrayIcon();
  WriteDeviceFlag(directory_, 1);
  ports_.shell.StartForegroundTimer();
  companions_.StartOsd();
  companions_.UpdateApplets(model_);
}

void Dispatcher::OnGone() {
  state_.presence = kPresenceGone;
  jobs_.RequestAbort();
  ports_.shell.RemoveTrayIcon();
  ports_.shell.StopForegroundTimer();
  WriteDeviceFlag(directory_, 0);
  companions_.CloseConfiguration();
  companions_.CloseApplets();
  companions_.CloseOsd();
  companions_.EndStarted();
}

void Dispatcher::Notify(std::uint16_t type, std::uint16_t value) {
  const auto high = static_cast<std::uint8_t>(value >> 8);
  const auto low = static_cast<std::uint8_t>(value & 0xFF);
  GlobalSettings& settings = model_.settings;
  switch (type) {
    case kEventProfile:
      if (value < 1 || value > kProfileCount) return;
      settings[Setting::CurrentProfile] = value - 1;
      WriteCurrentProfile(directory_, value - 1);
      break;
    case kEventLayer: {
      const int profile = settings[Setting::CurrentProfile];
      if (value < 1 || value > kLayerCount || profile < 0 || profile >= kProfileCount) return;
      model_.profiles[profile].currentLayer = value - 1;
      WriteCurrentLayer(directory_, profile, value - 1);
      break;
    }
    case kEventKey:
      if (value < 1 || value > kKeyCount) return;  // releases carry 0x100 and end here
      break;
    case kEventWinLock:
      if (value > 1) return;
      settings[Setting::LeftWinKey] = settings[Setting::RightWinKey] = value;
      break;
    case kEventLight:
      if (high == 1)
        settings[Setting::LogoBrightness] = low;
      else if (high == 2)
        settings[Setting::LCDBrightness] = low;
      else if (high == 3)
        settings[Setting::KeyBrightness] = low;
      else
        return;
      break;
    default:
      return;
  }

  if (type != kEventKey) ports_.sharedBlock.CopyIntoBlock(model_);
  const bool osdWanted = settings[Setting::OnScreenMenu] == 1;
  switch (type) {
    case kEventProfile:
    case kEventLayer:
      if (auto current = CurrentProfileLayer(model_)) {
        PostProfileLayerChange(current->profile, current->layer);
      } else {
        // A damaged current layer (from a profile file) has no names to show, but the
        // configuration application must still reload what changed.
        ports_.windows.PostToWindow(kOptionWindowTitle, UM_RELOAD_PROFILE, 0, 0);
      }
      break;
    case kEventKey:
      if (osdWanted && PrepareMacroDisplay(value - 1))
        ports_.windows.PostToWindow(kOsdWindowTitle, UM_OSD_SHOW, kOsdShowMacro, 0);
      break;
    default:
      ports_.windows.PostToWindow(kOptionWindowTitle, UM_RELOAD_LIGHTING, 0, 0);
      break;
  }
}

void Dispatcher::PostProfileLayerChange(int profile, int layer) {
  ports_.windows.PostToWindow(kOptionWindowTitle, UM_RELOAD_PROFILE, 0, 0);
  if (model_.settings[Setting::OnScreenMenu] == 1)
    ports_.windows.PostToWindow(kOsdWindowTitle, UM_OSD_SHOW, kOsdShowProfileLayer,
                                OsdProfileLayerParam(profile, layer));
}

bool Dispatcher::PrepareMacroDisplay(int keyIndex) {
  const LayerRecord* layer = CurrentLayerRecord(model_);
  if (layer == nullptr || keyIndex < 0 || keyIndex >= kKeyCount) return false;
  // A layer kept in the keyboard plays the keyboard's copy, so that is the one to name.
  const KeyRecord& record =
      layer->hddKeyboard != 0 ? layer->sMacroKeyInfo[keyIndex] : layer->macroKeyInfo[keyIndex];
  if (record.functionCode != kFunctionMacro) return false;
  return IniFile(ConfigIniPath(directory_)).Update([&](IniDocument& document) {
    document.WriteString("MacroOSD", "KeyName", KeyServiceName(keyIndex));
    document.WriteString("MacroOSD", "SetName", FieldText(record.setName));
    document.WriteString("MacroOSD", "SubName", FieldText(record.macroName));
  });
}

void Dispatcher::RunKeyFunction(std::uint16_t value) {
  const int key = (value & 0xFF) - 1;
  if (key < 0 || key >= kKeyCount || (value >> 8) == 1) return;
  const LayerRecord* layer = CurrentLayerRecord(model_);
  // The keyboard carries out the keys of a layer it keeps itself.
  if (layer == nullptr || layer->hddKeyboard == 1) return;
  const KeyRecord& record = layer->macroKeyInfo[key];
  const std::uint8_t code = record.functionCode;
  if (code == kFunctionStandard) {
    if (auto shortcut = StandardShortcut(key))
      PressShortcut(shortcut->keyCode, shortcut->modifiers);
  } else if (unsigned virtualKey = ExtendedPressVirtualKey(code); virtualKey != 0) {
    PressExtended(virtualKey);
  } else if (code >= kPlayerFirst && code <= kPlayerLast) {
    RunPlayerFunction(code);
  } else if (code >= kFunctionProfile1 && code <= kFunctionProfile5) {
    const int target = code - kFunctionProfile1;
    if (target != model_.settings[Setting::CurrentProfile])
      SwitchProfile(target, model_.profiles[target].currentLayer);
  } else if (code == kFunctionShortcut) {
    PressShortcut(record.events[0].keyCode, record.events[0].action);
  } else if (code == kFunctionMacro) {
    StartMacro(record);
  }
}

void Dispatcher::PressExtended(unsigned virtualKey) {
  ports_.input.SendKey(virtualKey, 0, kKeyExtended);
  ports_.input.SendKey(virtualKey, 0, kKeyExtended | kKeyUp);
}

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

void Dispatcher::RunPlayerFunction(std::uint8_t functionCode) {
  const LayerRecord* layer = CurrentLayerRecord(model_);
  if (layer == nullptr) return;
  if (functionCode == kFunctionOpenPlayer)
    ports_.media.OpenPlayer(layer->mediaOption);
  else
    ports_.media.PlayerCommand(layer->mediaOption, functionCode);
}

void Dispatcher::StartMacro(const KeyRecord& record) {
  if (record.eventCount == 0) return;
  MacroBuffer buffer;
  std::copy(std::begin(record.events), std::end(record.events), buffer.events);
  // A count beyond the event area (a damaged file or block) would make the player read past
  // its buffer.
  buffer.eventCount = std::min<int>(record.eventCount, kMaxKeyEvents);
  ports_.macros.Start(buffer);
}

void Dispatcher::SwitchProfile(int profile, int layer) {
  if (!ValidProfileLayer(profile, layer)) return;
  model_.settings[Setting::CurrentProfile] = profile;
  model_.profiles[profile].currentLayer = layer;
  ports_.sharedBlock.CopyIntoBlock(model_);
  ports_.shell.PostDeviceJob(kJobSendSelection, 0);
  PostProfileLayerChange(profile, layer);
}

void Dispatcher::CheckForegroundProgram() {
  std::optional<std::string> module = ports_.foreground.ForegroundModuleName();
  // The on-screen display comes to the front when it shows a switch: never follow it.
  if (!module || module->empty() || EqualsIgnoringCase(*module, "ZunoOSD.exe")) return;

  std::optional<ProfileLayer> match;
  for (int p = 0; p < kProfileCount && !match; ++p)
    for (int l = 0; l < kLayerCount && !match; ++l) {
      std::string_view name = GameFileName(model_.profiles[p].layers[l]);
      if (!name.empty() && EqualsIgnoringCase(name, *module)) match = ProfileLayer{p, l};
    }
  if (!match) return;

  auto current = CurrentProfileLayer(model_);
  if (current) {
    // Another layer of the current profile may name the same program: stay where we are.
    std::string_view currentName =
        GameFileName(model_.profiles[current->profile].layers[current->layer]);
    if (match->profile == current->profile && !currentName.empty() &&
        EqualsIgnoringCase(currentName, *module))
      return;
    if (*match == *current) return;
  }
  SwitchProfile(match->profile, match->layer);
}

}  // namespace zuno::monitor
