/*
 * Keeps the applied and working copies of the configuration and moves data between them, the
 * service's shared block and the files. Load fills the applied copy from the block, or else from
 * the files, and copies it into the working copy. Apply computes the change words, writes the
 * block, posts to the service's window, writes the files and then makes the applied copy equal to
 * the working one. Each reload first copies the block into the applied copy through ReadBlock,
 * which clears its change flags, and then copies all or part of it into the working copy.
 */
#include "option/shell/configuration.h"

#include <cstring>
#include <ctime>

#include "core/config_store.h"
#include "core/process_links.h"
#include "winui/messages.h"

namespace zuno::option {
namespace {

// The general settings whose change the service sends as one packet.
constexpr Setting kGeneralSettings[] = {
    Setting::LogoBrightness, Setting::LCDBrightness, Setting::KeyBrightness, Setting::KeyLightSaving,
    Setting::KeyLightTimeout, Setting::Row1Speed,    Setting::Row2Speed,     Setting::LeftWinKey,
    Setting::RightWinKey,     Setting::ContextKey,   Setting::CapsLockKey,   Setting::TabKey,
    Setting::WindowsKey,      Setting::OnScreenMenu};

// What the keyboard's own keys change, taken over by a lighting reload.
constexpr Setting kLightingSettings[] = {Setting::LogoBrightness, Setting::LCDBrightness, Setting::KeyBrightness,
                                         Setting::LeftWinKey,     Setting::RightWinKey,   Setting::WindowsKey};

void ClearChangeFlags(ConfigModel& model) {
  std::memset(model.keyChangedA, 0, sizeof model.keyChangedA);
  std::memset(model.keyChangedB, 0, sizeof model.keyChangedB);
}

}  // namespace

// The digits after the first become the decimals: 167 gives "167", then "1" + "." + "67" = "1.67";
// without upperBound, 1234 gives "1.234".
std::string FirmwareVersionText(int version, bool upperBound) {
  if (version < 100 || (upperBound && version > 500)) return "";
  std::string text = std::to_string(version);
  return text.substr(0, 1) + "." + text.substr(1);
}

int CurrentSlot(const ConfigModel& model) {
  const int slot = model.settings[Setting::CurrentProfile];
  return slot >= 0 && slot < kProfileCount ? slot : 0;
}

// `slot` is used as an index unchecked, so pass a value from CurrentSlot.
int CurrentLayer(const ConfigModel& model, int slot) {
  const int layer = model.profiles[slot].currentLayer;
  return layer >= 0 && layer < kLayerCount ? layer : 0;
}

std::string ProfileName(const ProfileRecord& profile) {
  const char* name = profile.profileName;
  return std::string(name, strnlen(name, sizeof profile.profileName));
}

// Each word is set to exactly 0 or 1, so a leftover value such as 7 is overwritten even when
// nothing differs.
void ComputeChangeWords(ConfigModel& working, const ConfigModel& applied) {
  working.globalSettingsChanged = 0;
  for (Setting setting : kGeneralSettings)
    if (working.settings[setting] != applied.settings[setting]) working.globalSettingsChanged = 1;
  working.profileOrLayerChanged =
      working.settings[Setting::CurrentProfile] != applied.settings[Setting::CurrentProfile] ? 1 : 0;
  // This loop only raises the word, so a current profile change found above is kept.
  for (int p = 0; p < kProfileCount; ++p)
    if (working.profiles[p].currentLayer != applied.profiles[p].currentLayer) working.profileOrLayerChanged = 1;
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
  // A null block gives false, and the caller then falls back to the files (Load) or changes
  // nothing (the reloads).
  if (block_ == nullptr || !block_->CopyOutOfBlock(*applied_)) return false;
  ClearChangeFlags(*applied_);
  return true;
}

void Configuration::MergeAndSaveMacros() {
  // A library the merge left as it was is not written again: rewriting ten megabytes at
  // every start costs time and memory and gains nothing.
  if (MergeProfileMacros(macros_, *working_)) SaveMacroLibrary(macros_, directory_);
}

void Configuration::Load() {
  ClearConfig(*applied_);
  if (!ReadLcdOptions(directory_, lcdOptions_, false)) lcdOptions_ = DefaultLcdOptions();
  if (!ReadBlock()) {
    // Cleared again so that LoadConfig starts from an empty model, whatever the failed block read
    // did.
    ClearConfig(*applied_);
    if (!LoadConfig(*applied_, directory_)) {
      SetDefaultConfig(*applied_);
      // Defaults for the configuration bring default LCD options with them, even when config.ini
      // was read.
      lcdOptions_ = DefaultLcdOptions();
    }
  }
  LoadMacroLibrary(macros_, directory_);
  *working_ = *applied_;
  // Runs after the copy because it merges from the working copy's key records.
  MergeAndSaveMacros();
}

bool Configuration::Apply(std::uint32_t value) {
  WriteLcdSettings(directory_, *working_, lcdOptions_);
  windows_.PostToWindow(kClockWindowTitle, UM_APPLY_ALL, 0, 0);
  windows_.PostToWindow(kPop3WindowTitle, UM_APPLY_ALL, 0, 0);
  ComputeChangeWords(*working_, *applied_);
  // The block carries the change words and the key flags before the service hears of it.
  if (block_ != nullptr) block_->CopyIntoBlock(*working_);
  // False when no window has the monitor's title, which is the answer Apply returns.
  const bool serviceTold = windows_.PostToWindow(kMonitorWindowTitle, UM_APPLY_ALL, value, 0);
  SaveConfig(*working_, directory_);
  HidAccessCode code{};
  // Only the creation time is filled in; every other field of the access code stays zero.
  code.createdUnixSeconds = static_cast<std::uint32_t>(std::time(nullptr));
  WriteAccessCode(directory_, code);
  // The flags are the service's to act on: only this program's copies lose them.
  ClearChangeFlags(*working_);
  *applied_ = *working_;
  SaveMacroLibrary(macros_, directory_);
  return serviceTold;
}

void Configuration::KeepMacroChanges() { SaveMacroLibrary(macros_, directory_); }

void Configuration::DropMacroChanges() {
  // Emptied first so that the reload holds only what the file has.
  macros_.Free();
  LoadMacroLibrary(macros_, directory_);
}

void Configuration::RestoreDefaults() {
  SetDefaultConfig(*working_);
  ClearChangeFlags(*working_);
  lcdOptions_ = DefaultLcdOptions();
}

void Configuration::ReloadAll() {
  if (!ReadBlock()) return;
  *working_ = *applied_;
  MergeAndSaveMacros();
}

void Configuration::ReloadProfile() {
  if (!ReadBlock()) return;
  *working_ = *applied_;
}

void Configuration::ReloadLighting() {
  if (!ReadBlock()) return;
  // The applied copy takes the whole block, but only these six settings reach the working copy;
  // other unapplied edits, such as a row speed, stay.
  for (Setting setting : kLightingSettings) working_->settings[setting] = applied_->settings[setting];
}

}  // namespace zuno::option
