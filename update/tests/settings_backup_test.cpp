/*
 * Checks that BackUpSettings copies whichever settings files exist under the root into a fresh
 * Backup- folder below config, returns that folder's path ending with its separator, and returns
 * nothing when the folder cannot be made.
 */
#include "update/settings_backup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/config_store.h"
#include "core/file_io.h"
#include "core/tests/temp_dir.h"

namespace zuno::update {
namespace {

using zuno::testing::TempDir;

// A fixed time, so the two backups in the first test fall in the same second.
constexpr std::time_t kNoon = 1'800'000'000;

TEST(SettingsBackup, CopiesTheSettingsThatExistIntoANewDatedFolder) {
  TempDir dir;
  const std::string root = dir.Directory();
  ASSERT_TRUE(WriteFileAtomically(ConfigIniPath(root), "[Setting]\r\nCurrentProfile=2\r\n"));
  ASSERT_TRUE(WriteFileAtomically(ProfileFilePath(root, 0), "profile one"));
  ASSERT_TRUE(WriteFileAtomically(ProfileFilePath(root, 4), "profile five"));
  ASSERT_TRUE(WriteFileAtomically(MacroLibraryPath(root), "[SetMacro]\r\nnumber=0\r\n"));

  const std::optional<std::string> first = BackUpSettings(root, kNoon);
  ASSERT_TRUE(first);
  // rfind from position 0 can only match at the start, so this is a prefix check; root already
  // ends with its separator.
  EXPECT_EQ(first->rfind(root + "config" + kPathSeparator + "Backup-", 0), 0u) << *first;
  EXPECT_EQ(ReadWholeFile(*first + "config.ini"), "[Setting]\r\nCurrentProfile=2\r\n");
  EXPECT_EQ(ReadWholeFile(*first + "Default0.kkp"), "profile one");
  EXPECT_EQ(ReadWholeFile(*first + "Default4.kkp"), "profile five");
  EXPECT_EQ(ReadWholeFile(*first + "sequence.dat"), "[SetMacro]\r\nnumber=0\r\n");
  EXPECT_FALSE(std::filesystem::exists(*first + "Default1.kkp"));  // there was none to copy

  // A second backup in the same second gets a folder of its own.
  const std::optional<std::string> second = BackUpSettings(root, kNoon);
  ASSERT_TRUE(second);
  // Equal times must still give distinct folders, so the first backup is not overwritten.
  EXPECT_NE(*second, *first);
  EXPECT_EQ(ReadWholeFile(*second + "Default4.kkp"), "profile five");
}

TEST(SettingsBackup, FailsWhenTheFolderCannotBeMade) {
  TempDir dir;
  const std::string root = dir.Directory();
  ASSERT_TRUE(WriteFileAtomically(ConfigIniPath(root), "[Setting]\r\n"));
  std::filesystem::remove_all(root + "config");
  // A plain file named config stands where the backup folder's parent must be made.
  ASSERT_TRUE(WriteFileAtomically(root + "config", "a file where the folder should be"));
  EXPECT_FALSE(BackUpSettings(root, kNoon));
}

}  // namespace
}  // namespace zuno::update
