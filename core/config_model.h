// The whole configuration as one fixed-layout block. The service and the configuration
// application exchange it byte for byte through the shared memory block, so every size and
// offset below is an interface between processes and is checked at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zuno {

inline constexpr int kProfileCount = 5;
inline constexpr int kLayerCount = 4;
inline constexpr int kKeyCount = 41;
inline constexpr int kMaxKeyEvents = 500;
inline constexpr int kLcdSlotCount = 6;
inline constexpr int kGlobalSettingCount = 16;
inline constexpr int kKeyFlagCount = kProfileCount * kLayerCount * kKeyCount;  // 820
inline constexpr std::uint8_t kLcdItemNone = 255;

struct KeyEvent {
  std::uint8_t keyCode;  // USB HID usage, or 0xF0..0xF4 for mouse buttons
  std::uint8_t action;   // 1 press, 2 release
  std::uint16_t delayMs; // wait after this event; 0 plays as 1
};

struct KeyRecord {
  std::uint8_t keyIndex;
  std::uint8_t functionCode;
  char setName[20];    // name 1: the macro set
  char macroName[20];  // name 2: the macro
  std::uint16_t eventCount;
  KeyEvent events[kMaxKeyEvents];
};

struct LayerRecord {
  char layerName[250];
  char gameFile[502];
  std::int32_t mediaOption;
  std::int32_t hddKeyboard;  // StorageType: 0 on the PC, 1 in the keyboard (slot 5 only)
  KeyRecord macroKeyInfo[kKeyCount];   // carried out by the service
  KeyRecord sMacroKeyInfo[kKeyCount];  // the keyboard's own copy
};

struct ProfileRecord {
  char profileName[252];
  std::int32_t currentLayer;
  LayerRecord layers[kLayerCount];
};

struct LcdItemPair {
  std::uint8_t slot;
  std::uint8_t item;  // 0 date/time, 1 CPU, 2 RAM, 3 network, 4 profile/layer, 5 mail, 6 Skype, 7 TeamSpeak, 255 none
};

// The sixteen globals, in the order of their [Setting] keys.
enum class Setting : int {
  CurrentProfile, LogoBrightness, LCDBrightness, KeyBrightness,
  KeyLightSaving, KeyLightTimeout, Row1Speed, Row2Speed,
  LeftWinKey, RightWinKey, ContextKey, CapsLockKey,
  TabKey, WindowsKey, OnScreenMenu, SwitchEscFlag,
};

struct GlobalSettings {
  std::int32_t values[kGlobalSettingCount];
  std::int32_t& operator[](Setting s) { return values[static_cast<int>(s)]; }
  std::int32_t operator[](Setting s) const { return values[static_cast<int>(s)]; }
};

struct ConfigModel {
  GlobalSettings settings;
  ProfileRecord profiles[kProfileCount];
  LcdItemPair lcd[kLcdSlotCount];
  std::int32_t keyChangedA[kKeyFlagCount];
  std::int32_t keyChangedB[kKeyFlagCount];
  std::int32_t globalSettingsChanged;
  std::int32_t profileOrLayerChanged;
  std::int32_t escSwitchChanged;
};

// Options of the LCD applets, stored whole as [LCDOption] option.
struct LcdOptions {
  std::uint8_t dateFormat;  // 0..3
  std::uint8_t timeFormat;  // 0 = 24 hours, 1 = 12 hours
  std::uint8_t reserved[2];
  char pop3Server[100];
  std::int32_t pop3Port;
  char pop3User[100];
  char pop3Password[100];
  std::int32_t mailIntervalMinutes;
};

// Marks which saved configuration the keyboard's own memory corresponds to.
struct HidAccessCode {
  std::uint32_t createdUnixSeconds;
  std::uint8_t zero[12];
};

static_assert(sizeof(KeyEvent) == 4);
static_assert(offsetof(KeyEvent, action) == 1 && offsetof(KeyEvent, delayMs) == 2);
static_assert(sizeof(KeyRecord) == 2044);
static_assert(offsetof(KeyRecord, functionCode) == 1);
static_assert(offsetof(KeyRecord, setName) == 2);
static_assert(offsetof(KeyRecord, macroName) == 22);
static_assert(offsetof(KeyRecord, eventCount) == 42);
static_assert(offsetof(KeyRecord, events) == 44);
static_assert(sizeof(LayerRecord) == 168368);
static_assert(offsetof(LayerRecord, gameFile) == 250);
static_assert(offsetof(LayerRecord, mediaOption) == 752);
static_assert(offsetof(LayerRecord, hddKeyboard) == 756);
static_assert(offsetof(LayerRecord, macroKeyInfo) == 760);
static_assert(offsetof(LayerRecord, sMacroKeyInfo) == 84564);
static_assert(sizeof(ProfileRecord) == 673728);
static_assert(offsetof(ProfileRecord, currentLayer) == 252);
static_assert(offsetof(ProfileRecord, layers) == 256);
static_assert(sizeof(LcdItemPair) == 2);
static_assert(sizeof(GlobalSettings) == 64);
static_assert(offsetof(ConfigModel, profiles) == 64);
static_assert(offsetof(ConfigModel, lcd) == 3368704);
static_assert(offsetof(ConfigModel, keyChangedA) == 3368716);
static_assert(offsetof(ConfigModel, keyChangedB) == 3371996);
static_assert(offsetof(ConfigModel, globalSettingsChanged) == 3375276);
static_assert(offsetof(ConfigModel, profileOrLayerChanged) == 3375280);
static_assert(offsetof(ConfigModel, escSwitchChanged) == 3375284);
static_assert(sizeof(ConfigModel) == 3375288);
static_assert(sizeof(LcdOptions) == 312);
static_assert(offsetof(LcdOptions, pop3Server) == 4);
static_assert(offsetof(LcdOptions, pop3Port) == 104);
static_assert(offsetof(LcdOptions, pop3User) == 108);
static_assert(offsetof(LcdOptions, pop3Password) == 208);
static_assert(offsetof(LcdOptions, mailIntervalMinutes) == 308);
static_assert(sizeof(HidAccessCode) == 16);

// The [Setting] key names of the sixteen globals, in block order.
inline constexpr const char* kGlobalSettingKeys[kGlobalSettingCount] = {
    "CurrentProfile", "LogoBrightness", "LCDBrightness", "KeyBrightness",
    "KeyLightSaving", "KeyLightTimeout", "Row1Speed",    "Row2Speed",
    "LeftWinKey",     "RightWinKey",    "ContextKey",    "CapsLockKey",
    "TabKey",         "WindowsKey",     "OnScreenMenu",  "SwitchEscFlag"};

// Which item each LCD slot shows, as a value.
using LcdAssignment = std::array<LcdItemPair, kLcdSlotCount>;
inline LcdAssignment LcdAssignmentOf(const ConfigModel& model) {
  LcdAssignment lcd{};
  for (int i = 0; i < kLcdSlotCount; ++i) lcd[i] = model.lcd[i];
  return lcd;
}

// Index of a key's change flag: (profile x 4 + layer) x 41 + key.
constexpr int KeyFlagIndex(int profile, int layer, int key) {
  return (profile * kLayerCount + layer) * kKeyCount + key;
}

// The function code a key carries until the user assigns another.
std::uint8_t DefaultFunctionCode(int keyIndex);

GlobalSettings DefaultGlobalSettings();
KeyRecord DefaultKeyRecord(int keyIndex);
LcdOptions DefaultLcdOptions();

void ClearConfig(ConfigModel& model);
void SetDefaultConfig(ConfigModel& model);
void SetDefaultProfile(ProfileRecord& profile, int slot);
void SetDefaultLayer(LayerRecord& layer, int layerIndex);

// Values a file may hold out of range brought to ones every program can use: a current
// profile, current layer, media player or storage type out of range takes its default, and
// only profile slot 5 keeps layers in the keyboard (slots 1 to 4 are always on the PC).
void NormaliseGlobals(GlobalSettings& settings);
void NormaliseProfile(ProfileRecord& profile, int slot);

// Copies text into a fixed field, cut so the terminating NUL always fits; the rest of the
// field is zeroed so records compare and checksum the same however they were filled.
void CopyTextField(char* field, std::size_t fieldSize, const char* text, std::size_t length);
template <std::size_t N>
void SetText(char (&field)[N], const char* text, std::size_t length) {
  CopyTextField(field, N, text, length);
}
// The text of a field up to its NUL, or the whole field when it lacks one.
template <std::size_t N>
const char* TextEnd(const char (&field)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (field[i] == '\0') return field + i;
  return field + N;
}
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return std::string_view(field, static_cast<std::size_t>(TextEnd(field) - field));
}

}  // namespace zuno
