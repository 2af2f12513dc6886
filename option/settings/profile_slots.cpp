/*
 * Carries out the profile slot bar's actions on the working copy and on disk. Loading reads the
 * chosen file twice: raw for a copy in the installation directory and parsed into a fresh profile
 * for the slot, and then flags every key of the slot for the next apply. Saving writes the
 * profile, records its title and copies the file into the config folder. The remaining functions
 * convert between profile records and what the dialogs and the bar show; only slot 5, index 4, has
 * its storage types edited.
 */
#include "option/settings/profile_slots.h"

#include <memory>

#include "core/config_store.h"
#include "core/current_layer.h"
#include "core/file_io.h"
#include "core/program_directory.h"
#include "core/trace.h"
#include "option/settings/configuration.h"

namespace zuno::option {
namespace {

// Slot 5's zero-based index.
constexpr int kSlot5 = 4;

template <std::size_t N>
void SetField(char (&field)[N], const std::string& text) {
  SetText(field, text.data(), text.size());
}

}  // namespace

// E.g. "C:\\games\\race.kkp" gives "race", "a.b.kkp" gives "a.b", and ".kkp" stays ".kkp" because
// a leading dot is not an extension.
std::string FileTitle(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

bool LoadSlotProfile(ConfigModel& working, int slot, const std::string& chosenPath,
                     const std::string& directory) {
  if (slot < 0 || slot >= kProfileCount) return false;
  // The raw bytes, kept for the copy; an unreadable file returns false before anything changes.
  const std::optional<std::string> contents = ReadWholeFile(chosenPath);
  if (!contents) return false;
  // The profile comes from the chosen file itself: a copy that could not be written must
  // not leave an older file of that name to be read instead.
  auto profile = std::make_unique<ProfileRecord>();
  // Defaults first, so fields the file lacks come from the slot's defaults rather than from what
  // the slot held before.
  SetDefaultProfile(*profile, slot);
  // A parse failure also returns before the working copy is touched.
  if (!LoadProfileFile(*profile, chosenPath)) return false;
  NormaliseProfile(*profile, slot);
  // A failed copy is only traced: the load itself still succeeds.
  if (!WriteFileAtomically(directory + FileTitle(chosenPath) + ".kkp", *contents))
    Trace("ZunoOption profile copy not written\n");
  working.profiles[slot] = *profile;
  for (int layer = 0; layer < kLayerCount; ++layer) {
    // E.g. with layers 1 and 3 kept in the keyboard, every key gets its A flag and only those two
    // layers' keys get B as well.
    const bool inKeyboard = profile->layers[layer].hddKeyboard == 1;
    for (int key = 0; key < kKeyCount; ++key) {
      working.keyChangedA[KeyFlagIndex(slot, layer, key)] = 1;
      if (inKeyboard) working.keyChangedB[KeyFlagIndex(slot, layer, key)] = 1;
    }
  }
  return true;
}

bool SaveSlotProfile(const ConfigModel& working, int slot, const std::string& chosenPath,
                     const std::string& directory) {
  if (slot < 0 || slot >= kProfileCount) return false;
  // A failed write returns before the title is recorded or any copy is made.
  if (!ReplaceProfileFile(working.profiles[slot], chosenPath)) return false;
  const std::string title = FileTitle(chosenPath);
  // Its result is not checked; the save succeeds regardless.
  WriteProfileFileTitle(directory, slot, title);
  // The copy in the config folder; saving to that very file leaves it as written.
  const std::string copy = directory + "config" + kPathSeparator + title + ".kkp";
  // Copies what is actually on disk at the chosen path; if it cannot be read back, no copy is
  // made.
  if (const std::optional<std::string> written = ReadWholeFile(chosenPath)) {
    const std::optional<std::string> existing = ReadWholeFile(copy);
    // Identical contents, including the case where the chosen path is the copy itself, cause no
    // write.
    if (existing != written) WriteFileAtomically(copy, *written);
  }
  return true;
}

GameProfileTexts GameProfileTextsOf(const ProfileRecord& profile) {
  GameProfileTexts texts;
  texts.profileName = FieldText(profile.profileName);
  for (int layer = 0; layer < kLayerCount; ++layer) {
    texts.layerNames[layer] = FieldText(profile.layers[layer].layerName);
    texts.gameFiles[layer] = FieldText(profile.layers[layer].gameFile);
  }
  return texts;
}

void SetGameProfileTexts(ProfileRecord& profile, const GameProfileTexts& texts) {
  SetField(profile.profileName, texts.profileName);
  for (int layer = 0; layer < kLayerCount; ++layer) {
    SetField(profile.layers[layer].layerName, texts.layerNames[layer]);
    SetField(profile.layers[layer].gameFile, texts.gameFiles[layer]);
  }
}

SlotBarView SlotBarOf(const ConfigModel& working) {
  // The layer buttons' enabling and lighting follow from `shown` via SlotBarView's methods.
  SlotBarView view{ShownProfileLayer(working), {}};
  for (int slot = 0; slot < kProfileCount; ++slot)
    view.names[slot] = ProfileName(working.profiles[slot]);
  return view;
}

StorageChoice StorageChoiceOf(const ConfigModel& working) {
  StorageChoice choice{};
  for (int layer = 0; layer < kLayerCount; ++layer)
    choice[layer] = working.profiles[kSlot5].layers[layer].hddKeyboard;
  return choice;
}

int TakeStorageChange(ConfigModel& working, const StorageChoice& opened,
                      const StorageChoice& choice) {
  for (int layer = 0; layer < kLayerCount; ++layer) {
    // Only the first differing layer is taken; any later differences in `choice` are dropped.
    if (choice[layer] == opened[layer]) continue;
    working.profiles[kSlot5].layers[layer].hddKeyboard = choice[layer];
    // Makes slot 5 current with that layer, so the bar shows the layer just changed.
    SelectProfileLayer(working, {kSlot5, layer});
    return layer;
  }
  return -1;
}

}  // namespace zuno::option
