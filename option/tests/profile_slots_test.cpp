#include "option/settings/profile_slots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/config_store.h"
#include "core/file_io.h"
#include "core/ini_file.h"
#include "core/key_codes.h"
#include "core/program_directory.h"
#include "core/tests/temp_dir.h"
#include "option/settings/configuration.h"

namespace zuno::option {
namespace {

using zuno::testing::TempDir;

std::unique_ptr<ConfigModel> DefaultModel() {
  auto model = std::make_unique<ConfigModel>();
  ClearConfig(*model);
  SetDefaultConfig(*model);
  return model;
}

int FlagsSetA(const ConfigModel& model, int slot) {
  int count = 0;
  for (int layer = 0; layer < kLayerCount; ++layer)
    for (int key = 0; key < kKeyCount; ++key) count += model.keyChangedA[KeyFlagIndex(slot, layer, key)];
  return count;
}

int FlagsSetB(const ConfigModel& model, int slot, int layer) {
  int count = 0;
  for (int key = 0; key < kKeyCount; ++key) count += model.keyChangedB[KeyFlagIndex(slot, layer, key)];
  return count;
}

TEST(ProfileSlots, FileTitles) {
  struct Case {
    const char* path;
    const char* title;
  };
  for (const Case& c : {Case{"C:\\Games\\Raid night.kkp", "Raid night"}, Case{"/home/u/a.b.kkp", "a.b"},
                        Case{"Raid", "Raid"}, Case{"C:\\x\\.kkp", ".kkp"}, Case{"dir\\", ""}})
    EXPECT_EQ(FileTitle(c.path), c.title) << c.path;
}

// Save then Load of the same file into another slot gives that slot the same profile, with
// every one of its 164 keys flagged for the next apply; the copies land where the program
// keeps them. Only slot 5 keeps layers in the keyboard: in slot 4 the layer slot 2 kept in
// the keyboard (from a file saved from slot 5) is on the PC, in slot 5 it stays in the
// keyboard and its keys are flagged for the keyboard too, so the service uploads them.
TEST(ProfileSlots, SaveThenLoadIntoAnotherSlotGivesTheSameProfileForThatSlot) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("config"));
  auto model = DefaultModel();
  ProfileRecord& source = model->profiles[1];
  SetText(source.profileName, "Raid night", 10);
  SetText(source.layers[2].gameFile, "C:\\Games\\raid.exe", 18);
  source.layers[3].hddKeyboard = 1;
  source.layers[0].macroKeyInfo[40].functionCode = kFunctionMacro;
  source.layers[0].macroKeyInfo[40].eventCount = 2;
  source.layers[0].macroKeyInfo[40].events[1] = {0x1E, 2, 30};
  source.currentLayer = 2;

  const std::string chosen = dir.File("Raid night.kkp");
  ASSERT_TRUE(SaveSlotProfile(*model, 1, chosen, dir.Directory()));
  EXPECT_EQ(IniFile(ConfigIniPath(dir.Directory())).ReadString("FileName", "Profile2", ""), "Raid night");
  EXPECT_EQ(ReadWholeFile(dir.Directory() + "config" + kPathSeparator + "Raid night.kkp"), ReadWholeFile(chosen));

  ASSERT_TRUE(LoadSlotProfile(*model, 3, chosen, dir.Directory()));
  auto expected = std::make_unique<ProfileRecord>(model->profiles[1]);
  expected->layers[3].hddKeyboard = 0;
  EXPECT_EQ(std::memcmp(&model->profiles[3], expected.get(), sizeof(ProfileRecord)), 0);
  EXPECT_EQ(FlagsSetA(*model, 3), kLayerCount * kKeyCount);
  EXPECT_EQ(FlagsSetA(*model, 1), 0);
  for (int layer = 0; layer < kLayerCount; ++layer) EXPECT_EQ(FlagsSetB(*model, 3, layer), 0) << layer;
  EXPECT_TRUE(ReadWholeFile(dir.File("Raid night.kkp")));

  ASSERT_TRUE(LoadSlotProfile(*model, 4, chosen, dir.Directory()));
  EXPECT_EQ(std::memcmp(&model->profiles[4], &model->profiles[1], sizeof(ProfileRecord)), 0);
  EXPECT_EQ(FlagsSetA(*model, 4), kLayerCount * kKeyCount);
  EXPECT_EQ(FlagsSetB(*model, 4, 3), kKeyCount);
  for (int layer = 0; layer < 3; ++layer) EXPECT_EQ(FlagsSetB(*model, 4, layer), 0) << layer;
}

// A file that holds only part of a profile, or values out of range, gives the slot's
// defaults for what is missing or damaged, never what the slot held before: an old program
// path would still switch profiles by foreground program.
TEST(ProfileSlots, APartialOrDamagedFileLoadsOverTheSlotsDefaults) {
  TempDir dir;
  auto model = DefaultModel();
  ProfileRecord& before = model->profiles[2];
  SetText(before.profileName, "Old", 3);
  SetText(before.layers[1].layerName, "Old layer", 9);
  SetText(before.layers[1].gameFile, "C:\\old.exe", 10);
  before.layers[0].mediaOption = 2;
  const std::string chosen = dir.File("foreign.kkp");
  ASSERT_TRUE(WriteFileAtomically(chosen, "[Setting]\r\nCurrentLayer=7\r\n[Layer0]\r\nLayerName=Mine\r\n"
                                          "MediaOption=9\r\nHDDKeyboard=1\r\n[Layer2]\r\nMediaOption=3\r\n"
                                          "HDDKeyboard=-4\r\n"));
  ASSERT_TRUE(LoadSlotProfile(*model, 2, chosen, dir.Directory()));
  auto expected = std::make_unique<ProfileRecord>();
  SetDefaultProfile(*expected, 2);
  SetText(expected->layers[0].layerName, "Mine", 4);
  expected->layers[2].mediaOption = 3;
  EXPECT_EQ(std::memcmp(&model->profiles[2], expected.get(), sizeof(ProfileRecord)), 0)
      << ProfileName(model->profiles[2]) << " layer " << model->profiles[2].currentLayer;

  // In slot 5 a storage value of 1 is kept, one out of range is not.
  ASSERT_TRUE(LoadSlotProfile(*model, 4, chosen, dir.Directory()));
  EXPECT_EQ(model->profiles[4].layers[0].hddKeyboard, 1);
  EXPECT_EQ(model->profiles[4].layers[2].hddKeyboard, 0);
  EXPECT_EQ(model->profiles[4].currentLayer, 0);
}

TEST(ProfileSlots, SaveReplacesAnExistingFileWhole) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("config"));
  const std::string chosen = dir.File("old.kkp");
  ASSERT_TRUE(WriteFileAtomically(chosen, "[Leftover]\r\nKey=1\r\n"));
  auto model = DefaultModel();
  ASSERT_TRUE(SaveSlotProfile(*model, 0, chosen, dir.Directory()));
  EXPECT_EQ(IniFile(chosen).ReadInt("Leftover", "Key", -1), -1);
  EXPECT_EQ(IniFile(chosen).ReadString("Setting", "ProFileName", ""), "Default1");
}

// Saving into the config folder's copy itself leaves the file as written.
TEST(ProfileSlots, SaveIntoTheConfigCopyKeepsTheFile) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("config"));
  const std::string chosen = dir.Directory() + "config" + kPathSeparator + "Mine.kkp";
  auto model = DefaultModel();
  ASSERT_TRUE(SaveSlotProfile(*model, 2, chosen, dir.Directory()));
  auto loaded = DefaultModel();
  ASSERT_TRUE(LoadProfileFile(loaded->profiles[0], chosen));
  EXPECT_STREQ(loaded->profiles[0].profileName, "Default3");
}

TEST(ProfileSlots, AFileThatCannotBeReadLoadsNothing) {
  TempDir dir;
  auto model = DefaultModel();
  auto before = DefaultModel();
  EXPECT_FALSE(LoadSlotProfile(*model, 2, dir.File("missing.kkp"), dir.Directory()));
  EXPECT_EQ(std::memcmp(model.get(), before.get(), sizeof(ConfigModel)), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing.kkp")));
}

// The dialog's texts go into the profile whatever they are; a name longer than the dialog
// lets anyone type (from a file) survives a round trip whole; a program path is cut at its
// field.
TEST(ProfileSlots, GameProfileTextsRoundTripAndStayInTheirFields) {
  auto model = DefaultModel();
  ProfileRecord& profile = model->profiles[0];
  const std::string longName(60, 'n');
  SetText(profile.profileName, longName.data(), longName.size());
  GameProfileTexts texts = GameProfileTextsOf(profile);
  EXPECT_EQ(texts.profileName, longName);
  SetGameProfileTexts(profile, texts);
  EXPECT_EQ(GameProfileTextsOf(profile).profileName, longName);

  GameProfileTexts created;  // Create, everything left empty
  created.gameFiles[1] = std::string(900, 'p');
  const KeyRecord keyBefore = profile.layers[0].macroKeyInfo[5];
  SetGameProfileTexts(profile, created);
  const GameProfileTexts stored = GameProfileTextsOf(profile);
  EXPECT_EQ(stored.profileName, "");
  EXPECT_EQ(stored.layerNames[0], "");
  EXPECT_EQ(stored.gameFiles[1].size(), sizeof profile.layers[1].gameFile - 1);
  EXPECT_EQ(std::memcmp(&profile.layers[0].macroKeyInfo[5], &keyBefore, sizeof keyBefore), 0);
}

TEST(ProfileSlots, OnlyTheFirstChangedStorageTypeIsTaken) {
  struct Case {
    StorageChoice before, choice;
    int layer;
    StorageChoice after;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}, -1, {0, 0, 0, 0}},
      {{0, 0, 0, 0}, {0, 1, 0, 0}, 1, {0, 1, 0, 0}},
      {{1, 0, 0, 1}, {1, 0, 0, 0}, 3, {1, 0, 0, 0}},
      {{0, 0, 0, 0}, {0, 1, 1, 0}, 1, {0, 1, 0, 0}},  // one change per opening
  };
  for (const Case& c : cases) {
    auto model = DefaultModel();
    model->settings[Setting::CurrentProfile] = 1;
    for (int l = 0; l < kLayerCount; ++l) model->profiles[4].layers[l].hddKeyboard = c.before[l];
    EXPECT_EQ(TakeStorageChange(*model, c.before, c.choice), c.layer);
    EXPECT_EQ(StorageChoiceOf(*model), c.after);
    if (c.layer >= 0) {
      EXPECT_EQ(model->settings[Setting::CurrentProfile], 4);
      EXPECT_EQ(model->profiles[4].currentLayer, c.layer);
    } else {
      EXPECT_EQ(model->settings[Setting::CurrentProfile], 1);
    }
  }
}

// A reload while the dialog was open may have changed the working copy: only the change the
// user made in the dialog is taken, and nothing of what the reload brought is undone.
TEST(ProfileSlots, AStorageChangeIsTheDialogsOwnAfterAReload) {
  auto model = DefaultModel();
  model->profiles[4].layers[0].hddKeyboard = 1;  // the keyboard's own change, reloaded
  EXPECT_EQ(TakeStorageChange(*model, {0, 0, 0, 0}, {0, 0, 1, 0}), 2);
  EXPECT_EQ(StorageChoiceOf(*model), (StorageChoice{1, 0, 1, 0}));
}

// The bar lights the slot and layer the views show, enables only that slot's layer buttons,
// and names every slot: a name that fills its field whole is read to the field's end.
TEST(ProfileSlots, TheBarShowsTheShownSlotAndLayerAndEverySlotsName) {
  struct Case {
    int current, layer;
    ProfileLayer shown;
  };
  const Case cases[] = {
      {3, 2, {3, 2}}, {0, 0, {0, 0}}, {4, 3, {4, 3}}, {7, 1, {0, 1}}, {2, 9, {2, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.current << "/" << c.layer);
    auto model = DefaultModel();
    SetText(model->profiles[1].profileName, "Racing", 6);
    std::memset(model->profiles[4].profileName, 'x', sizeof model->profiles[4].profileName);
    model->settings[Setting::CurrentProfile] = c.current;
    for (ProfileRecord& profile : model->profiles) profile.currentLayer = 1;
    if (c.current < kProfileCount) model->profiles[c.current].currentLayer = c.layer;
    const SlotBarView bar = SlotBarOf(*model);
    EXPECT_EQ(bar.shown, c.shown);
    EXPECT_EQ(bar.LitLayerButton(), c.shown.profile * kLayerCount + c.shown.layer);
    for (int button = 0; button < kProfileCount * kLayerCount; ++button)
      EXPECT_EQ(bar.LayerEnabled(button), button / kLayerCount == c.shown.profile) << button;
    EXPECT_EQ(bar.names[1], "Racing");
    EXPECT_EQ(bar.names[4], std::string(sizeof model->profiles[4].profileName, 'x'));
  }
}

}  // namespace
}  // namespace zuno::option
