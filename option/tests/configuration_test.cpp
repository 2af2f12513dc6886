#include "option/shell/configuration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/config_store.h"
#include "core/key_codes.h"
#include "core/process_links.h"
#include "core/tests/temp_dir.h"
#include "winui/messages.h"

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
    *block = model;
    return true;
  }
  bool CopyOutOfBlock(ConfigModel& model) override {
    model = *block;
    return true;
  }
  std::unique_ptr<ConfigModel> block = std::make_unique<ConfigModel>();
};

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

  EXPECT_TRUE(configuration.Apply(1));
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
  EXPECT_FALSE(configuration.Apply(0));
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

  EXPECT_TRUE(configuration.Apply(1));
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

}  // namespace
}  // namespace zuno::option
