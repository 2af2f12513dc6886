// The current profile and its current layer. Both indexes come from files and from another
// process's copy of the block, so they are checked before they index anything.
#pragma once

#include <optional>

#include "core/config_model.h"

namespace zuno {

struct ProfileLayer {
  int profile;
  int layer;
  friend bool operator==(const ProfileLayer&, const ProfileLayer&) = default;
};

inline bool ValidProfileLayer(int profile, int layer) {
  return profile >= 0 && profile < kProfileCount && layer >= 0 && layer < kLayerCount;
}

// Nothing when either index is out of range.
inline std::optional<ProfileLayer> CurrentProfileLayer(const ConfigModel& model) {
  int profile = model.settings[Setting::CurrentProfile];
  if (profile < 0 || profile >= kProfileCount) return std::nullopt;
  int layer = model.profiles[profile].currentLayer;
  if (!ValidProfileLayer(profile, layer)) return std::nullopt;
  return ProfileLayer{profile, layer};
}

inline const LayerRecord* CurrentLayerRecord(const ConfigModel& model) {
  auto current = CurrentProfileLayer(model);
  return current ? &model.profiles[current->profile].layers[current->layer] : nullptr;
}
inline LayerRecord* CurrentLayerRecord(ConfigModel& model) {
  auto current = CurrentProfileLayer(model);
  return current ? &model.profiles[current->profile].layers[current->layer] : nullptr;
}

// The profile and layer a view shows and edits: the current ones, or the first where an
// index is out of range (a view always shows one).
inline ProfileLayer ShownProfileLayer(const ConfigModel& model) {
  int profile = model.settings[Setting::CurrentProfile];
  if (profile < 0 || profile >= kProfileCount) profile = 0;
  int layer = model.profiles[profile].currentLayer;
  if (layer < 0 || layer >= kLayerCount) layer = 0;
  return {profile, layer};
}

// The choices of the profile slot and layer bars, of the keyboard's profile keys and of a
// storage type change; each returns false, changing nothing, for an index out of range. A
// layer alone is chosen in the profile the views show, so that it lights where it was clicked.
inline bool SelectProfileLayer(ConfigModel& model, ProfileLayer choice) {
  if (!ValidProfileLayer(choice.profile, choice.layer)) return false;
  model.settings[Setting::CurrentProfile] = choice.profile;
  model.profiles[choice.profile].currentLayer = choice.layer;
  return true;
}
inline bool SelectProfile(ConfigModel& model, int profile) {
  if (profile < 0 || profile >= kProfileCount) return false;
  model.settings[Setting::CurrentProfile] = profile;
  return true;
}
inline bool SelectLayer(ConfigModel& model, int layer) {
  if (layer < 0 || layer >= kLayerCount) return false;
  model.profiles[ShownProfileLayer(model).profile].currentLayer = layer;
  return true;
}

}  // namespace zuno
