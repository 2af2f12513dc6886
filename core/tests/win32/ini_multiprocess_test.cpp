// Several programs write the same INI files: the service and the configuration application
// both write config.ini. These tests run real processes against real files.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "core/config_store.h"
#include "core/ini_file.h"
#include "core/tests/model_fixture.h"
#include "core/tests/temp_dir.h"
#include "core/tests/win32/child_process.h"

namespace zuno {
namespace {

using testing::ChildRole;
using testing::StartChild;
using testing::TempDir;
using testing::WaitForChild;

// Three writers each write this many keys, 450 in all, and the final check counts every one that
// is absent or wrong.
constexpr int kWritesPerProcess = 150;

// Writes keys W<id>_0.. of [Setting] one call at a time, each a full read-modify-write.
int IniWriter(const std::vector<std::string>& args) {
  // The parent passes the quoted file path first and this writer's letter second; at() throws if
  // either is absent.
  IniFile file(args.at(0));
  const std::string id = args.at(1);
  // Key W<id>_<i> gets the value i, so the parent can check each key against its own index.
  for (int i = 0; i < kWritesPerProcess; ++i)
    if (!file.WriteInt("Setting", "W" + id + "_" + std::to_string(i), i)) return 1;
  return 0;
}
// A child started with the name "ini-writer" runs IniWriter.
ChildRole iniWriter("ini-writer", &IniWriter);

TEST(IniMultiProcess, ConcurrentWritersLoseNoValue) {
  TempDir dir;
  const std::string path = dir.File("config.ini");
  // The file starts with a key that no writer touches. It must still be there after all the
  // rewrites, so a writer that saved a stale copy would show here too.
  testing::WriteTextFile(path, "[Setting]\r\nCurrentProfile=2\r\n");
  // All three children start before any is waited for, so their read-modify-write cycles overlap.
  UniqueHandle writers[] = {StartChild("ini-writer", "\"" + path + "\" A"),
                            StartChild("ini-writer", "\"" + path + "\" B"),
                            StartChild("ini-writer", "\"" + path + "\" C")};
  for (auto& writer : writers) {
    ASSERT_TRUE(writer);
    // Each child gets up to two minutes. A nonzero exit code means one of its WriteInt calls
    // failed.
    EXPECT_EQ(WaitForChild(writer.Get(), 120000), 0);
  }
  auto document = IniFile(path).Load();
  ASSERT_TRUE(document);
  EXPECT_EQ(document->ReadInt("Setting", "CurrentProfile", -1), 2);
  int missing = 0;
  for (const char* id : {"A", "B", "C"})
    for (int i = 0; i < kWritesPerProcess; ++i)
      missing += document->ReadInt("Setting", std::string("W") + id + "_" + std::to_string(i), -1) != i;
  EXPECT_EQ(missing, 0);
}

// Saves two configurations in turn until it is killed.
int SaveLoop(const std::vector<std::string>& args) {
  const std::string directory = args.at(0);
  auto models = std::make_unique<ConfigModel[]>(2);
  testing::FillModel(models[0], 1);
  testing::FillModel(models[1], 2);
  // i goes 0, 1, 0, 1, so consecutive saves alternate between the two models. The loop ends only
  // when a save fails or the process is killed.
  for (int i = 0;; i ^= 1)
    if (!SaveConfig(models[i], directory)) return 1;
}
ChildRole saveLoop("save-loop", &SaveLoop);

std::vector<std::string> SavedFiles(const std::string& directory) {
  // Index 0 is config.ini, then one entry per profile slot, so the same index names the same file
  // in every directory.
  std::vector<std::string> files = {testing::ReadTextFile(ConfigIniPath(directory))};
  for (int slot = 0; slot < kProfileCount; ++slot)
    files.push_back(testing::ReadTextFile(ProfileFilePath(directory, slot)));
  return files;
}

TEST(IniMultiProcess, AWriterKilledDuringSaveConfigLeavesOldOrNewFiles) {
  auto models = std::make_unique<ConfigModel[]>(2);
  testing::FillModel(models[0], 1);
  testing::FillModel(models[1], 2);
  TempDir referenceA, referenceB, work;
  // The reference directories hold, byte for byte, what a complete save of each model writes.
  ASSERT_TRUE(SaveConfig(models[0], referenceA.Directory()));
  ASSERT_TRUE(SaveConfig(models[1], referenceB.Directory()));
  const auto filesA = SavedFiles(referenceA.Directory());
  const auto filesB = SavedFiles(referenceB.Directory());
  // The work directory starts from a complete save of model 0, so every file exists before the
  // first kill.
  ASSERT_TRUE(SaveConfig(models[0], work.Directory()));

  // A fixed seed gives the same kill times on every run.
  std::mt19937 random(42);
  for (int round = 0; round < 6; ++round) {
    auto child = StartChild("save-loop", "\"" + work.Directory() + "\"");
    ASSERT_TRUE(child);
    // random() % 400 is 0 to 399, so the child is killed after 100 to 499 ms, at a point in its
    // save loop that varies by round.
    Sleep(100 + random() % 400);
    TerminateProcess(child.Get(), 9);
    // The files are read only after the killed process has fully ended.
    WaitForSingleObject(child.Get(), INFINITE);

    const auto files = SavedFiles(work.Directory());
    // Each file must equal one complete version on its own, but different files may come from
    // different saves.
    for (std::size_t i = 0; i < files.size(); ++i)
      EXPECT_TRUE(files[i] == filesA[i] || files[i] == filesB[i]) << "round " << round << " file " << i;
    auto loaded = std::make_unique<ConfigModel>();
    ClearConfig(*loaded);
    ASSERT_TRUE(LoadConfig(*loaded, work.Directory()));
    for (int slot = 0; slot < kProfileCount; ++slot) {
      const ProfileRecord& p = loaded->profiles[slot];
      // Each loaded profile must match one of the two models byte for byte, padding included.
      EXPECT_TRUE(std::memcmp(&p, &models[0].profiles[slot], sizeof p) == 0 ||
                  std::memcmp(&p, &models[1].profiles[slot], sizeof p) == 0);
    }
  }
}

}  // namespace
}  // namespace zuno
