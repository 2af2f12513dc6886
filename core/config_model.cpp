/*
 * Builds the default configuration, clears and normalises the block, and fills its fixed text
 * fields. SetDefaultConfig works from the top down, with SetDefaultProfile and SetDefaultLayer
 * naming each part and filling each key from DefaultKeyRecord. ClearConfig instead zeroes the
 * whole block and marks every global as -1. NormaliseGlobals and NormaliseProfile only pull
 * out-of-range values back, and every name goes through CopyTextField, so the bytes past the text
 * are always zero.
 */
#include "core/config_model.h"

#include <cstdio>
#include <cstring>

namespace zuno {

std::uint8_t DefaultFunctionCode(int keyIndex) {
  switch (keyIndex) {
    case 13: return 3;   // calculator
    case 14: return 4;   // my computer
    case 15: return 16;  // play/pause
    case 16: return 17;  // stop
    case 17: return 18;  // mute
    case 31: return 2;   // e-mail
    case 32: return 5;   // web browser
    case 33: return 13;  // open player
    case 34: return 14;  // next track
    case 35: return 15;  // previous track
    case 36: return 23;  // profile 5
    case 37: return 22;  // profile 4
    case 38: return 21;  // profile 3
    case 39: return 20;  // profile 2
    case 40: return 19;  // profile 1
    default: return 0;   // standard key function
  }
}

GlobalSettings DefaultGlobalSettings() {
  return GlobalSettings{{0, 3, 3, 0, 50, 50, 200, 200, 1, 1, 1, 1, 1, 0, 0, 0}};
}

KeyRecord DefaultKeyRecord(int keyIndex) {
  KeyRecord record{};
  record.keyIndex = static_cast<std::uint8_t>(keyIndex);
  record.functionCode = DefaultFunctionCode(keyIndex);
  return record;
}

LcdOptions DefaultLcdOptions() {
  LcdOptions options{};
  options.dateFormat = 2;
  options.timeFormat = 0;
  options.pop3Port = 110;
  options.mailIntervalMinutes = 2;
  return options;
}

void ClearConfig(ConfigModel& model) {
  // Zeroes all 3375288 bytes, change flags included, then sets each global to -1, which
  // KeepInRange treats as out of range.
  std::memset(&model, 0, sizeof model);
  for (std::int32_t& value : model.settings.values) value = -1;
}

void SetDefaultLayer(LayerRecord& layer, int layerIndex) {
  char name[32];
  // Names are one-based: layer 0 becomes "Layer1" and slot 0 becomes "Default1".
  int length = std::snprintf(name, sizeof name, "Layer%d", layerIndex + 1);
  SetText(layer.layerName, name, static_cast<std::size_t>(length));
  std::memset(layer.gameFile, 0, sizeof layer.gameFile);
  layer.mediaOption = 0;
  layer.hddKeyboard = 0;
  for (int key = 0; key < kKeyCount; ++key) {
    layer.macroKeyInfo[key] = DefaultKeyRecord(key);
    layer.sMacroKeyInfo[key] = DefaultKeyRecord(key);
  }
}

void SetDefaultProfile(ProfileRecord& profile, int slot) {
  char name[32];
  int length = std::snprintf(name, sizeof name, "Default%d", slot + 1);
  SetText(profile.profileName, name, static_cast<std::size_t>(length));
  profile.currentLayer = 0;
  for (int layer = 0; layer < kLayerCount; ++layer) SetDefaultLayer(profile.layers[layer], layer);
}

namespace {

constexpr int kMediaPlayerCount = 4;  // Windows Media Player, iTunes, VLC, Winamp
constexpr int kKeyboardSlot = kProfileCount - 1;

void KeepInRange(std::int32_t& value, std::int32_t count, std::int32_t fallback) {
  // For example, a current layer of 4 with count 4 falls back to 0, and negatives fall back too.
  if (value < 0 || value >= count) value = fallback;
}

}  // namespace

void NormaliseGlobals(GlobalSettings& settings) {
  KeepInRange(settings[Setting::CurrentProfile], kProfileCount, DefaultGlobalSettings()[Setting::CurrentProfile]);
}

void NormaliseProfile(ProfileRecord& profile, int slot) {
  KeepInRange(profile.currentLayer, kLayerCount, 0);
  for (LayerRecord& layer : profile.layers) {
    KeepInRange(layer.mediaOption, kMediaPlayerCount, 0);
    // Only slot index 4 may hold 1; in slot 2 a stored 1 becomes 0.
    KeepInRange(layer.hddKeyboard, slot == kKeyboardSlot ? 2 : 1, 0);
  }
}

void SetDefaultConfig(ConfigModel& model) {
  model.settings = DefaultGlobalSettings();
  for (int i = 0; i < kLcdSlotCount; ++i)
    model.lcd[i] = LcdItemPair{static_cast<std::uint8_t>(i), kLcdItemNone};
  for (int slot = 0; slot < kProfileCount; ++slot) SetDefaultProfile(model.profiles[slot], slot);
}

void CopyTextField(char* field, std::size_t fieldSize, const char* text, std::size_t length) {
  if (fieldSize == 0) return;
  // For example, a 6-character name in an 8-byte field copies 6 bytes and zeroes 2, while 300
  // characters into 250 bytes copy 249 and zero the last byte.
  std::size_t n = length < fieldSize - 1 ? length : fieldSize - 1;
  if (n > 0) std::memcpy(field, text, n);
  std::memset(field + n, 0, fieldSize - n);
}

}  // namespace zuno
