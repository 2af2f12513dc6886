// The macro player and the media players on the running service: keys pressed on the
// emulated keyboard, synthetic input recorded by low-level hooks, stand-in players
// recording the messages they receive.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/config_model.h"
#include "core/config_store.h"
#include "e2e/applet_observers.h"
#include "e2e/processes.h"
#include "e2e/service_harness.h"
#include "tools/win32/input_recorder.h"

namespace zuno {
namespace {

using e2e::EmulatorSays;
using e2e::WaitFor;
using tools::RecordedInput;

constexpr int kMacroKey = 4;  // key number 5
constexpr std::uint8_t kA = 0x04, kB = 0x05, kC = 0x06;

// A readable form of recorded input: "A down", "B up", "left down", "x2 up".
std::vector<std::string> Described(const std::vector<RecordedInput>& events) {
  std::vector<std::string> described;
  for (const RecordedInput& input : events) {
    std::string name;
    if (!input.mouse) {
      name = input.virtualKey >= 'A' && input.virtualKey <= 'Z' ? std::string(1, static_cast<char>(input.virtualKey))
                                                                 : "vk" + std::to_string(input.virtualKey);
    } else if (input.virtualKey == WM_LBUTTONDOWN || input.virtualKey == WM_LBUTTONUP) {
      name = "left";
    } else if (input.virtualKey == WM_RBUTTONDOWN || input.virtualKey == WM_RBUTTONUP) {
      name = "right";
    } else if (input.virtualKey == WM_MBUTTONDOWN || input.virtualKey == WM_MBUTTONUP) {
      name = "middle";
    } else {
      name = "x" + std::to_string(HIWORD(input.mouseData));
    }
    described.push_back(name + (input.up ? " up" : " down"));
  }
  return described;
}

// Auto-repeat pairs of a held key ("B up", "B down" while B is held) left out.
std::vector<std::string> WithoutRepeats(const std::vector<std::string>& keys) {
  std::vector<std::string> result;
  for (const std::string& key : keys) {
    const std::string name = key.substr(0, key.find(' '));
    const bool down = key.ends_with("down");
    if (down && !result.empty() && result.back() == name + " up") {
      result.pop_back();  // an up at once followed by a down: a repeat
      continue;
    }
    result.push_back(key);
  }
  return result;
}

class PlayersE2e : public ::testing::Test, public e2e::ServiceHarness {
 protected:
  static void SetUpTestSuite() { SetEnvironmentVariableA("ZUNO_TIME_SCALE", "10"); }

  void SetUp() override {
    ASSERT_TRUE(StartEmulator());
    model = std::make_unique<ConfigModel>();
    ClearConfig(*model);
    SetDefaultConfig(*model);
  }
  void TearDown() override { StopAll(); }

  // Key 5 of profile 1, layer 1 (kept on the PC) plays `events`.
  void SetMacro(std::initializer_list<KeyEvent> events) {
    KeyRecord& record = model->profiles[0].layers[0].macroKeyInfo[kMacroKey];
    record.functionCode = 32;
    record.eventCount = 0;
    for (const KeyEvent& event : events) record.events[record.eventCount++] = event;
  }
  bool StartWithConfiguration() {
    return SaveConfig(*model, install.Directory()) && StartServiceOnKeyboard();
  }

  std::unique_ptr<ConfigModel> model;
};

TEST_F(PlayersE2e, AMacroKeyPlaysItsKeysAndMouseButtons) {
  SetMacro({{kA, 1, 300}, {0xF0, 1, 200}, {0xF0, 2, 200}, {kA, 2, 300}, {kB, 1, 100}, {kB, 2, 100},
            {0xF1, 1, 100}, {0xF1, 2, 100}, {0xF3, 1, 100}, {0xF3, 2, 100}});
  ASSERT_TRUE(StartWithConfiguration());
  tools::InputRecorder recorder;
  ASSERT_TRUE(recorder.Hooked());
  EmulatorSays("press 5");
  ASSERT_TRUE(WaitFor([&] { return recorder.Count() >= 10; }, 10000));
  Sleep(500);
  const std::vector<RecordedInput> events = recorder.Events();
  EXPECT_EQ(Described(events), (std::vector<std::string>{"A down", "left down", "left up", "A up", "B down", "B up",
                                                         "right down", "right up", "x2 down", "x2 up"}));
  // The delays, ten times faster here: 30, 20, 20, 30 ms between the first five events.
  ASSERT_GE(events.size(), 5u);
  const std::int64_t expectedUs[] = {30000, 20000, 20000, 30000};
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(events[i + 1].timeUs - events[i].timeUs, expectedUs[i], 5000) << "after event " << i;

  // A release of the key plays nothing.
  recorder.Clear();
  EmulatorSays("release 5");
  Sleep(500);
  EXPECT_EQ(recorder.Count(), 0u);
}

// A held B, 3 s long; pause, stop and resume come from the keyboard while it is held.
class HeldMacroE2e : public PlayersE2e {
 protected:
  void SetUp() override {
    PlayersE2e::SetUp();
    SetMacro({{kA, 1, 100}, {kB, 1, 3000}, {kB, 2, 50}, {kA, 2, 50}, {kC, 1, 50}, {kC, 2, 50}});
    ASSERT_TRUE(StartWithConfiguration());
  }
  // Presses the macro key and waits until B repeats.
  void PlayUntilBIsHeld(tools::InputRecorder& recorder) {
    EmulatorSays("press 5");
    ASSERT_TRUE(WaitFor([&] { return recorder.Count() >= 6; }, 10000));
  }
};

TEST_F(HeldMacroE2e, PauseReleasesHeldKeysAndResumePressesThemAgain) {
  tools::InputRecorder recorder;
  PlayUntilBIsHeld(recorder);
  EmulatorSays("pause");
  Sleep(400);
  std::vector<std::string> paused = WithoutRepeats(Described(recorder.Events()));
  EXPECT_EQ(paused, (std::vector<std::string>{"A down", "B down", "B up", "A up"}));

  recorder.Clear();
  EmulatorSays("pause");  // resume
  ASSERT_TRUE(WaitFor([&] { return recorder.Count() >= 6 && Described(recorder.Events()).back() == "C up"; }, 10000));
  EXPECT_EQ(WithoutRepeats(Described(recorder.Events())),
            (std::vector<std::string>{"A down", "B down", "B up", "A up", "C down", "C up"}));
}

TEST_F(HeldMacroE2e, StopEndsTheMacroAndLetsGoOfItsKeys) {
  tools::InputRecorder recorder;
  PlayUntilBIsHeld(recorder);
  EmulatorSays("stop");
  Sleep(600);
  EXPECT_EQ(WithoutRepeats(Described(recorder.Events())), (std::vector<std::string>{"A down", "B down", "B up", "A up"}));
  // Nothing is left to resume.
  recorder.Clear();
  EmulatorSays("pause");
  Sleep(400);
  EXPECT_EQ(recorder.Count(), 0u);
}

// A stand-in player copied to `name` (a relative path in the installation), started, and
// its log.
class StandInPlayer {
 public:
  StandInPlayer(const std::string& directory, const std::string& name)
      : path_(directory + name), log_(path_.substr(0, path_.find_last_of('.')) + ".log") {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
    std::filesystem::copy_file(e2e::DistDirectory() + "..\\e2e\\media_player_standin.exe", path_,
                               std::filesystem::copy_options::overwrite_existing, error);
  }
  ~StandInPlayer() { Close(); }
  bool Start() {
    process_ = e2e::StartProcess("\"" + path_ + "\"");
    return process_ && WaitFor([&] { return Log().size() >= 1; }, 10000);
  }
  void Close(const char* className = nullptr) {
    if (className)
      if (HWND window = FindWindowA(className, nullptr)) PostMessageA(window, WM_CLOSE, 0, 0);
    if (process_ && WaitForSingleObject(process_.Get(), 5000) != WAIT_OBJECT_0) TerminateProcess(process_.Get(), 1);
    process_ = UniqueHandle();
  }
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::ifstream file(log_);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string log_;
  UniqueHandle process_;
};

// A value under HKEY_LOCAL_MACHINE for the length of a test.
class MachineValue {
 public:
  MachineValue(const std::string& key, const char* name, const std::string& value) : key_(key) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) ==
        ERROR_SUCCESS) {
      RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
      RegCloseKey(handle);
    }
  }
  ~MachineValue() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, key_.c_str()); }

 private:
  std::string key_;
};

TEST_F(PlayersE2e, WinampTogglesPlayAndPauseOnlyWhileItRuns) {
  model->profiles[0].layers[0].mediaOption = 3;
  ASSERT_TRUE(StartWithConfiguration());
  StandInPlayer winamp(install.Directory(), "Winamp\\winamp.exe");
  EmulatorSays("media 16");  // no Winamp: nothing, and the toggle stays at play
  Sleep(300);
  ASSERT_TRUE(winamp.Start());
  for (int i = 0; i < 3; ++i) EmulatorSays("media 16");
  EmulatorSays("media 14");
  EXPECT_TRUE(WaitFor([&] { return winamp.Log().size() >= 5; }, 5000));
  EXPECT_EQ(winamp.Log(), (std::vector<std::string>{"started", "command 40045", "command 40046", "command 40045",
                                                    "command 40048"}));
  winamp.Close("Winamp v1.x");
}

TEST_F(PlayersE2e, ITunesGetsItsKeyMessages) {
  model->profiles[0].layers[0].mediaOption = 1;
  ASSERT_TRUE(StartWithConfiguration());
  StandInPlayer itunes(install.Directory(), "iTunes\\iTunes.exe");
  ASSERT_TRUE(itunes.Start());
  EmulatorSays("media 14");
  EXPECT_TRUE(WaitFor([&] { return itunes.Log().size() >= 5; }, 5000));
  EmulatorSays("media 16");
  EXPECT_TRUE(WaitFor([&] { return itunes.Log().size() >= 7; }, 5000));
  std::vector<std::string> log = itunes.Log();
  // Whether iTunes is in front does not matter: the foreground mark is left out.
  for (std::string& line : log)
    if (line.starts_with("key")) line = line.substr(0, line.rfind(' '));
  EXPECT_EQ(log, (std::vector<std::string>{"started", "keydown 11 001D0001", "keydown 27 014D0001",
                                           "keyup 27 C14D0001", "keyup 11 C01D0001", "keydown 20 00390001",
                                           "keyup 20 C0390001"}));
  itunes.Close("iTunes");
}

TEST_F(PlayersE2e, VlcComesToTheFrontAndGetsItsKeys) {
  model->profiles[0].layers[0].mediaOption = 2;
  ASSERT_TRUE(StartWithConfiguration());
  // Opening the player runs the quoted path of the registered command line, options left out.
  StandInPlayer vlc(install.Directory(), "VideoLAN VLC\\vlc.exe");
  MachineValue command("SOFTWARE\\Classes\\Applications\\vlc.exe\\shell\\play\\command", nullptr,
                       "\"" + vlc.Path() + "\" --started-from-file --no-playlist-enqueue \"%1\"");
  EmulatorSays("media 13");
  ASSERT_TRUE(WaitFor([&] { return vlc.Log().size() >= 1 && FindWindowA("QWidget", nullptr) != nullptr; }, 10000));
  HWND other = CreateWindowExA(0, "STATIC", "another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetForegroundWindow(other);
  EmulatorSays("media 17");
  // The window in front is ours: its thread must answer while the player is brought forward.
  EXPECT_TRUE(e2e::PumpUntil([&] { return vlc.Log().size() >= 3; }, 5000));
  EXPECT_EQ(vlc.Log(), (std::vector<std::string>{"started", "keydown 53 001F0001 front", "keyup 53 C01F0001 front"}));
  DestroyWindow(other);
  if (HWND window = FindWindowA("QWidget", nullptr)) PostMessageA(window, WM_CLOSE, 0, 0);
  WaitFor([] { return FindWindowA("QWidget", nullptr) == nullptr; }, 5000);
}

}  // namespace
}  // namespace zuno
