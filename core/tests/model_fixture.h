// A fully populated configuration: every key record of both arrays carries 500 events and
// both names, every text field is used. Shared by the store tests and the benchmark.
#pragma once

#include <cstdio>
#include <cstring>

#include "core/config_model.h"

namespace zuno::testing {

inline void FillModel(ConfigModel& model, int seed) {
  ClearConfig(model);
  SetDefaultConfig(model);
  for (int i = 0; i < kGlobalSettingCount; ++i) model.settings.values[i] = seed * 100 + i;
  // The current profile indexes the profiles: a load normalises one out of range.
  model.settings[Setting::CurrentProfile] = seed % kProfileCount;
  for (int i = 0; i < kLcdSlotCount; ++i)
    model.lcd[i] = LcdItemPair{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>((seed + i) % 7)};
  char text[64];
  for (int p = 0; p < kProfileCount; ++p) {
    ProfileRecord& profile = model.profiles[p];
    int n = std::snprintf(text, sizeof text, "Profile %d of seed %d", p, seed);
    SetText(profile.profileName, text, static_cast<std::size_t>(n));
    profile.currentLayer = (p + seed) % kLayerCount;
    for (int l = 0; l < kLayerCount; ++l) {
      LayerRecord& layer = profile.layers[l];
      n = std::snprintf(text, sizeof text, "Layer %d.%d", p, l);
      SetText(layer.layerName, text, static_cast<std::size_t>(n));
      n = std::snprintf(text, sizeof text, "C:\\Games\\game%d%d.exe", p, l);
      SetText(layer.gameFile, text, static_cast<std::size_t>(n));
      layer.mediaOption = l;
      layer.hddKeyboard = p == 4 ? l % 2 : 0;
      for (int k = 0; k < kKeyCount; ++k) {
        for (KeyRecord* record : {&layer.macroKeyInfo[k], &layer.sMacroKeyInfo[k]}) {
          record->keyIndex = static_cast<std::uint8_t>(k);
          record->functionCode = 32;
          n = std::snprintf(text, sizeof text, "Set %d-%d", seed, k);
          SetText(record->setName, text, static_cast<std::size_t>(n));
          n = std::snprintf(text, sizeof text, "Macro %d.%d.%d", p, l, k);
          SetText(record->macroName, text, static_cast<std::size_t>(n));
          record->eventCount = kMaxKeyEvents;
          for (int e = 0; e < kMaxKeyEvents; ++e)
            record->events[e] = KeyEvent{static_cast<std::uint8_t>(4 + (e + k + seed) % 40),
                                         static_cast<std::uint8_t>(1 + e % 2),
                                         static_cast<std::uint16_t>(e * 3 + seed)};
        }
      }
    }
  }
}

// The parts of the block that live in files (the change flags do not).
inline bool StoredPartsEqual(const ConfigModel& a, const ConfigModel& b) {
  return std::memcmp(&a.settings, &b.settings, sizeof a.settings) == 0 &&
         std::memcmp(a.profiles, b.profiles, sizeof a.profiles) == 0 &&
         std::memcmp(a.lcd, b.lcd, sizeof a.lcd) == 0;
}

}  // namespace zuno::testing
