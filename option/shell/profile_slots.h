// What the profile slot bar does to the working copy and to files: a profile loaded into a
// slot from a profile file or saved from it to one, the names and programs the game profile
// dialog edits, and the storage type change of a layer of slot 5.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/config_model.h"

namespace zuno::option {

// A path's file name without its folder and its extension.
std::string FileTitle(std::string_view path);

// Load: the chosen file is read into the slot's profile and copied into the installation
// directory as <title>.kkp; every key of the slot is flagged changed on the computer
// (KeyChangedA) so that the next apply hands all of them to the service. False, and nothing
// changed, when the chosen file cannot be read.
bool LoadSlotProfile(ConfigModel& working, int slot, const std::string& chosenPath,
                     const std::string& directory);

// Save: the slot's profile is written anew at the chosen path (an earlier file there is
// replaced whole, atomically), its title recorded in config.ini ([FileName] Profile<n>)
// and a copy left in the config folder as <title>.kkp. False when the profile could not be
// written; the copy's and the record's failures are not the user's concern.
bool SaveSlotProfile(const ConfigModel& working, int slot, const std::string& chosenPath,
                     const std::string& directory);

// The texts of the game profile dialog: the profile's name, and its layers' names and
// programs.
struct GameProfileTexts {
  std::string profileName;
  std::array<std::string, kLayerCount> layerNames;
  std::array<std::string, kLayerCount> gameFiles;
};
GameProfileTexts GameProfileTextsOf(const ProfileRecord& profile);
// Every text is stored, empty ones too, each cut at its field.
void SetGameProfileTexts(ProfileRecord& profile, const GameProfileTexts& texts);

// Slot 5's four layer storage types (0 on the computer, 1 in the keyboard) as a dialog
// shows them, and the change it confirmed: the first layer whose value differs from the
// working copy takes it, and slot 5 with that layer becomes current. The layer, or -1 when
// nothing differs.
using StorageChoice = std::array<int, kLayerCount>;
StorageChoice StorageChoiceOf(const ConfigModel& working);
int TakeStorageChange(ConfigModel& working, const StorageChoice& choice);

}  // namespace zuno::option
