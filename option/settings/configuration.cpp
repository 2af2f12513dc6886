#include "option/settings/configuration.h"

#include <cstring>
#include <ctime>

#include "core/config_store.h"
#include "core/process_links.h"
#include "core/program_messages.h"
#include "core/trace.h"

namespace zuno::option {
namespace {

// The general settings whose change the service sends as one packet.
constexpr Setting kGeneralSettings[] = {
    Setting::LogoBrightness, Setting::LCDBrightness,   Setting::KeyBrightness,
    Setting::KeyLightSaving, Setting::KeyLightTimeout, Setting::Row1Speed,
    Setting::Row2Speed,      Setting::LeftWinKey,      Setting::RightWinKey,
    Setting::ContextKey,     Setting::CapsLockKey,     Setting::TabKey,
    Setting::WindowsKey,     Setting::OnScreenMenu};

// What the keyboard's own keys change, taken over by a lighting reload.
constexpr Setting kLightingSettings[] = {Setting::LogoBrightness, Setting::LCDBrightness,
                                         Setting::KeyBrightness,  Setting::LeftWinKey,
                                         Setting::RightWinKey,    Setting::WindowsKey};

void ClearChangeFlags(ConfigModel& model) {
  std::memset(model.keyChangedA, 0, sizeof model.keyChangedA);
  std::memset(model.keyChangedB, 0, sizeof model.keyChangedB);
}

void Join(std::string& list, const char* item) {
  if (!list.empty()) list += ", ";
  list += item;
}

}  // namespace

std::string FirmwareVersionText(int version, bool upperBound) {
  if (version < 100 || (upperBound && version > 500)) return "";
  std::string text = std::to_string(version);
  return text.substr(0, 1) + "." + text.substr(1);
}

std::string ProfileName(const ProfileRecord& profile) {
  const char* name = profile.profileName;
  return std::string(name, strnlen(name, sizeof profile.profileName));
}

void ComputeChangeWords(ConfigModel& working, const ConfigModel& applied) {
  working.globalSettingsChanged = 0;
  for (Setting setting : kGeneralSettings)
    if (working.settings[setting] != applied.settings[setting]) working.globalSettingsChanged = 1;
  working.profileOrLayerChanged =
      working.settings[Setting::CurrentProfile] != applied.settings[Setting::CurrentProfile] ? 1
                                                                                             : 0;
  for (int p = 0; p < kProfileCount; ++p)
    if (working.profiles[p].currentLayer != applied.profiles[p].currentLayer)
      working.profileOrLayerChanged = 1;
  working.escSwitchChanged =
      working.settings[Setting::SwitchEscFlag] != applied.settings[Setting::SwitchEscFlag] ? 1 : 0;
}

Configuration::Configuration(std::string directory, WindowPort& windows, SharedBlockPort* block)
    : directory_(std::move(directory)),
      windows_(windows),
      block_(block),
      applied_(std::make_unique<ConfigModel>()),
      working_(std::make_unique<ConfigModel>()) {}

bool Configuration::ReadBlock() {
  if (block_ == nullptr || !block_->CopyOutOfBlock(*applied_)) return false;
  ClearChangeFlags(*applied_);
  return true;
}

bool Configuration::SaveMacros() {
  if (!libraryWritable_) return true;  // the file is left as it was found
  if (SaveMacroLibrary(macros_, directory_)) return true;
  Trace("ZunoOption macro library not written\n");
  return false;
}

bool Configuration::MergeAndSaveMacros() {
  // Before the library is read there is nothing to merge into: its load merges the working
  // copy's macros then, and an empty library must never be written over the user's.
  if (!libraryLoaded_) return true;
  // While the macro manager is open the library is its working copy: the merge waits for
  // its end, so that a Cancel there still drops everything it did.
  if (macroEditing_) {
    mergePending_ = true;
    return true;
  }
  // A library the merge left as it was is not written again: rewriting ten megabytes at
  // every start costs time and memory and gains nothing.
  return !MergeProfileMacros(macros_, *working_) || SaveMacros();
}

void Configuration::LoadSettings() {
  loaded_ = false;
  settingsLoaded_ = false;
  libraryLoaded_ = false;
  ClearConfig(*applied_);
  if (!ReadLcdOptions(directory_, lcdOptions_, false)) lcdOptions_ = DefaultLcdOptions();
  if (!ReadBlock()) {
    ClearConfig(*applied_);
    if (!LoadConfig(*applied_, directory_)) {
      SetDefaultConfig(*applied_);
      lcdOptions_ = DefaultLcdOptions();
    }
  }
  *working_ = *applied_;
  settingsLoaded_ = true;
}

void Configuration::LoadMacros() {
  macros_.Free();
  libraryWritable_ = LoadMacroLibrary(macros_, directory_);
  libraryLoaded_ = true;
  // The working copy may have come from a reload since the settings were read: its macros
  // are the ones to merge.
  MergeAndSaveMacros();
  loaded_ = true;
}

MacroLibrary& Configuration::macros() {
  if (!libraryLoaded_) LoadMacros();
  return macros_;
}

ApplyReport Configuration::Apply(ApplyMode mode) {
  // An apply that comes before the library was read (a click as the window shows) reads it
  // first: the apply writes the library too, and it must be the user's whole library.
  if (settingsLoaded_ && !libraryLoaded_) LoadMacros();
  ApplyReport report;
  report.loaded = loaded_;
  if (!loaded_) return report;
  std::string unsaved;
  // config.ini once, before anyone is told: the applets re-read their options from it, and
  // the access code the service renews after its upload comes after this one.
  HidAccessCode code{};
  code.createdUnixSeconds = static_cast<std::uint32_t>(std::time(nullptr));
  if (!SaveAppliedSettings(directory_, *working_, lcdOptions_, code)) Join(unsaved, "config.ini");
  windows_.PostToWindow(kClockWindowTitle, UM_APPLY_ALL, 0, 0);
  windows_.PostToWindow(kPop3WindowTitle, UM_APPLY_ALL, 0, 0);
  ComputeChangeWords(*working_, *applied_);
  // The block carries the change words and the key flags before the service hears of it;
  // a service told without them would apply its own, older copy.
  report.serviceRunning = windows_.WindowExists(kMonitorWindowTitle);
  if (report.serviceRunning && block_ != nullptr && block_->CopyIntoBlock(*working_))
    report.serviceTold = windows_.PostToWindow(kMonitorWindowTitle, UM_APPLY_ALL, WordOf(mode), 0);
  if (!SaveProfiles(*working_, directory_)) Join(unsaved, "the profile files");
  if (!SaveMacros()) Join(unsaved, "the macro library");
  // The flags are the service's to act on: only this program's copies lose them, and only
  // once the service has them.
  if (report.serviceTold) {
    ClearChangeFlags(*working_);
    *applied_ = *working_;
  }
  report.unsaved = std::move(unsaved);
  return report;
}

bool Configuration::EndMacroEditing(bool kept) {
  macroEditing_ = false;
  if (!kept) {
    macros_.Free();
    libraryWritable_ = LoadMacroLibrary(macros_, directory_);
  }
  const bool merged = mergePending_ && MergeProfileMacros(macros_, *working_);
  mergePending_ = false;
  return !(kept || merged) || SaveMacros();
}

void Configuration::RestoreDefaults() {
  SetDefaultConfig(*working_);
  ClearChangeFlags(*working_);
  lcdOptions_ = DefaultLcdOptions();
}

bool Configuration::ReloadAll() {
  if (!ReadBlock()) return false;
  *working_ = *applied_;
  MergeAndSaveMacros();
  return true;
}

bool Configuration::ReloadProfile() {
  if (!ReadBlock()) return false;
  *working_ = *applied_;
  return true;
}

bool Configuration::ReloadLighting() {
  if (!ReadBlock()) return false;
  for (Setting setting : kLightingSettings)
    working_->settings[setting] = applied_->settings[setting];
  return true;
}

}  // namespace zuno::option
