#include "option/settings/configuration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/config_store.h"
#include "core/file_io.h"
#include "core/key_codes.h"
#include "core/process_links.h"
#include "core/tests/temp_dir.h"

namespace zuno::option {
namespace {

using zuno::testing::TempDir;

class FakeWindows : public WindowPort {
 public:
  bool WindowExists(std::string_view title) override { return titles.count(std::string(title)) > 0; }
  bool PostToWindow(std::string_view title, unsigned message, std::uint32_t wParam, std::uint32_t) override {
    if (!WindowExists(title)) return false;
    posts.push_back(std::string(title) + " " + std::to_string(message) + " " + std::to_string(wParam));
    if (onPost) onPost(title);
    return true;
  }
  std::set<std::string> titles;
  std::vector<std::string> posts;
  std::function<void(std::string_view)> onPost;
};

class FakeBlock : public SharedBlockPort {
 public:
  FakeBlock() {
    ClearConfig(*block);
    SetDefaultConfig(*block);
  }
  bool CopyIntoBlock(const ConfigModel& model) override {
    if (fails) return false;
    *block = model;
    return true;
  }
  bool CopyOutOfBlock(ConfigModel& model) override {
    if (fails) return false;
    model = *block;
    return true;
  }
  std::unique_ptr<ConfigModel> block = std::make_unique<ConfigModel>();
  bool fails = false;  // as with an abandoned mutex, or a service not there
};

// A key of the block given the macro "Recorded" of set "Keyboard", as when the keyboard
// recorded it: A pressed, and released when `release`.
KeyRecord& RecordedOnTheKeyboard(KeyRecord& key, bool release) {
  key.functionCode = kFunctionMacro;
  SetText(key.setName, "Keyboard", 8);
  SetText(key.macroName, "Recorded", 8);
  key.eventCount = release ? 2 : 1;
  key.events[0] = {0x04, 1, static_cast<std::uint16_t>(release ? 10 : 0)};
  key.events[1] = release ? KeyEvent{0x04, 2, 0} : KeyEvent{};
  return key;
}

TEST(Configuration, FirmwareVersionTexts) {
  struct Case {
    int version;
    bool upperBound;
    const char* text;
  };
  const Case cases[] = {{167, true, "1.67"}, {100, true, "1.00"}, {99, true, ""},
                        {501, true, ""},     {501, false, "5.01"}, {99, false, ""}};
  for (const Case& c : cases) EXPECT_EQ(FirmwareVersionText(c.version, c.upperBound), c.text) << c.version;
}

TEST(Configuration, ChangeWordsFollowWhatDiffers) {
  struct Case {
    const char* what;
    std::function<void(ConfigModel&)> change;
    int general, profileOrLayer, escSwitch;
  };
  const Case cases[] = {
      {"nothing", [](ConfigModel&) {}, 0, 0, 0},
      {"a current layer", [](ConfigModel& m) { m.profiles[3].currentLayer = 2; }, 0, 1, 0},
      {"the current profile", [](ConfigModel& m) { m.settings[Setting::CurrentProfile] = 4; }, 0, 1, 0},
      {"a brightness", [](ConfigModel& m) { m.settings[Setting::LogoBrightness] = 1; }, 1, 0, 0},
      {"the on-screen display", [](ConfigModel& m) { m.settings[Setting::OnScreenMenu] = 1; }, 1, 0, 0},
      {"the Esc switch", [](ConfigModel& m) { m.settings[Setting::SwitchEscFlag] = 1; }, 0, 0, 1},
  };
  auto applied = std::make_unique<ConfigModel>();
  ClearConfig(*applied);
  SetDefaultConfig(*applied);
  for (const Case& c : cases) {
    auto working = std::make_unique<ConfigModel>(*applied);
    working->globalSettingsChanged = working->profileOrLayerChanged = working->escSwitchChanged = 7;
    c.change(*working);
    ComputeChangeWords(*working, *applied);
    EXPECT_EQ(working->globalSettingsChanged, c.general) << c.what;
    EXPECT_EQ(working->profileOrLayerChanged, c.profileOrLayer) << c.what;
    EXPECT_EQ(working->escSwitchChanged, c.escSwitch) << c.what;
  }
}

class ConfigurationTest : public ::testing::Test {
 protected:
  std::string Dir() const { return dir.Directory(); }
  bool ProfileFilesWritten() const { return std::filesystem::exists(ProfileFilePath(Dir(), 0)); }

  TempDir dir;
  FakeWindows windows;
  FakeBlock block;
};

// The service relies on the order: when it hears of the apply, the block already carries
// the change words and flags, and the files come after.
TEST_F(ConfigurationTest, ApplyWritesTheBlockThenTellsTheServiceThenWritesTheFiles) {
  windows.titles = {kMonitorWindowTitle, kClockWindowTitle};
  Configuration configuration(Dir(), windows, &block);
  configuration.Load();
  configuration.working().profiles[2].currentLayer = 3;
  configuration.working().keyChangedB[KeyFlagIndex(4, 0, 7)] = 1;
  bool seenAtPost = false;
  windows.onPost = [&](std::string_view title) {
    if (title != kMonitorWindowTitle) return;
    seenAtPost = true;
    EXPECT_EQ(block.block->profileOrLayerChanged, 1);
    EXPECT_EQ(block.block->globalSettingsChanged, 0);
    EXPECT_EQ(block.block->keyChangedB[KeyFlagIndex(4, 0, 7)], 1);
    EXPECT_FALSE(ProfileFilesWritten()) << "the files came before the service was told";
  };

  const ApplyReport report = configuration.Apply(ApplyMode::kResetKeyboard);
  EXPECT_TRUE(report.serviceTold);
  EXPECT_EQ(report.unsaved, "");
  EXPECT_TRUE(seenAtPost);
  EXPECT_EQ(windows.posts, (std::vector<std::string>{std::string(kClockWindowTitle) + " 1224 0",
                                                     std::string(kMonitorWindowTitle) + " 1224 1"}));
  EXPECT_TRUE(ProfileFilesWritten());
  auto saved = std::make_unique<ConfigModel>();
  ClearConfig(*saved);
  ASSERT_TRUE(LoadConfig(*saved, Dir()));
  EXPECT_EQ(saved->profiles[2].currentLayer, 3);
  HidAccessCode code{};
  EXPECT_TRUE(ReadAccessCode(Dir(), code));
  // Only this program's copies lose the flags; the two copies are equal again.
  EXPECT_EQ(configuration.working().keyChangedB[KeyFlagIndex(4, 0, 7)], 0);
  EXPECT_EQ(block.block->keyChangedB[KeyFlagIndex(4, 0, 7)], 1);
  EXPECT_EQ(std::memcmp(&configuration.working(), &configuration.applied(), sizeof(ConfigModel)), 0);
}

TEST_F(ConfigurationTest, WithoutTheServiceApplyWritesTheFilesAndWaitsForNothing) {
  Configuration configuration(Dir(), windows, nullptr);
  configuration.Load();
  configuration.working().settings[Setting::KeyBrightness] = 1;
  const ApplyReport report = configuration.Apply(ApplyMode::kUpload);
  EXPECT_FALSE(report.serviceRunning);
  EXPECT_FALSE(report.serviceTold);
  EXPECT_EQ(report.unsaved, "");
  EXPECT_TRUE(windows.posts.empty());
  auto saved = std::make_unique<ConfigModel>();
  ClearConfig(*saved);
  ASSERT_TRUE(LoadConfig(*saved, Dir()));
  EXPECT_EQ(saved->settings[Setting::KeyBrightness], 1);
}

TEST_F(ConfigurationTest, LoadTakesTheBlockWithItsFlagsClearedOrElseTheFiles) {
  block.block->settings[Setting::CurrentProfile] = 3;
  block.block->keyChangedA[9] = 1;
  Configuration fromBlock(Dir(), windows, &block);
  fromBlock.Load();
  EXPECT_EQ(fromBlock.working().settings[Setting::CurrentProfile], 3);
  EXPECT_EQ(fromBlock.working().keyChangedA[9], 0);

  auto files = std::make_unique<ConfigModel>();
  ClearConfig(*files);
  SetDefaultConfig(*files);
  files->settings[Setting::CurrentProfile] = 2;
  ASSERT_TRUE(SaveConfig(*files, Dir()));
  Configuration fromFiles(Dir(), windows, nullptr);
  fromFiles.Load();
  EXPECT_EQ(fromFiles.working().settings[Setting::CurrentProfile], 2);
  EXPECT_EQ(std::memcmp(&fromFiles.working(), &fromFiles.applied(), sizeof(ConfigModel)), 0);
}

// Restore Defaults resets what the working copy and the LCD options hold; the apply that
// follows carries the restore request and writes the defaults everywhere.
TEST_F(ConfigurationTest, RestoreDefaultsResetsTheWorkingCopyAndTheLcdOptions) {
  windows.titles = {kMonitorWindowTitle};
  Configuration configuration(Dir(), windows, &block);
  configuration.Load();
  ConfigModel& working = configuration.working();
  working.settings[Setting::CapsLockKey] = 0;
  working.lcd[4].item = 1;
  SetText(working.profiles[2].profileName, "Racing", 6);
  working.keyChangedA[KeyFlagIndex(2, 1, 5)] = 1;
  configuration.lcdOptions().dateFormat = 3;
  SetText(configuration.lcdOptions().pop3Server, "mail.example", 12);

  configuration.RestoreDefaults();
  auto defaults = std::make_unique<ConfigModel>();
  ClearConfig(*defaults);
  SetDefaultConfig(*defaults);
  EXPECT_EQ(std::memcmp(&working, defaults.get(), sizeof(ConfigModel)), 0);
  EXPECT_EQ(ProfileName(working.profiles[2]), "Default3");
  EXPECT_EQ(working.lcd[4].item, kLcdItemNone);
  const LcdOptions fresh = DefaultLcdOptions();
  EXPECT_EQ(std::memcmp(&configuration.lcdOptions(), &fresh, sizeof fresh), 0);

  EXPECT_TRUE(configuration.Apply(ApplyMode::kResetKeyboard).serviceTold);
  EXPECT_EQ(windows.posts.back(), std::string(kMonitorWindowTitle) + " 1224 1");
  LcdOptions saved{};
  ASSERT_TRUE(ReadLcdOptions(Dir(), saved, false));
  EXPECT_EQ(saved.dateFormat, fresh.dateFormat);
  EXPECT_EQ(block.block->settings[Setting::CapsLockKey], defaults->settings[Setting::CapsLockKey]);
}

// The keyboard's light and Windows-key reports replace those six values only: other
// unapplied edits stay. A profile reload takes the block whole.
TEST_F(ConfigurationTest, ReloadsTakeWhatTheServiceChanged) {
  Configuration configuration(Dir(), windows, &block);
  configuration.Load();
  configuration.working().settings[Setting::Row1Speed] = 900;
  configuration.working().profiles[0].layers[0].macroKeyInfo[3].functionCode = kFunctionCalculator;
  block.block->settings[Setting::LogoBrightness] = 1;
  block.block->settings[Setting::LeftWinKey] = 0;
  block.block->settings[Setting::Row1Speed] = 300;

  configuration.ReloadLighting();
  EXPECT_EQ(configuration.working().settings[Setting::LogoBrightness], 1);
  EXPECT_EQ(configuration.working().settings[Setting::LeftWinKey], 0);
  EXPECT_EQ(configuration.working().settings[Setting::Row1Speed], 900);
  EXPECT_EQ(configuration.working().profiles[0].layers[0].macroKeyInfo[3].functionCode, kFunctionCalculator);

  block.block->settings[Setting::CurrentProfile] = 4;
  configuration.ReloadProfile();
  EXPECT_EQ(configuration.working().settings[Setting::CurrentProfile], 4);
  EXPECT_EQ(configuration.working().settings[Setting::Row1Speed], 300);
}

// A block that could not be written (an abandoned mutex, a service that is not there yet)
// leaves the service untold: it would apply its own older copy and say it was done. The
// files are written, and the flags and the change words stay for the next apply, which
// delivers them.
TEST_F(ConfigurationTest, ABlockThatCannotBeWrittenTellsTheServiceNothingAndKeepsTheChanges) {
  windows.titles = {kMonitorWindowTitle};
  Configuration configuration(Dir(), windows, &block);
  configuration.Load();
  configuration.working().profiles[2].currentLayer = 3;
  configuration.working().keyChangedB[KeyFlagIndex(4, 0, 7)] = 1;
  block.fails = true;
  const ApplyReport refused = configuration.Apply(ApplyMode::kUpload);
  EXPECT_TRUE(refused.serviceRunning);
  EXPECT_FALSE(refused.serviceTold);
  EXPECT_EQ(refused.unsaved, "");
  EXPECT_TRUE(windows.posts.empty());
  EXPECT_TRUE(ProfileFilesWritten());
  EXPECT_EQ(configuration.working().keyChangedB[KeyFlagIndex(4, 0, 7)], 1);

  block.fails = false;
  ASSERT_TRUE(configuration.Apply(ApplyMode::kUpload).serviceTold);
  EXPECT_EQ(block.block->keyChangedB[KeyFlagIndex(4, 0, 7)], 1);
  EXPECT_EQ(block.block->profileOrLayerChanged, 1);
  EXPECT_EQ(windows.posts, (std::vector<std::string>{std::string(kMonitorWindowTitle) + " 1224 0"}));
}

// Every write of an apply is checked: what could not be written is named. Here the config
// folder is a file, so the profile files and the library cannot be written.
TEST_F(ConfigurationTest, AnApplyNamesWhatCouldNotBeWritten) {
  Configuration configuration(Dir(), windows, nullptr);
  configuration.Load();
  std::filesystem::remove_all(dir.File("config"));
  ASSERT_TRUE(WriteFileAtomically(dir.File("config"), "not a folder"));
  const ApplyReport report = configuration.Apply(ApplyMode::kUpload);
  EXPECT_EQ(report.unsaved, "the profile files, the macro library");
}

// A start cut short (the window came up without its configuration) writes nothing: an
// apply then would put an empty configuration over the user's files.
TEST_F(ConfigurationTest, AnApplyBeforeTheLoadWritesNothing) {
  windows.titles = {kMonitorWindowTitle};
  Configuration configuration(Dir(), windows, &block);
  const ApplyReport report = configuration.Apply(ApplyMode::kUpload);
  EXPECT_FALSE(report.loaded);
  EXPECT_FALSE(report.serviceTold);
  EXPECT_TRUE(windows.posts.empty());
  EXPECT_FALSE(std::filesystem::exists(ConfigIniPath(Dir())));
  EXPECT_FALSE(ProfileFilesWritten());
}

// A library that exists but cannot be read (here a folder stands where the file should be)
// is never written: the program says so once, and its applies leave it alone.
TEST_F(ConfigurationTest, AnUnreadableLibraryIsNeverWritten) {
  std::filesystem::create_directories(dir.File("config") + "/sequence.dat/inside");
  Configuration configuration(Dir(), windows, nullptr);
  configuration.Load();
  EXPECT_TRUE(configuration.libraryKeptAsFound());
  const ApplyReport report = configuration.Apply(ApplyMode::kUpload);
  EXPECT_EQ(report.unsaved, "") << "the library was tried";
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("config") + "/sequence.dat/inside"));
}

// While the macro manager is open the library is its own: a reload merges the keyboard's
// new macro only after it, so the manager's Cancel still drops everything it did, and the
// reloaded macro still reaches the library.
TEST_F(ConfigurationTest, AReloadWhileTheMacroManagerIsOpenSavesNoneOfItsEdits) {
  windows.titles = {kMonitorWindowTitle};
  Configuration configuration(Dir(), windows, &block);
  configuration.Load();
  ASSERT_TRUE(configuration.macros().AddMacroSet("Raid"));
  ASSERT_TRUE(configuration.EndMacroEditing(true));
  const std::string path = MacroLibraryPath(Dir());
  const auto before = ReadWholeFile(path);
  ASSERT_TRUE(before);

  configuration.BeginMacroEditing();
  ASSERT_TRUE(configuration.macros().AddMacro(0, "unconfirmed"));
  const KeyRecord& key =
      RecordedOnTheKeyboard(block.block->profiles[4].layers[1].sMacroKeyInfo[40], true);
  ASSERT_TRUE(configuration.ReloadAll());
  EXPECT_EQ(ReadWholeFile(path), before) << "the reload saved the manager's edits";

  ASSERT_TRUE(configuration.EndMacroEditing(false));
  MacroLibrary saved;
  ASSERT_TRUE(LoadMacroLibrary(saved, Dir()));
  ASSERT_EQ(saved.SetCount(), 2);
  EXPECT_TRUE(saved.FindMacroSet(0)->macros.empty()) << "Cancel kept the manager's macro";
  EXPECT_EQ(saved.FindMacroSet(1)->name, "Keyboard");
  EXPECT_EQ(LocateKeyMacro(saved, key), (MacroLocation{1, 0, true}));
}

// A start that shows the settings before it reads the library: a reload in between writes
// no library (an empty one must never land over the user's); an apply reads the library
// first, and the keyboard's macro the reload brought is merged beside what the file held.
TEST_F(ConfigurationTest, BeforeTheLibraryIsReadAReloadWritesNothingAndAnApplyReadsItFirst) {
  windows.titles = {kMonitorWindowTitle};
  {
    MacroLibrary stored;
    ASSERT_TRUE(stored.AddMacroSet("Raid"));
    ASSERT_TRUE(stored.AddMacro(0, "Dash"));
    ASSERT_TRUE(SaveMacroLibrary(stored, Dir()));
  }
  const std::string path = MacroLibraryPath(Dir());
  const auto before = ReadWholeFile(path);
  ASSERT_TRUE(before);
  Configuration configuration(Dir(), windows, &block);
  configuration.LoadSettings();
  EXPECT_TRUE(configuration.settingsLoaded());
  EXPECT_FALSE(configuration.libraryLoaded());
  const KeyRecord& key =
      RecordedOnTheKeyboard(block.block->profiles[2].layers[0].sMacroKeyInfo[7], false);
  ASSERT_TRUE(configuration.ReloadAll());
  EXPECT_EQ(ReadWholeFile(path), before) << "the library was written before it was read";

  const ApplyReport report = configuration.Apply(ApplyMode::kUpload);
  EXPECT_TRUE(report.loaded);
  EXPECT_EQ(report.unsaved, "");
  EXPECT_EQ(configuration.macros().SetCount(), 2);
  MacroLibrary saved;
  ASSERT_TRUE(LoadMacroLibrary(saved, Dir()));
  ASSERT_EQ(saved.SetCount(), 2);
  EXPECT_EQ(saved.FindMacroSet(0)->macros.size(), 1u);
  EXPECT_EQ(LocateKeyMacro(saved, key), (MacroLocation{1, 0, true}));
}

// The busy state around an apply and what the help bar says in each outcome.
TEST(ApplyProgress, SaysAppliedOnlyWhenSavedAndConfirmed) {
  struct Case {
    const char* what;
    ApplyReport report;
    const char* atStart;
    bool busy;
  };
  const Case cases[] = {
      {"told", {true, true, true, ""}, "", true},
      {"told, a file failed", {true, true, true, "config.ini"}, "", true},
      {"block not written",
       {true, true, false, ""},
       "Saved, but not applied: the keyboard service did not take them.",
       false},
      {"block and files failed",
       {true, true, false, "the profile files"},
       "Not applied, and not saved: the profile files.",
       false},
      {"no service",
       {true, false, false, ""},
       "Saved. The keyboard service is not running.",
       false},
      {"no service, a file failed",
       {true, false, false, "config.ini"},
       "Not saved: config.ini.",
       false},
      {"not loaded",
       {false, true, false, ""},
       "Nothing applied: the settings could not be loaded.",
       false},
  };
  for (const Case& c : cases) {
    ApplyProgress progress;
    EXPECT_EQ(progress.Start(c.report, 1000), c.atStart) << c.what;
    EXPECT_EQ(progress.busy(), c.busy) << c.what;
  }

  ApplyProgress progress;
  progress.Start({true, true, true, ""}, 0);
  EXPECT_EQ(progress.Progress(3, 12, 10), "Uploading key 3 of 12 to the keyboard...");
  EXPECT_FALSE(progress.Progress(13, 12, 10));
  EXPECT_FALSE(progress.Progress(0, 12, 10));
  EXPECT_EQ(progress.Done(), "Applied");
  EXPECT_FALSE(progress.busy());
  EXPECT_FALSE(progress.Done()) << "a second answer belongs to no apply";

  progress.Start({true, true, true, "config.ini"}, 0);
  EXPECT_EQ(progress.Done(), "Applied, but not saved: config.ini.");
}

// A service that dies or stays silent after taking the apply does not keep the window busy
// for ever; every progress report restarts the wait.
TEST(ApplyProgress, TheWaitEndsWhenTheServiceIsGoneOrSilent) {
  ApplyProgress progress;
  progress.Start({true, true, true, ""}, 0);
  EXPECT_FALSE(progress.Check(kApplySilenceLimitMs - 1, true));
  progress.Progress(1, 2, kApplySilenceLimitMs - 1);
  EXPECT_FALSE(progress.Check(2 * kApplySilenceLimitMs - 2, true));
  EXPECT_EQ(progress.Check(2 * kApplySilenceLimitMs - 1, true),
            "Not confirmed: the keyboard service did not answer. Settings saved.");
  EXPECT_FALSE(progress.busy());

  progress.Start({true, true, true, "the macro library"}, 0);
  EXPECT_EQ(progress.Check(5, false),
            "Not confirmed: the keyboard service ended. Not saved: the macro library.");
  EXPECT_FALSE(progress.Done());
}

}  // namespace
}  // namespace zuno::option
