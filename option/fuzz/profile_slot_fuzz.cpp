// Loads arbitrary bytes as a profile file into a slot of the working copy, as the main
// window's Load does: after a load every value the programs index with is in range for that
// slot, the texts end within their fields and the slot's keys are flagged; after a refusal
// nothing changed. No other slot is ever touched.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/config_model.h"
#include "core/file_io.h"
#include "option/settings/profile_slots.h"

using namespace zuno;

namespace {

template <std::size_t N>
bool Terminated(const char (&field)[N]) {
  return std::memchr(field, '\0', N) != nullptr;
}

bool SlotInRange(const ProfileRecord& profile, int slot) {
  if (profile.currentLayer < 0 || profile.currentLayer >= kLayerCount || !Terminated(profile.profileName)) return false;
  for (const LayerRecord& layer : profile.layers) {
    if (layer.mediaOption < 0 || layer.mediaOption > 3) return false;
    if (layer.hddKeyboard != 0 && !(slot == kProfileCount - 1 && layer.hddKeyboard == 1)) return false;
    if (!Terminated(layer.layerName) || !Terminated(layer.gameFile)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string directory = [] {
    auto path = std::filesystem::temp_directory_path() / ("zuno-profile-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path.string() + "/";
  }();
  static auto before = [] {
    auto model = std::make_unique<ConfigModel>();
    ClearConfig(*model);
    SetDefaultConfig(*model);
    return model;
  }();
  static auto working = std::make_unique<ConfigModel>();
  *working = *before;

  const int slot = size > 0 ? data[0] % kProfileCount : 0;
  const std::string chosen = directory + "fuzz.kkp";
  if (!WriteFileAtomically(chosen, std::string_view(reinterpret_cast<const char*>(data), size))) std::abort();
  if (!option::LoadSlotProfile(*working, slot, chosen, directory)) {
    if (std::memcmp(working.get(), before.get(), sizeof(ConfigModel)) != 0) std::abort();
    return 0;
  }
  if (!SlotInRange(working->profiles[slot], slot)) std::abort();
  for (int other = 0; other < kProfileCount; ++other)
    if (other != slot &&
        std::memcmp(&working->profiles[other], &before->profiles[other], sizeof(ProfileRecord)) != 0)
      std::abort();
  for (int layer = 0; layer < kLayerCount; ++layer)
    for (int key = 0; key < kKeyCount; ++key)
      if (working->keyChangedA[KeyFlagIndex(slot, layer, key)] != 1) std::abort();
  return 0;
}
