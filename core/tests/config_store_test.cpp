/*
 * Runs the INI persistence of the configuration model against real files in a temporary directory.
 * SaveConfig writes config.ini and one profile file per slot; LoadConfig reads them back into a
 * cleared model and falls back to defaults key by key, record by record or slot by slot when
 * something is missing, out of range or damaged. FillModel and StoredPartsEqual from the fixture
 * supply a seeded model and compare only the parts that are stored. Further tests cover the
 * single-value readers and writers, the apply-time save the applets read from the parent
 * directory, and a file that cannot be read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/config_store.h"
#include "core/ini_file.h"
#include "core/program_directory.h"
#include "core/struct_value.h"
#include "core/tests/model_fixture.h"
#include "core/tests/temp_dir.h"

namespace zuno {
namespace {

using testing::FillModel;
using testing::ReadTextFile;
using testing::StoredPartsEqual;
using testing::TempDir;
using testing::WriteTextFile;

// Loads into a model cleared first and fails the calling test when LoadConfig reports failure; an
// empty directory still loads, as the fresh-installation test shows.
std::unique_ptr<ConfigModel> Loaded(const std::string& directory) {
  auto model = std::make_unique<ConfigModel>();
  ClearConfig(*model);
  EXPECT_TRUE(LoadConfig(*model, directory));
  return model;
}

// The contents depend on seed, so each test saves different data.
std::unique_ptr<ConfigModel> Filled(int seed) {
  auto model = std::make_unique<ConfigModel>();
  FillModel(*model, seed);
  return model;
}

// Compares whole records byte by byte, not field by field.
bool SameRecord(const KeyRecord& a, const KeyRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Replaces one whole line of a file that starts with `prefix`.
void EditLine(const std::string& path, const std::string& prefix, const std::string& replacement) {
  std::string text = ReadTextFile(path);
  // find takes the first match anywhere in the text, so a prefix also matches inside a longer key
  // that ends with it; which key is hit depends on their order in the file.
  std::size_t at = text.find(prefix);
  ASSERT_NE(at, std::string::npos) << prefix;
  // The cut stops before the CRLF, so an empty replacement leaves a blank line and the next line
  // stays whole; with no CRLF after the match, npos makes the replacement run to the end of the
  // text.
  std::size_t end = text.find("\r\n", at);
  text.replace(at, end - at, replacement);
  WriteTextFile(path, text);
}

TEST(ConfigStore, SaveThenLoadGivesBackEveryStoredByte) {
  TempDir dir;
  auto saved = Filled(1);
  ASSERT_TRUE(SaveConfig(*saved, dir.Directory()));
  // Save then load must give back every stored byte of the seeded model.
  EXPECT_TRUE(StoredPartsEqual(*Loaded(dir.Directory()), *saved));
}

TEST(ConfigStore, AFreshInstallationLoadsTheDefaults) {
  TempDir dir;
  // With no files at all, loading must equal ClearConfig followed by SetDefaultConfig.
  auto model = Loaded(dir.Directory());
  auto defaults = std::make_unique<ConfigModel>();
  ClearConfig(*defaults);
  SetDefaultConfig(*defaults);
  EXPECT_TRUE(StoredPartsEqual(*model, *defaults));
}

TEST(ConfigStore, MissingSettingKeysLoadTheirDefaults) {
  TempDir dir;
  // Only two keys exist in the file; every other setting must load its default, and with no LCD
  // entries every slot's item loads as kLcdItemNone.
  WriteTextFile(dir.File("config.ini"), "[Setting]\r\nCurrentProfile=3\r\nRow1Speed=120\r\n");
  auto model = Loaded(dir.Directory());
  GlobalSettings expected = DefaultGlobalSettings();
  expected[Setting::CurrentProfile] = 3;
  expected[Setting::Row1Speed] = 120;
  for (int i = 0; i < kGlobalSettingCount; ++i)
    EXPECT_EQ(model->settings.values[i], expected.values[i]) << kGlobalSettingKeys[i];
  for (int i = 0; i < kLcdSlotCount; ++i) EXPECT_EQ(model->lcd[i].item, kLcdItemNone);
}

TEST(ConfigStore, ASlotWithoutItsProfileFileGetsTheSlotDefaults) {
  TempDir dir;
  auto saved = Filled(2);
  ASSERT_TRUE(SaveConfig(*saved, dir.Directory()));
  // Deleting slot 2's file must reset only that slot to SetDefaultProfile(2); the other slots keep
  // what was saved.
  std::remove(ProfileFilePath(dir.Directory(), 2).c_str());
  auto model = Loaded(dir.Directory());

  auto expectedSlot = std::make_unique<ProfileRecord>();
  SetDefaultProfile(*expectedSlot, 2);
  EXPECT_EQ(std::memcmp(&model->profiles[2], expectedSlot.get(), sizeof(ProfileRecord)), 0);
  EXPECT_STREQ(model->profiles[2].profileName, "Default3");
  EXPECT_STREQ(model->profiles[2].layers[3].layerName, "Layer4");
  // Key 40 defaults to function 19, which shows the layer holds default key records and not zeros.
  EXPECT_EQ(model->profiles[2].layers[0].macroKeyInfo[40].functionCode, 19);
  for (int slot : {0, 1, 3, 4})
    EXPECT_EQ(std::memcmp(&model->profiles[slot], &saved->profiles[slot], sizeof(ProfileRecord)), 0)
        << "slot " << slot;
  // Loading does not create the file; the next save does.
  EXPECT_FALSE(ReadWholeFile(ProfileFilePath(dir.Directory(), 2)));
}

// Values out of range in the files would make the service run no key (a current slot or
// layer that indexes nothing) or keep slots 1 to 4 in the keyboard: they load as defaults.
TEST(ConfigStore, ValuesOutOfRangeLoadNormalised) {
  struct Case {
    const char* file;  // "config.ini" or the profile file of the slot
    int slot;
    const char* section;
    const char* key;
    int value;
    std::function<int(const ConfigModel&)> loaded;
    int expected;
  };
  // The cases mark the accepted ranges: CurrentProfile 9 and -1 load as 0 while 4 stays;
  // CurrentLayer 4 loads as 0 while 3 stays; MediaOption 4 loads as 0 while 3 stays; HDDKeyboard 1
  // is kept in slot 4 but loads as 0 in slot 0, and 2 loads as 0 in slot 4.
  const Case cases[] = {
      {"config.ini", 0, "Setting", "CurrentProfile", 9, [](const ConfigModel& m) { return m.settings[Setting::CurrentProfile]; }, 0},
      {"config.ini", 0, "Setting", "CurrentProfile", -1, [](const ConfigModel& m) { return m.settings[Setting::CurrentProfile]; }, 0},
      {"config.ini", 0, "Setting", "CurrentProfile", 4, [](const ConfigModel& m) { return m.settings[Setting::CurrentProfile]; }, 4},
      {"profile", 1, "Setting", "CurrentLayer", 4, [](const ConfigModel& m) { return m.profiles[1].currentLayer; }, 0},
      {"profile", 1, "Setting", "CurrentLayer", 3, [](const ConfigModel& m) { return m.profiles[1].currentLayer; }, 3},
      {"profile", 2, "Layer1", "MediaOption", 4, [](const ConfigModel& m) { return m.profiles[2].layers[1].mediaOption; }, 0},
      {"profile", 2, "Layer1", "MediaOption", 3, [](const ConfigModel& m) { return m.profiles[2].layers[1].mediaOption; }, 3},
      {"profile", 0, "Layer2", "HDDKeyboard", 1, [](const ConfigModel& m) { return m.profiles[0].layers[2].hddKeyboard; }, 0},
      {"profile", 4, "Layer2", "HDDKeyboard", 1, [](const ConfigModel& m) { return m.profiles[4].layers[2].hddKeyboard; }, 1},
      {"profile", 4, "Layer2", "HDDKeyboard", 2, [](const ConfigModel& m) { return m.profiles[4].layers[2].hddKeyboard; }, 0},
  };
  for (const Case& c : cases) {
    // A new directory per case, so one case's edit never reaches the next.
    TempDir dir;
    auto defaults = std::make_unique<ConfigModel>();
    ClearConfig(*defaults);
    SetDefaultConfig(*defaults);
    ASSERT_TRUE(SaveConfig(*defaults, dir.Directory()));
    const std::string path = std::string(c.file) == "config.ini" ? ConfigIniPath(dir.Directory())
                                                                 : ProfileFilePath(dir.Directory(), c.slot);
    // WriteInt edits the saved default file in place, so only this one key differs from the
    // defaults before the reload.
    ASSERT_TRUE(IniFile(path).WriteInt(c.section, c.key, c.value));
    EXPECT_EQ(c.loaded(*Loaded(dir.Directory())), c.expected) << c.key << "=" << c.value << " in slot " << c.slot;
  }
}

TEST(ConfigStore, MissingOrDamagedKeyRecordsFallBack) {
  TempDir dir;
  auto saved = Filled(3);
  ASSERT_TRUE(SaveConfig(*saved, dir.Directory()));
  const std::string path = ProfileFilePath(dir.Directory(), 1);
  // The keyboard's copy of key 7 is gone; the service's record of key 9 is gone; one digit
  // of the service's record of key 12 was changed by hand.
  EditLine(path, "sMacroKeyInfo7=", "");
  EditLine(path, "MacroKeyInfo9=", "");
  std::string text = ReadTextFile(path);
  // The character 100 places into key 12's value is flipped between 0 and 1, so the value no
  // longer matches its checksum and the record is refused.
  std::size_t at = text.find("MacroKeyInfo12=") + std::strlen("MacroKeyInfo12=") + 100;
  text[at] = text[at] == '0' ? '1' : '0';
  WriteTextFile(path, text);

  auto model = Loaded(dir.Directory());
  const LayerRecord& loaded = model->profiles[1].layers[0];
  const LayerRecord& original = saved->profiles[1].layers[0];
  // The two arrays fall back differently: a missing sMacroKeyInfo takes a copy of the loaded
  // macroKeyInfo, while a missing or damaged macroKeyInfo takes DefaultKeyRecord and borrows
  // nothing from sMacroKeyInfo.
  EXPECT_TRUE(SameRecord(loaded.macroKeyInfo[7], original.macroKeyInfo[7]));
  EXPECT_TRUE(SameRecord(loaded.sMacroKeyInfo[7], loaded.macroKeyInfo[7]));
  EXPECT_TRUE(SameRecord(loaded.macroKeyInfo[9], DefaultKeyRecord(9)));
  EXPECT_TRUE(SameRecord(loaded.sMacroKeyInfo[9], original.sMacroKeyInfo[9]));
  EXPECT_TRUE(SameRecord(loaded.macroKeyInfo[12], DefaultKeyRecord(12)));
  EXPECT_TRUE(SameRecord(loaded.sMacroKeyInfo[12], original.sMacroKeyInfo[12]));
  // Only layer 0 of slot 1 was touched.
  EXPECT_EQ(std::memcmp(&model->profiles[1].layers[1], &saved->profiles[1].layers[1], sizeof(LayerRecord)), 0);
}

TEST(ConfigStore, ATruncatedProfileFileKeepsWhatItStillHolds) {
  TempDir dir;
  auto saved = Filled(4);
  ASSERT_TRUE(SaveConfig(*saved, dir.Directory()));
  const std::string path = ProfileFilePath(dir.Directory(), 0);
  std::string text = ReadTextFile(path);
  // The file ends 1000 characters after the first MacroKeyInfo20= that follows [Layer2], which
  // leaves key 20's value of layer 2 cut short.
  std::size_t cut = text.find("MacroKeyInfo20=", text.find("[Layer2]")) + 1000;
  WriteTextFile(path, text.substr(0, cut));

  auto model = Loaded(dir.Directory());
  const ProfileRecord& loaded = model->profiles[0];
  // What lies wholly before the cut loads as saved; the cut record and everything after it take
  // defaults, down to layer 3's name.
  EXPECT_EQ(std::memcmp(&loaded.layers[1], &saved->profiles[0].layers[1], sizeof(LayerRecord)), 0);
  EXPECT_TRUE(SameRecord(loaded.layers[2].macroKeyInfo[19], saved->profiles[0].layers[2].macroKeyInfo[19]));
  EXPECT_TRUE(SameRecord(loaded.layers[2].macroKeyInfo[20], DefaultKeyRecord(20)));
  EXPECT_TRUE(SameRecord(loaded.layers[3].sMacroKeyInfo[40], DefaultKeyRecord(40)));
  EXPECT_STREQ(loaded.layers[3].layerName, "Layer4");
}

TEST(ConfigStore, SavingTwiceGivesByteIdenticalFilesAndKeepsUnknownKeys) {
  TempDir dir;
  // Keys and sections the model does not own, written before the first save: saving must keep
  // them, and the profile file must keep its leading comment line.
  WriteTextFile(dir.File("config.ini"),
                "[Setting]\r\nFWVersion=107\r\nDevice=1\r\n[FileName]\r\nProfile1=mine\r\n");
  WriteTextFile(ProfileFilePath(dir.Directory(), 0), "; kept\r\n[Layer0]\r\nCustom=1\r\n");
  auto model = Filled(5);
  ASSERT_TRUE(SaveConfig(*model, dir.Directory()));
  // first[0] holds config.ini and first[1] onward the profile files of slots 0 onward; the second
  // save must reproduce all of them byte for byte.
  std::string first[6] = {ReadTextFile(dir.File("config.ini"))};
  for (int slot = 0; slot < kProfileCount; ++slot)
    first[slot + 1] = ReadTextFile(ProfileFilePath(dir.Directory(), slot));
  ASSERT_TRUE(SaveConfig(*model, dir.Directory()));
  EXPECT_EQ(ReadTextFile(dir.File("config.ini")), first[0]);
  for (int slot = 0; slot < kProfileCount; ++slot)
    EXPECT_EQ(ReadTextFile(ProfileFilePath(dir.Directory(), slot)), first[slot + 1]);

  IniFile config(dir.File("config.ini"));
  EXPECT_EQ(config.ReadInt("Setting", "FWVersion", 0), 107);
  EXPECT_EQ(config.ReadInt("Setting", "Device", 0), 1);
  EXPECT_EQ(config.ReadString("FileName", "Profile1", ""), "mine");
  IniFile profile(ProfileFilePath(dir.Directory(), 0));
  EXPECT_EQ(profile.ReadInt("Layer0", "Custom", 0), 1);
  // rfind at position 0 checks that the file still starts with the comment.
  EXPECT_EQ(ReadTextFile(profile.Path()).rfind("; kept\r\n", 0), 0u);
}

TEST(ConfigStore, LongNamesSurviveUpToTheirFieldWidth) {
  struct Case {
    std::size_t length;
    std::size_t kept;
  };
  // Names of 251, 252 and 2000 characters load as their first 251, and that cut name must survive
  // a further save and load unchanged.
  for (Case c : {Case{251, 251}, Case{252, 251}, Case{2000, 251}}) {
    TempDir dir;
    const std::string name(c.length, 'N');
    // The file holds only this key, so the rest of slot 3 loads as defaults.
    WriteTextFile(ProfileFilePath(dir.Directory(), 3), "[Setting]\r\nProFileName=" + name + "\r\n");
    auto model = Loaded(dir.Directory());
    EXPECT_EQ(std::string(model->profiles[3].profileName), name.substr(0, c.kept));
    ASSERT_TRUE(SaveConfig(*model, dir.Directory()));
    EXPECT_EQ(std::string(Loaded(dir.Directory())->profiles[3].profileName), name.substr(0, c.kept));
  }
}

TEST(ConfigStore, SingleValueReadersAndWriters) {
  TempDir dir;
  const std::string d = dir.Directory();
  IniFile config(ConfigIniPath(d));
  // In an empty directory the firmware version reads 100 and the updater's version -1.
  EXPECT_EQ(ReadFirmwareVersion(d), 100);
  EXPECT_EQ(ReadUpdaterFirmwareVersion(d), -1);

  EXPECT_TRUE(WriteCurrentProfile(d, 4));
  // The layer goes into slot 2's profile file, not into config.ini, as the read below shows.
  EXPECT_TRUE(WriteCurrentLayer(d, 2, 3));
  EXPECT_TRUE(WriteFirmwareVersion(d, 108));
  EXPECT_TRUE(WriteDeviceFlag(d, 1));
  EXPECT_EQ(config.ReadInt("Setting", "CurrentProfile", -1), 4);
  EXPECT_EQ(IniFile(ProfileFilePath(d, 2)).ReadInt("Setting", "CurrentLayer", -1), 3);
  EXPECT_EQ(ReadFirmwareVersion(d), 108);
  EXPECT_EQ(config.ReadInt("Setting", "Device", -1), 1);

  HidAccessCode code{};
  code.createdUnixSeconds = 1234567890u;
  EXPECT_TRUE(WriteAccessCode(d, code));
  HidAccessCode back{};
  EXPECT_TRUE(ReadAccessCode(d, back));
  EXPECT_EQ(back.createdUnixSeconds, 1234567890u);
  EXPECT_EQ(config.ReadString("HidAccessCode", "Code", ""),
            "D2029649" + std::string(24, '0') + "B3");

  // ReadUpdaterImageName takes the updater directory with its trailing separator, while
  // ReadUpdaterFirmwareVersion takes the installation directory; with no updater file the name
  // reads empty.
  std::filesystem::create_directory(dir.File("FWUpdate"));
  EXPECT_EQ(ReadUpdaterImageName(dir.File("FWUpdate") + kPathSeparator), "");
  WriteTextFile(UpdaterConfigPath(d), "[Firmware]\r\nVersion=110\r\nName=zuno110.bin\r\n");
  EXPECT_EQ(ReadUpdaterFirmwareVersion(d), 110);
  EXPECT_EQ(ReadUpdaterImageName(dir.File("FWUpdate") + kPathSeparator), "zuno110.bin");

  // The names the on-screen display shows, the saved profile titles and the support site:
  // other programs read these keys by name.
  EXPECT_EQ(ReadMacroOsdNames(d).keyName, "");
  EXPECT_EQ(ReadSupportHostSetting(d), "");
  EXPECT_TRUE(WriteMacroOsdNames(d, {"M1", "Raid set", "Heal"}));
  // Slot index 4 is stored under key Profile5, one more than the index, as with the default names.
  EXPECT_TRUE(WriteProfileFileTitle(d, 4, "Raid export"));
  const MacroOsdNames names = ReadMacroOsdNames(d);
  EXPECT_EQ((std::vector<std::string>{names.keyName, names.setName, names.subName}),
            (std::vector<std::string>{"M1", "Raid set", "Heal"}));
  EXPECT_EQ(config.ReadString("MacroOSD", "SubName", ""), "Heal");
  EXPECT_EQ(config.ReadString("FileName", "Profile5", ""), "Raid export");
  // Written directly through IniFile under section Support, key Host, then read back through
  // ReadSupportHostSetting.
  EXPECT_TRUE(config.WriteString("Support", "Host", "http://127.0.0.1:8123/"));
  EXPECT_EQ(ReadSupportHostSetting(d), "http://127.0.0.1:8123/");
}

// An apply's config.ini, written once, gives the applets their options (they read the file of
// the parent directory) and the programs the settings, the LCD items and the access code.
TEST(ConfigStore, AppletsReadTheLcdOptionsOfTheParentDirectory) {
  TempDir dir;
  // The Applets directory inside the installation; the applets' options live in the config.ini one
  // level up.
  const std::string applets = dir.Directory() + "Applets" + kPathSeparator;
  std::filesystem::create_directory(applets);
  LcdOptions options = DefaultLcdOptions();
  SetText(options.pop3Server, "mail.example.org", 16);
  options.mailIntervalMinutes = 7;
  auto model = Filled(6);
  HidAccessCode code{};
  code.createdUnixSeconds = 1765600000;
  // One call writes the settings, the LCD items, the LCD options and the access code into the
  // installation's config.ini.
  ASSERT_TRUE(SaveAppliedSettings(dir.Directory(), *model, options, code));
  HidAccessCode read{};
  ASSERT_TRUE(ReadAccessCode(dir.Directory(), read));
  EXPECT_EQ(read.createdUnixSeconds, code.createdUnixSeconds);
  EXPECT_EQ(std::memcmp(&Loaded(dir.Directory())->settings, &model->settings, sizeof model->settings), 0);

  LcdOptions fromApplet = DefaultLcdOptions();
  // With fromApplet true, ReadLcdOptions reads the parent of the given directory, so no config.ini
  // appears under Applets.
  ASSERT_TRUE(ReadLcdOptions(applets, fromApplet, /*fromApplet=*/true));
  EXPECT_EQ(std::memcmp(&fromApplet, &options, sizeof options), 0);
  EXPECT_FALSE(ReadWholeFile(applets + "config.ini"));
  EXPECT_EQ(std::memcmp(Loaded(dir.Directory())->lcd, model->lcd, sizeof model->lcd), 0);

  options.timeFormat = 1;
  // A write from the applet side must land in the same parent file, where a read with fromApplet
  // false finds it.
  ASSERT_TRUE(WriteLcdOptions(applets, options, /*fromApplet=*/true));
  LcdOptions back = DefaultLcdOptions();
  ASSERT_TRUE(ReadLcdOptions(dir.Directory(), back, /*fromApplet=*/false));
  EXPECT_EQ(back.timeFormat, 1);
}

TEST(ConfigStore, AFileThatCannotBeReadIsNeverReplaced) {
  TempDir dir;
  // A directory where the file should be: it exists but cannot be read as a file.
  std::filesystem::create_directory(dir.File("config.ini"));
  // The write fails instead of replacing what it could not read, and the directory stays in place.
  EXPECT_FALSE(WriteDeviceFlag(dir.Directory(), 1));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("config.ini")));
}

}  // namespace
}  // namespace zuno
