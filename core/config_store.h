// Loading and saving the configuration: config.ini and the five profile files, plus the
// single values that programs read and write on their own. `directory` is the installation
// directory with its trailing separator (ProgramDirectory()).
#pragma once

#include <string>

#include "core/config_model.h"

namespace zuno {

std::string ConfigIniPath(const std::string& directory);
std::string ProfileFilePath(const std::string& directory, int slot);
std::string UpdaterConfigPath(const std::string& directory);
// The macro library, config\sequence.dat.
std::string MacroLibraryPath(const std::string& directory);

// Loads into a block the caller has just cleared. A missing config.ini or missing key gives
// the default of the global or LCD slot; a slot without a readable profile file gets the
// slot's default profile (the file is created by the next SaveConfig). Values out of range
// are normalised (NormaliseGlobals, NormaliseProfile).
bool LoadConfig(ConfigModel& model, const std::string& directory);
// Writes config.ini and the five profile files, each read once and replaced once. Files are
// updated, never truncated: keys this program does not know stay. False if any write failed.
[[nodiscard]] bool SaveConfig(const ConfigModel& model, const std::string& directory);
// The two halves of an apply's writes. config.ini in one replacement: the globals, the LCD
// items, the applets' options and the access code, so that a crash leaves all of them as
// they were or all as applied. Then the five profile files, side by side.
[[nodiscard]] bool SaveAppliedSettings(const std::string& directory, const ConfigModel& model,
                                       const LcdOptions& options, const HidAccessCode& code);
[[nodiscard]] bool SaveProfiles(const ConfigModel& model, const std::string& directory);

// Values present in the file replace the record's; missing or damaged values leave what the
// record held, except key records: a missing MacroKeyInfo<k> gives key k's default record and
// a missing sMacroKeyInfo<k> copies the MacroKeyInfo<k> just read. False if the file cannot
// be read.
bool LoadProfileFile(ProfileRecord& profile, const std::string& path);
[[nodiscard]] bool SaveProfileFile(const ProfileRecord& profile, const std::string& path);
// Writes a profile file anew: nothing of an earlier file of that path survives.
[[nodiscard]] bool ReplaceProfileFile(const ProfileRecord& profile, const std::string& path);

bool WriteCurrentProfile(const std::string& directory, int profile);
bool WriteCurrentLayer(const std::string& directory, int slot, int layer);
bool WriteFirmwareVersion(const std::string& directory, int version);
bool WriteDeviceFlag(const std::string& directory, int flag);
bool ReadAccessCode(const std::string& directory, HidAccessCode& code);
[[nodiscard]] bool WriteAccessCode(const std::string& directory, const HidAccessCode& code);
// With `fromApplet` the file is the config.ini of the parent directory: the applets live
// in a subdirectory of the installation.
bool ReadLcdOptions(const std::string& directory, LcdOptions& options, bool fromApplet);
[[nodiscard]] bool WriteLcdOptions(const std::string& directory, const LcdOptions& options, bool fromApplet);
// [Setting] FWVersion, 100 when missing.
int ReadFirmwareVersion(const std::string& directory);
// [Setting] RestoreAfterUpdate: set by the updater after it wrote a new firmware, whose
// keyboard may come up with its memory empty; the service's next read-back then writes the
// saved configuration to the keyboard instead of reading the keyboard's over it.
bool ReadRestoreAfterUpdate(const std::string& directory);
bool WriteRestoreAfterUpdate(const std::string& directory, bool restore);
// FWUpdate\config.ini [Firmware] Version, -1 when missing.
int ReadUpdaterFirmwareVersion(const std::string& directory);
// [Firmware] Name of the updater's own config.ini (`updaterDirectory` is FWUpdate\): the
// image it ships, by name beside it or by path; empty when missing.
std::string ReadUpdaterImageName(const std::string& updaterDirectory);

// [MacroOSD]: the macro key the on-screen display names, written by the service each time
// it plays one. Empty texts when missing.
struct MacroOsdNames {
  std::string keyName, setName, subName;
};
bool WriteMacroOsdNames(const std::string& directory, const MacroOsdNames& names);
MacroOsdNames ReadMacroOsdNames(const std::string& directory);
// [FileName] Profile1..5: the title a slot's profile was last saved under.
bool WriteProfileFileTitle(const std::string& directory, int slot, const std::string& title);
// [Support] Host as written, empty when missing: the configuration application's support
// site.
std::string ReadSupportHostSetting(const std::string& directory);

}  // namespace zuno
