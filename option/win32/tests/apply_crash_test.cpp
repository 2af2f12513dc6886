// The configuration application's files when it is killed in the middle of an apply: a child
// process applies two configurations (and two macro libraries) in turn with the real
// application code and the platform's file calls, and is ended by force at a random moment.
// Afterwards every settings file and the library is whole: the one from before the apply or
// the one after it, never empty, never part of both.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/config_store.h"
#include "core/file_io.h"
#include "core/process_ports.h"
#include "core/tests/temp_dir.h"
#include "core/tests/win32/child_process.h"
#include "option/settings/configuration.h"

namespace zuno::option {
namespace {

using zuno::testing::ChildRole;
using zuno::testing::StartChild;
using zuno::testing::TempDir;

constexpr const char* kReadyEvent = "Zuno_Apply_Crash_Ready";
constexpr int kKills = 50;

class NoWindows : public WindowPort {
 public:
  bool WindowExists(std::string_view) override { return false; }
  bool PostToWindow(std::string_view, unsigned, std::uint32_t, std::uint32_t) override { return false; }
};

// Configuration `variant` (0 or 1) of the working copy and the library: every slot renamed,
// a setting, an LCD item and a key, and a library of one set whose macros fill it well.
void MakeVariant(Configuration& configuration, int variant) {
  ConfigModel& working = configuration.working();
  const char* names[2] = {"Alpha", "Beta"};
  for (int slot = 0; slot < kProfileCount; ++slot) SetText(working.profiles[slot].profileName, names[variant], 5);
  working.settings[Setting::KeyBrightness] = variant ? 4 : 1;
  working.lcd[2].item = variant ? 1 : 2;
  working.profiles[1].layers[2].macroKeyInfo[7].functionCode = variant ? 3 : 4;
  MacroLibrary& library = configuration.macros();
  library.Free();
  library.AddMacroSet(names[variant]);
  for (int m = 0; m < 40; ++m) {
    library.AddMacro(0, std::string(names[variant]) + std::to_string(m));
    MacroRecord& macro = *library.FindMacro(0, m);
    macro.eventCount = kMaxKeyEvents;
    for (int e = 0; e < kMaxKeyEvents; ++e)
      macro.events[e] = {static_cast<std::uint8_t>(4 + variant), static_cast<std::uint8_t>(1 + e % 2),
                         static_cast<std::uint16_t>(m + e)};
  }
}

// The files an apply writes, with the access code's line taken out (it holds the time).
std::vector<std::string> AppliedFiles(const std::string& directory) {
  std::vector<std::string> paths = {ConfigIniPath(directory), MacroLibraryPath(directory)};
  for (int slot = 0; slot < kProfileCount; ++slot) paths.push_back(ProfileFilePath(directory, slot));
  return paths;
}

std::string WithoutAccessCode(std::string text) {
  const std::size_t at = text.find("\r\nCode=");
  if (at == std::string::npos) return text;
  const std::size_t end = text.find("\r\n", at + 2);
  return text.erase(at, end == std::string::npos ? std::string::npos : end - at);
}

// The child: applies the two variants in turn until it is ended.
int ApplyForEver(const std::vector<std::string>& args) {
  if (args.empty()) return 1;
  NoWindows windows;
  // The directory comes without its trailing separator: "C:\dir\" would end in a quote.
  Configuration configuration(args[0] + kPathSeparator, windows, nullptr);
  configuration.Load();
  UniqueHandle ready(OpenEventA(EVENT_MODIFY_STATE, FALSE, kReadyEvent));
  if (!ready) return 2;
  for (int variant = 0;; variant ^= 1) {
    MakeVariant(configuration, variant);
    SetEvent(ready.Get());  // from the first apply on, any moment is a kill's
    (void)configuration.Apply(ApplyMode::kUpload);
  }
}
ChildRole applyForEver("apply-for-ever", &ApplyForEver);

TEST(ApplyCrash, AnApplyKilledAtAnyMomentLeavesEveryFileWhole) {
  TempDir dir;
  NoWindows windows;
  {
    Configuration first(dir.Directory(), windows, nullptr);
    first.Load();
    ASSERT_EQ(first.Apply(ApplyMode::kUpload).unsaved, "");
  }
  // Each file's whole versions: 0 before the first apply, 1 and 2 the two variants.
  std::map<std::string, std::map<std::string, int>> whole;
  for (const std::string& path : AppliedFiles(dir.Directory()))
    whole[path][WithoutAccessCode(ReadWholeFile(path).value_or("(missing)"))] = 0;
  TempDir scratch;
  ULONGLONG applyMs = 0;
  for (const std::string& path : AppliedFiles(dir.Directory())) {
    const auto text = ReadWholeFile(path);
    ASSERT_TRUE(text) << path;
    ASSERT_TRUE(WriteFileAtomically(scratch.Directory() + path.substr(dir.Directory().size()), *text));
  }
  {
    Configuration reference(scratch.Directory(), windows, nullptr);
    reference.Load();
    for (int variant : {0, 1, 0}) {
      MakeVariant(reference, variant);
      const ULONGLONG start = GetTickCount64();
      ASSERT_EQ(reference.Apply(ApplyMode::kUpload).unsaved, "");
      applyMs = std::max<ULONGLONG>(applyMs, GetTickCount64() - start);
      for (const std::string& path : AppliedFiles(scratch.Directory()))
        whole[dir.Directory() + path.substr(scratch.Directory().size())].emplace(
            WithoutAccessCode(ReadWholeFile(path).value_or("(missing)")), 1 + variant);
    }
  }
  for (const auto& [path, versions] : whole) ASSERT_EQ(versions.size(), 3u) << path << " does not change";

  UniqueHandle ready(CreateEventA(nullptr, FALSE, FALSE, kReadyEvent));
  std::mt19937 random(20261213);
  // Any moment of the first two applies the child makes.
  std::uniform_int_distribution<DWORD> moment(0, static_cast<DWORD>(2 * applyMs));
  int killedMidApply = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const std::string directory = dir.Directory();
    auto child = StartChild("apply-for-ever", "\"" + directory.substr(0, directory.size() - 1) + "\"");
    ASSERT_TRUE(child);
    ASSERT_EQ(WaitForSingleObject(ready.Get(), 30000), WAIT_OBJECT_0) << "the child did not start";
    Sleep(moment(random));
    ASSERT_TRUE(TerminateProcess(child.Get(), 9));
    WaitForSingleObject(child.Get(), 10000);
    std::set<int> found;
    for (const std::string& path : AppliedFiles(dir.Directory())) {
      const std::string text = WithoutAccessCode(ReadWholeFile(path).value_or("(missing)"));
      const auto version = whole[path].find(text);
      ASSERT_NE(version, whole[path].end()) << "kill " << kill << ": " << path << " is not whole (" << text.size()
                                            << " bytes)";
      found.insert(version->second);
    }
    // Files of two versions: the kill came between the writes of one apply.
    if (found.size() > 1) ++killedMidApply;
  }
  EXPECT_GT(killedMidApply, 0) << "no kill fell inside an apply of " << applyMs << " ms";
}

}  // namespace
}  // namespace zuno::option
