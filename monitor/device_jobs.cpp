#include "monitor/device_jobs.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

#include "core/config_store.h"
#include "core/key_transfer.h"
#include "core/process_links.h"
#include "core/program_directory.h"
#include "core/trace.h"

namespace zuno::monitor {
namespace {

constexpr std::uint32_t kStepPauseMs = 500;
constexpr std::uint32_t kResetRebootMs = 70000;
constexpr std::uint32_t kRecordedKeyDelayMs = 2000;
// Above this the keyboard reports a loader rather than a firmware version.
constexpr std::uint32_t kHighestFirmwareVersion = 1000;
constexpr int kSlot5 = kProfileCount - 1;

}  // namespace

DeviceJobs::DeviceJobs(GuardedModel& model, std::string directory, DeviceLink& link,
                       ServiceState& state, LcdContent& lcd, Companions& companions, JobPorts ports)
    : model_(model),
      directory_(std::move(directory)),
      link_(link),
      state_(state),
      lcd_(lcd),
      companions_(companions),
      ports_(ports) {}

bool DeviceJobs::OpenDevice(std::uint32_t eventSemaphore) {
  const bool opened = link_.OpenDevice(eventSemaphore);
  if (const std::optional<int> version = link_.openedFirmwareVersion())
    WriteFirmwareVersion(directory_, *version);
  return opened;
}

std::optional<int> DeviceJobs::ReadFirmwareVersion() {
  const std::optional<int> version = link_.ReadFirmwareVersion();
  if (version) WriteFirmwareVersion(directory_, *version);
  return version;
}

void DeviceJobs::RunJob(unsigned job, std::uint32_t argument) {
  // A job queued before the service began to close is not started at all.
  if (!link_.IsOpen() || state_.stopping) return;
  {
    std::lock_guard lock(flagLock_);
    state_.workerBusy = true;
    link_.ClearAbort();
  }
  switch (job) {
    case kJobApply:
      if (ApplyModeOf(argument) == ApplyMode::kResetKeyboard)
        ResetKeyboard();
      else
        Upload();
      NotifyApplyFinished(true);
      break;
    case kJobReadBack:
      ReadEverythingBack();
      break;
    case kJobSendSelection:
      SendSelection();
      break;
    case kJobReadKey:
      ReadOneKeyBack(argument);
      break;
    default:
      break;
  }
  std::lock_guard lock(flagLock_);
  state_.workerBusy = false;
  link_.ClearAbort();
}

void DeviceJobs::RequestAbort() {
  std::lock_guard lock(flagLock_);
  if (state_.workerBusy) link_.RequestAbort();
}

void DeviceJobs::OnApplyAll(ApplyMode mode) {
  const LcdAssignment lcd = model_.Change([this](ConfigModel& model) {
    ports_.sharedBlock.CopyOutOfBlock(model);
    return LcdAssignmentOf(model);
  });
  companions_.UpdateApplets(lcd);
  if (link_.IsOpen() && ports_.shell.PostDeviceJob(kJobApply, WordOf(mode))) return;
  // Nobody will run the job: the configuration application must not wait for it.
  NotifyApplyFinished(false);
}

void DeviceJobs::NotifyApplyFinished(bool fromWorker) {
  if (!ports_.windows.PostToWindow(kOptionWindowTitle, UM_APPLY_DONE, 0, 0))
    Trace("OnApplyAllSetting Don't find Zuno Option Dialog\n");
  Trace(fromWorker ? "Thread Send Enable OK/Apply Button\n"
                   : "OnApplyAllSetting  Send Enable OK/Apply Button\n");
}

bool DeviceJobs::Pause(std::uint32_t ms) {
  link_.AbortableSleep(ms);
  return !link_.AbortRequested();
}

bool DeviceJobs::Upload() {
  struct Plan {
    bool selectionChanged, escSwitchChanged, settingsChanged;
    Selection selection;
    GlobalSettings settings;
    StorageTypes storageTypes;
  };
  const Plan plan = model_.Read([](const ConfigModel& model) {
    return Plan{model.profileOrLayerChanged == 1, model.escSwitchChanged == 1,
                model.globalSettingsChanged == 1, SelectionOf(model), model.settings,
                StorageTypesOf(model)};
  });
  if (plan.selectionChanged) {
    link_.WriteSelection(plan.selection);
    if (!Pause(kStepPauseMs)) return false;
  }
  if (plan.escSwitchChanged) {
    link_.WriteEscSwitch(plan.settings[Setting::SwitchEscFlag]);
    if (!Pause(kStepPauseMs)) return false;
  }
  if (plan.settingsChanged) {
    link_.WriteGeneralSettings(plan.settings);
    if (!Pause(kStepPauseMs)) return false;
  }
  link_.WriteStorageTypes(plan.storageTypes);
  if (!Pause(kStepPauseMs)) return false;
  // Only profile slot 5 travels with the keyboard; the other slots' keys stay on this PC.
  // Each record takes seconds: the configuration application shows how far the upload is.
  const std::uint32_t total = model_.Read([](const ConfigModel& model) {
    std::uint32_t count = 0;
    for (int layer = 0; layer < kLayerCount; ++layer)
      for (int key = 0; key < kKeyCount; ++key) count += model.keyChangedB[KeyFlagIndex(kSlot5, layer, key)] == 1;
    return count;
  });
  std::uint32_t uploaded = 0;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    for (int key = 0; key < kKeyCount; ++key) {
      const std::optional<KeyRecord> changed =
          model_.Read([&](const ConfigModel& model) -> std::optional<KeyRecord> {
            if (model.keyChangedB[KeyFlagIndex(kSlot5, layer, key)] != 1) return std::nullopt;
            return model.profiles[kSlot5].layers[layer].sMacroKeyInfo[key];
          });
      if (changed) {
        ports_.windows.PostToWindow(kOptionWindowTitle, UM_APPLY_PROGRESS, ++uploaded, total);
        UploadKeyRecord(link_, *changed, kSlot5, layer, key);
        link_.AbortableSleep(kStepPauseMs);
      }
      if (link_.AbortRequested()) return false;
    }
  }
  RenewAccessCode();
  link_.AbortableSleep(kStepPauseMs);
  lcd_.ComposeAndSendLcd(false);
  return true;
}

bool DeviceJobs::ResetKeyboard() {
  if (!link_.SendCommand(BuildReset())) return false;
  // The keyboard restarts and rewrites its memory before it answers again.
  link_.AbortableSleep(kResetRebootMs);
  link_.WaitReady(0);
  if (!Pause(kStepPauseMs)) return false;
  if (!link_.WriteSelection(model_.Read(SelectionOf))) return false;
  return RenewAccessCode();
}

bool DeviceJobs::RestoreAfterUpdate() {
  // Everything the keyboard keeps goes back as an upload: settings, selection, Esc switch,
  // storage types, and the records of slot 5's keyboard-kept layers that are not a key's
  // default (an empty keyboard already plays those). The marks are taken away afterwards
  // so that they do not stand for a change of the user's.
  auto marks = std::make_unique<std::int32_t[]>(kKeyFlagCount);
  std::int32_t flags[3] = {};
  model_.Change([&](ConfigModel& model) {
    std::copy(std::begin(model.keyChangedB), std::end(model.keyChangedB), marks.get());
    flags[0] = model.profileOrLayerChanged;
    flags[1] = model.escSwitchChanged;
    flags[2] = model.globalSettingsChanged;
    model.profileOrLayerChanged = model.escSwitchChanged = model.globalSettingsChanged = 1;
    for (int layer = 0; layer < kLayerCount; ++layer) {
      const LayerRecord& stored = model.profiles[kSlot5].layers[layer];
      if (stored.hddKeyboard != 1) continue;
      for (int key = 0; key < kKeyCount; ++key) {
        const KeyRecord blank = DefaultKeyRecord(key);
        if (std::memcmp(&stored.sMacroKeyInfo[key], &blank, sizeof blank) != 0)
          model.keyChangedB[KeyFlagIndex(kSlot5, layer, key)] = 1;
      }
    }
  });
  const bool restored = Upload();
  model_.Change([&](ConfigModel& model) {
    std::copy(marks.get(), marks.get() + kKeyFlagCount, model.keyChangedB);
    model.profileOrLayerChanged = flags[0];
    model.escSwitchChanged = flags[1];
    model.globalSettingsChanged = flags[2];
  });
  if (restored) {
    WriteRestoreAfterUpdate(directory_, false);
    state_.accessCodeMatches = true;  // the upload renewed the code on both sides
  }
  return restored;
}

bool DeviceJobs::ReadEverythingBack() {
  if (ReadRestoreAfterUpdate(directory_)) return RestoreAfterUpdate();
  // Single readings may fail without ending the job; the storage types decide so far. Each
  // answer is stored as it arrives, as one change under the lock.
  if (const std::optional<GeneralSettingsAnswer> settings = link_.ReadGeneralSettings())
    model_.Change([&](ConfigModel& model) { ApplyGeneralSettings(*settings, model.settings); });
  if (!Pause(kStepPauseMs)) return false;
  ReadFirmwareVersion();
  if (!Pause(kStepPauseMs)) return false;
  if (const std::optional<SelectionAnswer> selection = link_.ReadSelection())
    model_.Change([&](ConfigModel& model) { ApplySelection(*selection, model); });
  if (!Pause(kStepPauseMs)) return false;
  std::int32_t escSwitch = 0;
  if (link_.ReadEscSwitch(escSwitch))
    model_.Change([&](ConfigModel& model) { model.settings[Setting::SwitchEscFlag] = escSwitch; });
  if (!Pause(kStepPauseMs)) return false;
  const std::optional<StorageTypes> types = link_.ReadStorageTypes();
  bool result = types.has_value();
  if (types) model_.Change([&](ConfigModel& model) { ApplyStorageTypes(*types, model); });
  if (!Pause(kStepPauseMs)) return false;

  // A different access code means the keyboard's slot-5 keys were set on another PC (or by
  // a program that changed the code alone): take them from the keyboard.
  if (!state_.accessCodeMatches) {
    struct LayerKeys {
      KeyRecord records[kKeyCount];
    };
    auto keys = std::make_unique<LayerKeys>();
    for (int layer = 0; layer < kLayerCount; ++layer) {
      KeyRecord(&records)[kKeyCount] = keys->records;
      model_.Read([&](const ConfigModel& model) {
        std::memcpy(records, model.profiles[kSlot5].layers[layer].sMacroKeyInfo, sizeof records);
      });
      result = ReadLayerKeyRecords(link_, kSlot5, layer, records);
      // Also after a failure: the keys before it were read.
      model_.Change([&](ConfigModel& model) {
        std::memcpy(model.profiles[kSlot5].layers[layer].sMacroKeyInfo, records, sizeof records);
      });
      if (!result) break;
      link_.AbortableSleep(kStepPauseMs);
      if (link_.AbortRequested()) break;
    }
  }
  model_.Change([](ConfigModel& model) {
    std::memset(model.keyChangedA, 0, sizeof model.keyChangedA);
  });
  if (result) {
    RenewAccessCode();
    SaveConfiguration();
    PublishReadBack();
  }
  lcd_.ResetIdleScreen();
  return result;
}

void DeviceJobs::SaveConfiguration() {
  auto copy = std::make_unique<ConfigModel>();
  model_.Read([&](const ConfigModel& model) { std::memcpy(copy.get(), &model, sizeof model); });
  if (!SaveConfig(*copy, directory_)) Trace("CMonitorWnd settings files not written\n");
}

void DeviceJobs::PublishReadBack() {
  // A block that could not be written holds nothing new for the configuration application.
  if (!model_.Read([this](const ConfigModel& model) { return ports_.sharedBlock.CopyIntoBlock(model); })) {
    Trace("CMonitorWnd shared block not written\n");
    return;
  }
  ports_.windows.PostToWindow(kOptionWindowTitle, UM_RELOAD_ALL, 0, 0);
}

bool DeviceJobs::SendSelection() {
  bool sent = link_.WriteSelection(model_.Read(SelectionOf));
  link_.GetClock().SleepMs(kStepPauseMs);
  lcd_.ComposeAndSendLcd(false);
  return sent;
}

bool DeviceJobs::ReadOneKeyBack(std::uint32_t eventValue) {
  const int profile = static_cast<int>(eventValue >> 10 & 0x3F);
  const int layer = static_cast<int>(eventValue >> 8 & 0x3);
  const int key = static_cast<int>(eventValue & 0xFF);
  if (profile >= kProfileCount || key >= kKeyCount) return false;
  // The keyboard is still storing the macro just recorded.
  if (!Pause(kRecordedKeyDelayMs)) return false;
  const bool keptInKeyboard = model_.Read([&](const ConfigModel& model) {
    return model.profiles[profile].layers[layer].hddKeyboard != 0;
  });
  const bool keyboardCopy = ReadsKeyboardCopy(KeyReadMode::kSingle, keptInKeyboard);
  KeyRecord record{};
  if (!ReadKeyRecordBack(link_, profile, layer, key, keyboardCopy, record)) {
    if (!Pause(kStepPauseMs)) return false;
    if (!ReadKeyRecordBack(link_, profile, layer, key, keyboardCopy, record)) return false;
  }
  model_.Change([&](ConfigModel& model) {
    LayerRecord& stored = model.profiles[profile].layers[layer];
    (keyboardCopy ? stored.sMacroKeyInfo : stored.macroKeyInfo)[key] = record;
  });
  PublishReadBack();
  RenewAccessCode();
  SaveConfiguration();
  return true;
}

bool DeviceJobs::RenewAccessCode() {
  HidAccessCode code{};
  code.createdUnixSeconds = static_cast<std::uint32_t>(std::time(nullptr));
  bool sent = link_.WriteAccessCode(code);
  // Written even when the keyboard missed it: the next check then finds them different and
  // the keyboard's keys are read back, which is the safe direction.
  bool written = zuno::WriteAccessCode(directory_, code);
  return sent && written;
}

void DeviceJobs::CheckAccessCode() {
  HidAccessCode keyboard{};
  if (!link_.ReadAccessCode(keyboard)) {
    state_.accessCodeMatches = false;
    return;
  }
  HidAccessCode saved{};
  state_.accessCodeMatches =
      ReadAccessCode(directory_, saved) && std::memcmp(&saved, &keyboard, sizeof saved) == 0;
}

void DeviceJobs::CheckFirmware() {
  std::optional<int> read = ReadFirmwareVersion();
  if (!read || *read == 0) return;
  const auto keyboard = static_cast<std::uint32_t>(*read);
  // Unsigned, so a missing updater version (-1) counts as the newest there is.
  const auto updater = static_cast<std::uint32_t>(ReadUpdaterFirmwareVersion(directory_));
  const char* argument = nullptr;
  if (keyboard > kHighestFirmwareVersion)
    argument = "2";
  else if (updater > keyboard)
    argument = "1";
  else if (updater < keyboard)
    argument = "0";
  if (argument == nullptr) return;
  state_.openConfigurationAtStart = false;
  ports_.programs.StartProgram(directory_ + "FWUpdate" + kPathSeparator + "ZunoUpdate.exe",
                               argument);
}

}  // namespace zuno::monitor
