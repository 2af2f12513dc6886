/*
 * Maps the in-memory ConfigModel to config.ini and the per-slot profile files in the installation
 * directory, and reads or writes single keys of those files. LoadConfig and SaveFiles run one task
 * per file in parallel. Task 0 handles config.ini and tasks 1 to kProfileCount handle one profile
 * slot each, so no two tasks touch the same part of the model. Whole-file writes go through
 * IniFile Update or Replace with a callback that fills the document (WriteGlobals, WriteProfile);
 * single-value calls open the file on each call. Key records, LCD pairs, LCD options and the
 * access code are stored with ReadStruct/WriteStruct, so their struct layout and size are what the
 * files hold.
 */
#include "core/config_store.h"

#include <cstdio>
#include <memory>

#include "core/ini_file.h"
#include "core/parallel.h"
#include "core/program_directory.h"

namespace zuno {
namespace {

constexpr const char* kSettingSection = "Setting";
constexpr const char* kLcdInfoSection = "LCDInfoSetting";
constexpr const char* kLcdOptionSection = "LCDOption";
constexpr const char* kLcdOptionKey = "option";
constexpr const char* kAccessCodeSection = "HidAccessCode";
constexpr const char* kAccessCodeKey = "Code";

// Formats one integer into a 32-byte buffer, which snprintf truncates rather than overruns; for
// example Format("Layer%d", 2) gives "Layer2".
std::string Format(const char* format, int value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Changes the fixed text field only when the key exists, so a missing key keeps whatever the
// record already held (the defaults set before loading).
template <std::size_t N>
void ReadTextField(const IniDocument& document, std::string_view section, std::string_view key,
                   char (&field)[N]) {
  if (auto value = document.FindString(section, key)) SetText(field, value->data(), value->size());
}

// Like ReadTextField: a missing key leaves `field` unchanged.
void ReadIntField(const IniDocument& document, std::string_view section, std::string_view key,
                  std::int32_t& field) {
  if (auto value = document.FindInt(section, key)) field = *value;
}

std::string LcdOptionsFile(const std::string& directory, bool fromApplet) {
  return ConfigIniPath(fromApplet ? ParentDirectory(directory) : directory);
}

void LoadGlobals(ConfigModel& model, const std::string& directory) {
  // A missing or unreadable config.ini becomes an empty document, so every read below falls back
  // to the default it is given.
  IniDocument config = IniFile(ConfigIniPath(directory)).Load().value_or(IniDocument());
  const GlobalSettings defaults = DefaultGlobalSettings();
  for (int i = 0; i < kGlobalSettingCount; ++i)
    model.settings.values[i] = config.ReadInt(kSettingSection, kGlobalSettingKeys[i], defaults.values[i]);
  for (int i = 0; i < kLcdSlotCount; ++i) {
    // Pre-filled with the slot's own index and kLcdItemNone, so a slot whose LCD<i> key is absent
    // keeps that default.
    LcdItemPair pair{static_cast<std::uint8_t>(i), kLcdItemNone};
    config.ReadStruct(kLcdInfoSection, Format("LCD%d", i), &pair, sizeof pair);
    model.lcd[i] = pair;
  }
}

// Shared by SaveGlobals and SaveAppliedSettings, so both write exactly the same [Setting] and LCD
// keys that LoadGlobals reads.
void WriteGlobals(IniDocument& document, const ConfigModel& model) {
  for (int i = 0; i < kGlobalSettingCount; ++i)
    document.WriteInt(kSettingSection, kGlobalSettingKeys[i], model.settings.values[i]);
  for (int i = 0; i < kLcdSlotCount; ++i)
    document.WriteStruct(kLcdInfoSection, Format("LCD%d", i), &model.lcd[i], sizeof(LcdItemPair));
}

bool SaveGlobals(const ConfigModel& model, const std::string& directory) {
  // Update keeps keys this code does not write, such as [MacroOSD] or [FileName].
  return IniFile(ConfigIniPath(directory)).Update([&](IniDocument& document) { WriteGlobals(document, model); });
}

}  // namespace

// Plain concatenation, so `directory` must already end with its separator.
std::string ConfigIniPath(const std::string& directory) { return directory + "config.ini"; }

std::string ProfileFilePath(const std::string& directory, int slot) {
  // Slots are zero-based: slot 2 gives directory + "config" + separator + "Default2.kkp".
  return directory + "config" + kPathSeparator + Format("Default%d", slot) + ".kkp";
}

std::string UpdaterConfigPath(const std::string& directory) {
  return directory + "FWUpdate" + kPathSeparator + "config.ini";
}

std::string MacroLibraryPath(const std::string& directory) {
  return directory + "config" + kPathSeparator + "sequence.dat";
}

// config.ini and the five profile files are independent: they are read, or written, side
// by side (a profile file is over a megabyte of text).
bool LoadConfig(ConfigModel& model, const std::string& directory) {
  // Task 0 loads config.ini and task t loads profile slot t-1, so the tasks write disjoint members
  // of `model`.
  ForEachIndexInParallel(1 + kProfileCount, [&](int task) {
    if (task == 0) {
      LoadGlobals(model, directory);
      NormaliseGlobals(model.settings);
      return;
    }
    const int slot = task - 1;
    // Defaults come first so that keys missing from the file keep the slot's default, and
    // normalising comes last so that values read from the file are brought into range as well.
    SetDefaultProfile(model.profiles[slot], slot);
    LoadProfileFile(model.profiles[slot], ProfileFilePath(directory, slot));
    NormaliseProfile(model.profiles[slot], slot);
  });
  // Returns true even when a profile file could not be read; that slot then keeps its default
  // profile.
  return true;
}

bool LoadProfileFile(ProfileRecord& profile, const std::string& path) {
  auto document = IniFile(path).Load();
  // An unreadable file returns false before any field of `profile` is touched.
  if (!document) return false;
  ReadTextField(*document, kSettingSection, "ProFileName", profile.profileName);
  ReadIntField(*document, kSettingSection, "CurrentLayer", profile.currentLayer);
  auto scratch = std::make_unique<KeyRecord>();
  for (int l = 0; l < kLayerCount; ++l) {
    LayerRecord& layer = profile.layers[l];
    const std::string section = Format("Layer%d", l);
    ReadTextField(*document, section, "LayerName", layer.layerName);
    ReadTextField(*document, section, "GameFile", layer.gameFile);
    ReadIntField(*document, section, "MediaOption", layer.mediaOption);
    ReadIntField(*document, section, "HDDKeyboard", layer.hddKeyboard);
    for (int k = 0; k < kKeyCount; ++k) {
      // One scratch record for both reads: when the keyboard's copy is missing or damaged,
      // it repeats the record the service carries out.
      *scratch = DefaultKeyRecord(k);
      document->ReadStruct(section, Format("MacroKeyInfo%d", k), scratch.get(), sizeof(KeyRecord));
      // Copied out before the second read reuses the scratch record.
      layer.macroKeyInfo[k] = *scratch;
      document->ReadStruct(section, Format("sMacroKeyInfo%d", k), scratch.get(), sizeof(KeyRecord));
      layer.sMacroKeyInfo[k] = *scratch;
    }
  }
  return true;
}

namespace {

// Writes the same sections and keys LoadProfileFile reads; a key renamed here must be renamed
// there too.
void WriteProfile(IniDocument& document, const ProfileRecord& profile) {
  document.WriteString(kSettingSection, "ProFileName", FieldText(profile.profileName));
  document.WriteInt(kSettingSection, "CurrentLayer", profile.currentLayer);
  for (int l = 0; l < kLayerCount; ++l) {
    const LayerRecord& layer = profile.layers[l];
    const std::string section = Format("Layer%d", l);
    document.WriteString(section, "LayerName", FieldText(layer.layerName));
    document.WriteString(section, "GameFile", FieldText(layer.gameFile));
    document.WriteInt(section, "MediaOption", layer.mediaOption);
    document.WriteInt(section, "HDDKeyboard", layer.hddKeyboard);
    for (int k = 0; k < kKeyCount; ++k) {
      document.WriteStruct(section, Format("MacroKeyInfo%d", k), &layer.macroKeyInfo[k], sizeof(KeyRecord));
      document.WriteStruct(section, Format("sMacroKeyInfo%d", k), &layer.sMacroKeyInfo[k], sizeof(KeyRecord));
    }
  }
}

}  // namespace

bool SaveProfileFile(const ProfileRecord& profile, const std::string& path) {
  // Update keeps keys of the existing file that WriteProfile does not write.
  return IniFile(path).Update([&](IniDocument& document) { WriteProfile(document, profile); });
}

bool ReplaceProfileFile(const ProfileRecord& profile, const std::string& path) {
  // Replace starts from an empty document, so nothing of the previous file survives.
  return IniFile(path).Replace([&](IniDocument& document) { WriteProfile(document, profile); });
}

namespace {

// config.ini (task 0, when `globals`) and the five profile files, side by side.
bool SaveFiles(const ConfigModel& model, const std::string& directory, bool globals) {
  // One flag per task; each task writes only its own entry, so no two tasks write the same
  // element.
  bool saved[1 + kProfileCount] = {};
  // Without `globals`, task 0 writes nothing, so its flag starts true and only the profile files
  // decide the result.
  saved[0] = !globals;
  ForEachIndexInParallel(1 + kProfileCount, [&](int task) {
    if (task > 0)
      saved[task] = SaveProfileFile(model.profiles[task - 1], ProfileFilePath(directory, task - 1));
    else if (globals)
      saved[0] = SaveGlobals(model, directory);
  });
  // Checked only after every task has finished, so each file has been attempted even when an
  // earlier one failed.
  for (bool ok : saved)
    if (!ok) return false;
  return true;
}

}  // namespace

bool SaveConfig(const ConfigModel& model, const std::string& directory) { return SaveFiles(model, directory, true); }

bool SaveProfiles(const ConfigModel& model, const std::string& directory) { return SaveFiles(model, directory, false); }

bool SaveAppliedSettings(const std::string& directory, const ConfigModel& model, const LcdOptions& options,
                         const HidAccessCode& code) {
  return IniFile(ConfigIniPath(directory)).Update([&](IniDocument& document) {
    WriteGlobals(document, model);
    // Same section and key as ReadLcdOptions reads without `fromApplet`, written in the same
    // update as the globals.
    document.WriteStruct(kLcdOptionSection, kLcdOptionKey, &options, sizeof options);
    document.WriteStruct(kAccessCodeSection, kAccessCodeKey, &code, sizeof code);
  });
}

bool WriteCurrentProfile(const std::string& directory, int profile) {
  return IniFile(ConfigIniPath(directory)).WriteInt(kSettingSection, "CurrentProfile", profile);
}

bool WriteCurrentLayer(const std::string& directory, int slot, int layer) {
  // CurrentLayer lives in the slot's profile file, not in config.ini.
  return IniFile(ProfileFilePath(directory, slot)).WriteInt(kSettingSection, "CurrentLayer", layer);
}

bool WriteFirmwareVersion(const std::string& directory, int version) {
  return IniFile(ConfigIniPath(directory)).WriteInt(kSettingSection, "FWVersion", version);
}

bool WriteDeviceFlag(const std::string& directory, int flag) {
  return IniFile(ConfigIniPath(directory)).WriteInt(kSettingSection, "Device", flag);
}

bool ReadAccessCode(const std::string& directory, HidAccessCode& code) {
  return IniFile(ConfigIniPath(directory)).ReadStruct(kAccessCodeSection, kAccessCodeKey, &code, sizeof code);
}

bool WriteAccessCode(const std::string& directory, const HidAccessCode& code) {
  return IniFile(ConfigIniPath(directory)).WriteStruct(kAccessCodeSection, kAccessCodeKey, &code, sizeof code);
}

bool ReadLcdOptions(const std::string& directory, LcdOptions& options, bool fromApplet) {
  return IniFile(LcdOptionsFile(directory, fromApplet))
      .ReadStruct(kLcdOptionSection, kLcdOptionKey, &options, sizeof options);
}

bool WriteLcdOptions(const std::string& directory, const LcdOptions& options, bool fromApplet) {
  return IniFile(LcdOptionsFile(directory, fromApplet))
      .WriteStruct(kLcdOptionSection, kLcdOptionKey, &options, sizeof options);
}

int ReadFirmwareVersion(const std::string& directory) {
  return IniFile(ConfigIniPath(directory)).ReadInt(kSettingSection, "FWVersion", 100);
}

bool ReadRestoreAfterUpdate(const std::string& directory) {
  // Only the value 1 counts as set; a missing key, 0 or any other number reads as false.
  return IniFile(ConfigIniPath(directory)).ReadInt(kSettingSection, "RestoreAfterUpdate", 0) == 1;
}

bool WriteRestoreAfterUpdate(const std::string& directory, bool restore) {
  return IniFile(ConfigIniPath(directory)).WriteInt(kSettingSection, "RestoreAfterUpdate", restore ? 1 : 0);
}

int ReadUpdaterFirmwareVersion(const std::string& directory) {
  // The default -1 tells a missing key apart from any real version.
  return IniFile(UpdaterConfigPath(directory)).ReadInt("Firmware", "Version", -1);
}

std::string ReadUpdaterImageName(const std::string& updaterDirectory) {
  // Takes the updater's own directory, so the path is built here rather than through
  // UpdaterConfigPath.
  return IniFile(updaterDirectory + "config.ini").ReadString("Firmware", "Name", "");
}

bool WriteMacroOsdNames(const std::string& directory, const MacroOsdNames& names) {
  return IniFile(ConfigIniPath(directory)).Update([&](IniDocument& document) {
    document.WriteString("MacroOSD", "KeyName", names.keyName);
    document.WriteString("MacroOSD", "SetName", names.setName);
    document.WriteString("MacroOSD", "SubName", names.subName);
  });
}

MacroOsdNames ReadMacroOsdNames(const std::string& directory) {
  // One IniFile object serves all three reads of [MacroOSD].
  const IniFile file(ConfigIniPath(directory));
  return {file.ReadString("MacroOSD", "KeyName", ""), file.ReadString("MacroOSD", "SetName", ""),
          file.ReadString("MacroOSD", "SubName", "")};
}

bool WriteProfileFileTitle(const std::string& directory, int slot, const std::string& title) {
  return IniFile(ConfigIniPath(directory))
      .WriteString("FileName", "Profile" + std::to_string(slot + 1), title);
}

std::string ReadSupportHostSetting(const std::string& directory) {
  return IniFile(ConfigIniPath(directory)).ReadString("Support", "Host", "");
}

}  // namespace zuno
