// What the profile slot bar shows and does to the working copy and to files: the slot and
// layer shown, a profile loaded into a slot from a profile file or saved from it to one, the
// names and programs the game profile dialog edits, and the storage type change of a layer of
// slot 5.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/config_model.h"
#include "core/current_layer.h"

namespace zuno::option {

// What the bar shows for the working copy: the shown slot lit (the first when the current
// index is damaged), only its four layer buttons enabled and its current layer lit, and every
// slot's profile name, the shown one highlighted. Layer buttons are numbered slot by slot.
struct SlotBarView {
  ProfileLayer shown;
  std::array<std::string, kProfileCount> names;
  bool LayerEnabled(int button) const { return button / kLayerCount == shown.profile; }
  int LitLayerButton() const { return shown.profile * kLayerCount + shown.layer; }
};
SlotBarView SlotBarOf(const ConfigModel& working);

// A path's file name without its folder and its extension.
std::string FileTitle(std::string_view path);

// Load: the chosen file is read into the slot's profile and copied into the installation
// directory as <title>.kkp. The profile starts from the slot's defaults, so what the file
// lacks is the default and not what the slot held before, and is normalised for the slot
// (only slot 5 keeps layers in the keyboard). Every key of the slot is flagged changed on
// the computer (KeyChangedA) so that the next apply hands all of them to the service, and
// the keys of slot 5's layers kept in the keyboard also for the keyboard (KeyChangedB), so
// that the service uploads them. False, and nothing changed, when the chosen file cannot be
// read.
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
// shows them, and the change it confirmed: the first layer whose value in `choice` differs
// from the one the dialog `opened` with takes it in the working copy, and slot 5 with that
// layer becomes current. The layer, or -1 when nothing differs. (The working copy may have
// been reloaded while the dialog was open: only the user's own change counts.)
using StorageChoice = std::array<int, kLayerCount>;
StorageChoice StorageChoiceOf(const ConfigModel& working);
int TakeStorageChange(ConfigModel& working, const StorageChoice& opened,
                      const StorageChoice& choice);

}  // namespace zuno::option
