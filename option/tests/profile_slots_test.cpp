#include "option/shell/profile_slots.h"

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
// keeps them.
TEST(ProfileSlots, SaveThenLoadIntoAnotherSlotGivesAnIdenticalProfile) {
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
  EXPECT_EQ(std::memcmp(&model->profiles[3], &model->profiles[1], sizeof(ProfileRecord)), 0);
  EXPECT_EQ(FlagsSetA(*model, 3), kLayerCount * kKeyCount);
  EXPECT_EQ(FlagsSetA(*model, 1), 0);
  EXPECT_TRUE(ReadWholeFile(dir.File("Raid night.kkp")));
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
    EXPECT_EQ(TakeStorageChange(*model, c.choice), c.layer);
    EXPECT_EQ(StorageChoiceOf(*model), c.after);
    if (c.layer >= 0) {
      EXPECT_EQ(model->settings[Setting::CurrentProfile], 4);
      EXPECT_EQ(model->profiles[4].currentLayer, c.layer);
    } else {
      EXPECT_EQ(model->settings[Setting::CurrentProfile], 1);
    }
  }
}

}  // namespace
}  // namespace zuno::option
