/*
 * Checks the configuration model's in-memory rules without touching files. SetDefaultConfig, run
 * after ClearConfig, gives the table's global settings, numbered LCD slots and named profile
 * slots, and leaves change flags alone. SetDefaultProfile writes every key record of both arrays
 * with only its index and default function. ClearConfig puts -1 in every global setting and zero
 * in every later byte. SetText keeps at most one byte less than its field and zeroes the rest.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/config_model.h"

namespace zuno {
namespace {

TEST(ConfigModel, DefaultsFollowTheSettingsTable) {
  auto model = std::make_unique<ConfigModel>();
  ClearConfig(*model);
  // Set before SetDefaultConfig so that the checks further down can tell whether defaulting
  // touches them.
  model->keyChangedB[KeyFlagIndex(4, 3, 40)] = 1;
  model->escSwitchChanged = 1;
  SetDefaultConfig(*model);

  // Expected defaults in the order of kGlobalSettingKeys; a failing index is reported by its key
  // name through the streamed message.
  const int expected[kGlobalSettingCount] = {0, 3, 3, 0, 50, 50, 200, 200, 1, 1, 1, 1, 1, 0, 0, 0};
  for (int i = 0; i < kGlobalSettingCount; ++i)
    EXPECT_EQ(model->settings.values[i], expected[i]) << kGlobalSettingKeys[i];
  // Reading through the Setting enum checks that the named index reaches the same storage as the
  // array.
  EXPECT_EQ(model->settings[Setting::SwitchEscFlag], 0);
  EXPECT_EQ(model->settings[Setting::Row2Speed], 200);
  // Each LCD slot is numbered by its position, so a default slot i holds i and no item.
  for (int i = 0; i < kLcdSlotCount; ++i) {
    EXPECT_EQ(model->lcd[i].slot, i);
    EXPECT_EQ(model->lcd[i].item, 255);
  }
  // Change flags belong to the apply handshake, not to the defaults.
  EXPECT_EQ(model->keyChangedB[KeyFlagIndex(4, 3, 40)], 1);
  EXPECT_EQ(model->escSwitchChanged, 1);

  // profiles[2] is the third slot, so its default name counts from one as Default3; layer names
  // run Layer1 to Layer4 for layers 0 to 3 in the same way.
  const ProfileRecord& slot3 = model->profiles[2];
  EXPECT_STREQ(slot3.profileName, "Default3");
  EXPECT_EQ(slot3.currentLayer, 0);
  EXPECT_STREQ(slot3.layers[0].layerName, "Layer1");
  EXPECT_STREQ(slot3.layers[3].layerName, "Layer4");
  EXPECT_STREQ(slot3.layers[3].gameFile, "");
  EXPECT_EQ(slot3.layers[3].mediaOption, 0);
  EXPECT_EQ(slot3.layers[3].hddKeyboard, 0);
}

TEST(ConfigModel, DefaultKeyRecordsCarryTheKeysDefaultFunctions) {
  // Keys whose default function code is not 0, as (key, code) pairs; every other key expects code
  // 0.
  const std::pair<int, int> nonStandard[] = {{13, 3},  {14, 4},  {15, 16}, {16, 17}, {17, 18},
                                             {31, 2},  {32, 5},  {33, 13}, {34, 14}, {35, 15},
                                             {36, 23}, {37, 22}, {38, 21}, {39, 20}, {40, 19}};
  auto profile = std::make_unique<ProfileRecord>();
  // Filled with 0x5A first so that any byte SetDefaultProfile leaves unwritten shows up in the
  // memcmp below.
  std::memset(profile.get(), 0x5A, sizeof *profile);
  // Slot index 4 gives the name Default5, one more than the index.
  SetDefaultProfile(*profile, 4);
  EXPECT_STREQ(profile->profileName, "Default5");
  for (int key = 0; key < kKeyCount; ++key) {
    int code = 0;
    for (auto [k, c] : nonStandard)
      if (k == key) code = c;
    for (const KeyRecord* record : {&profile->layers[1].macroKeyInfo[key],
                                    &profile->layers[1].sMacroKeyInfo[key]}) {
      EXPECT_EQ(record->keyIndex, key);
      EXPECT_EQ(record->functionCode, code) << "key " << key;
      // Only index and code are set here, so the memcmp demands that each other field of the
      // record be zero.
      KeyRecord expected{};
      expected.keyIndex = static_cast<std::uint8_t>(key);
      expected.functionCode = static_cast<std::uint8_t>(code);
      EXPECT_EQ(std::memcmp(record, &expected, sizeof expected), 0) << "key " << key;
    }
  }
  // The whole name fields are cleared, not only their first bytes.
  EXPECT_EQ(profile->profileName[251], 0);
  // Like profileName[251], these probes lie well past the short default names, where the 0x5A fill
  // would remain if only the start were cleared.
  EXPECT_EQ(profile->layers[2].layerName[249], 0);
  EXPECT_EQ(profile->layers[2].gameFile[501], 0);
}

TEST(ConfigModel, ClearConfigSetsGlobalsToMinusOneAndTheRestToZero) {
  auto model = std::make_unique<ConfigModel>();
  // Filled with 0x77 so that every byte ClearConfig does not write stays visible.
  std::memset(model.get(), 0x77, sizeof *model);
  ClearConfig(*model);
  for (int value : model->settings.values) EXPECT_EQ(value, -1);
  const auto* bytes = reinterpret_cast<const unsigned char*>(model.get());
  std::size_t nonZero = 0;
  // The scan starts at sizeof(GlobalSettings), which takes the settings to lie first in
  // ConfigModel; every byte after them must be zero.
  for (std::size_t i = sizeof(GlobalSettings); i < sizeof(ConfigModel); ++i) nonZero += bytes[i] != 0;
  EXPECT_EQ(nonZero, 0u);
}

TEST(ConfigModel, LcdOptionsAndAccessCodeDefaults) {
  LcdOptions options = DefaultLcdOptions();
  EXPECT_EQ(options.dateFormat, 2);
  EXPECT_EQ(options.timeFormat, 0);
  // 110 is the standard POP3 port; the three account texts start empty.
  EXPECT_EQ(options.pop3Port, 110);
  EXPECT_EQ(options.mailIntervalMinutes, 2);
  EXPECT_STREQ(options.pop3Server, "");
  EXPECT_STREQ(options.pop3User, "");
  EXPECT_STREQ(options.pop3Password, "");
}

TEST(ConfigModel, TextFieldsAreCutToTheirWidth) {
  struct Case {
    std::size_t length;
    std::size_t kept;
  };
  // Each case writes length 'a's into a 252-byte field pre-filled with 'z'; at most 251 are kept
  // so the terminator still fits, so 252 and 5000 both give 251, and 0 gives an empty text.
  for (Case c : {Case{0, 0}, Case{251, 251}, Case{252, 251}, Case{5000, 251}}) {
    char field[252];
    std::memset(field, 'z', sizeof field);
    std::string text(c.length, 'a');
    SetText(field, text.data(), text.size());
    EXPECT_EQ(std::strlen(field), c.kept);
    // TextEnd must point at the terminator, the same offset strlen finds.
    EXPECT_EQ(TextEnd(field) - field, static_cast<std::ptrdiff_t>(c.kept));
    // Every byte from the terminator to the field's end must be zero, so no 'z' of the fill
    // survives.
    for (std::size_t i = c.kept; i < sizeof field; ++i) ASSERT_EQ(field[i], 0);
  }
}

}  // namespace
}  // namespace zuno
