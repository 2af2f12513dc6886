// The service's answers to the keyboard's events, observed from outside: the INI files,
// the shared block, the messages that windows standing in for the configuration
// application, the on-screen display and the applets receive, the synthetic input, and the
// emulator's packet log and LCD.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/config_model.h"
#include "core/config_store.h"
#include "core/file_io.h"
#include "core/ini_file.h"
#include "core/key_codes.h"
#include "core/process_links.h"
#include "core/win32/shared_block.h"
#include "e2e/recording_window.h"
#include "e2e/service_harness.h"
#include "tools/win32/input_recorder.h"

namespace zuno {
namespace {

using e2e::EmulatorSays;
using e2e::LogLength;
using e2e::LogNames;
using e2e::ReceivedMessage;
using e2e::RecordingWindow;
using e2e::WaitFor;

constexpr std::uint8_t kF5 = 0x3E, kZ = 0x1D;

KeyRecord& SetMacro(KeyRecord& record, const char* setName, const char* macroName) {
  record.functionCode = 32;
  std::strncpy(record.setName, setName, sizeof record.setName - 1);
  std::strncpy(record.macroName, macroName, sizeof record.macroName - 1);
  record.eventCount = 2;
  record.events[0] = {kZ, 1, 10};
  record.events[1] = {kZ, 2, 10};
  return record;
}

void SetEvents(KeyRecord& record, std::initializer_list<KeyEvent> events) {
  record.eventCount = static_cast<std::uint16_t>(events.size());
  std::copy(events.begin(), events.end(), record.events);
}

std::string FileText(const std::string& path) {
  auto text = ReadWholeFile(path);
  return text ? *text : std::string();
}

std::unique_ptr<ConfigModel> BlockNow() {
  auto model = std::make_unique<ConfigModel>();
  auto block = win32::SharedBlock::Open();
  if (!block || !block->CopyOut(*model)) return nullptr;
  return model;
}

class DispatchE2e : public ::testing::Test, public e2e::ServiceHarness {
 protected:
  static void SetUpTestSuite() { SetEnvironmentVariableA("ZUNO_TIME_SCALE", "50"); }

  void SetUp() override {
    ASSERT_TRUE(StartEmulator());
    // The window standing in for the on-screen display is the only one with its title.
    DeleteFileA((install.Directory() + "ZunoOSD.exe").c_str());
    model = std::make_unique<ConfigModel>();
    ClearConfig(*model);
    SetDefaultConfig(*model);
    model->settings[Setting::OnScreenMenu] = 1;
    // Profile 1, layer 1 (kept on the PC): key 5 plays a macro.
    SetMacro(model->profiles[0].layers[0].macroKeyInfo[4], "Set One", "Macro A");
    // Profile 5, layer 1 is kept in the keyboard; its key 5 holds the keyboard's macro.
    LayerRecord& kept = model->profiles[4].layers[0];
    kept.hddKeyboard = 1;
    SetMacro(kept.sMacroKeyInfo[4], "Kbd Set", "Kbd Macro");
  }
  void TearDown() override { StopAll(); }

  // Starts the service with the prepared configuration. The start-up read-back takes the
  // general settings from the keyboard, which shows no on-screen menu: the on-screen menu is
  // then switched on the way the configuration application does it, through the block.
  bool Start() {
    if (!SaveConfig(*model, install.Directory()) || !StartServiceAndPublishReadBack(option)) return false;
    auto block = win32::SharedBlock::Open();
    auto current = std::make_unique<ConfigModel>();
    if (!block || !block->CopyOut(*current)) return false;
    current->settings[Setting::OnScreenMenu] = 1;
    if (!block->CopyIn(*current)) return false;
    SendMessageA(FindWindowA(nullptr, kMonitorWindowTitle), UM_COPY_BLOCK_A, 0, 0);
    return true;
  }
  // Reports the keyboard present, the first report since the start-up open and so a change:
  // true once the keyboard was checked and read back (the access code renewed after it).
  bool ReportPresentAndWaitForTheReadBack() {
    const std::size_t mark = LogLength();
    EmulatorSays("event 0x70000001");
    return WaitFor([&] {
      auto sends = LogNames("send", mark);
      return std::find(sends.begin(), sends.end(), "access code") != sends.end();
    });
  }
  // Changes the service's model as the configuration application does, applies it to the
  // keyboard and waits for the answer.
  bool Apply(const std::function<void(ConfigModel&)>& change) { return e2e::ApplyThroughBlock(option, change); }
  std::string ConfigText(const char* section, const char* key) {
    return IniFile(ConfigIniPath(install.Directory())).ReadString(section, key, "?");
  }

  // A switch to the profile slot and layer was announced to the display and the
  // application, sent to the keyboard and put in the block.
  void ExpectSwitchedTo(int profile, int layer) {
    ASSERT_TRUE(WaitFor([&] { return !osd.Messages(UM_OSD_SHOW).empty(); }, 5000));
    EXPECT_EQ(osd.Messages(UM_OSD_SHOW).front(),
              (ReceivedMessage{UM_OSD_SHOW, 50, static_cast<LPARAM>(profile << 16 | layer)}));
    EXPECT_FALSE(option.Messages(UM_RELOAD_PROFILE).empty());
    const std::string current = "CurrentProfile=" + std::to_string(profile);
    EXPECT_TRUE(WaitFor([&] { return EmulatorSays("state").find(current) != std::string::npos; }))
        << EmulatorSays("state");
    auto block = BlockNow();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->settings[Setting::CurrentProfile], profile);
    EXPECT_EQ(block->profiles[profile].currentLayer, layer);
  }

  // A macro that holds Z in its auto-repeat (65 s, 1.3 s at the tests' time scale) is ended
  // early by `end`: within half a second Z is let go, and the hook sees it released last.
  void ExpectAnEarlyEndLetsGo(const std::function<void(HWND)>& end) {
    KeyRecord& record = model->profiles[0].layers[0].macroKeyInfo[4];
    record.eventCount = 2;
    record.events[0] = {kZ, 1, 65000};
    record.events[1] = {kZ, 2, 10};
    ASSERT_TRUE(Start());
    tools::InputRecorder recorder;
    auto zEvents = [&] {
      std::vector<bool> ups;
      for (const tools::RecordedInput& input : recorder.Events())
        if (!input.mouse && input.virtualKey == 'Z') ups.push_back(input.up);
      return ups;
    };
    EmulatorSays("press 5");
    // Pressed, then held: the repeat has begun.
    ASSERT_TRUE(WaitFor([&] { return zEvents().size() >= 3; }, 5000));
    end(FindWindowA(nullptr, kMonitorWindowTitle));
    const DWORD start = GetTickCount();
    // The input stops: no Z event for 200 ms.
    std::size_t seen = 0;
    DWORD quietSince = GetTickCount();
    while (GetTickCount() - quietSince < 200 && GetTickCount() - start < 5000) {
      const std::size_t now = zEvents().size();
      if (now != seen) {
        seen = now;
        quietSince = GetTickCount();
      }
      Sleep(10);
    }
    EXPECT_LT(quietSince - start, 700u) << "the macro played on after the end";
    EXPECT_TRUE(zEvents().back()) << "Z is left down";
  }

  std::unique_ptr<ConfigModel> model;
  RecordingWindow option{kOptionWindowTitle};
  RecordingWindow osd{kOsdWindowTitle};
};

TEST_F(DispatchE2e, ProfileAndLayerReportsAreStoredAndAnnounced) {
  ASSERT_TRUE(Start());
  EmulatorSays("profile 3");  // layer 4 of profile 3, as the keyboard knows it
  EmulatorSays("layer 4");
  EmulatorSays("profile 1");
  ASSERT_TRUE(WaitFor([&] { return osd.Messages(UM_OSD_SHOW).size() >= 3; }, 5000));
  option.Clear();
  osd.Clear();

  EmulatorSays("event 0x01000003");
  ASSERT_TRUE(WaitFor([&] { return !osd.Messages(UM_OSD_SHOW).empty(); }, 5000));
  EXPECT_EQ(Setting("CurrentProfile"), 2);
  EXPECT_EQ(option.Messages(), (std::vector<ReceivedMessage>{{UM_RELOAD_PROFILE, 0, 0}}));
  EXPECT_EQ(osd.Messages(), (std::vector<ReceivedMessage>{{UM_OSD_SHOW, 50, (2 << 16) | 3}}));
  auto block = BlockNow();
  ASSERT_TRUE(block);
  EXPECT_EQ(block->settings[Setting::CurrentProfile], 2);

  option.Clear();
  osd.Clear();
  EmulatorSays("event 0x02000002");  // the keyboard now on layer 2 of profile 3
  ASSERT_TRUE(WaitFor([&] { return !osd.Messages(UM_OSD_SHOW).empty(); }, 5000));
  EXPECT_EQ(IniFile(ProfileFilePath(install.Directory(), 2)).ReadInt("Setting", "CurrentLayer", -1), 1);
  EXPECT_EQ(option.Messages(), (std::vector<ReceivedMessage>{{UM_RELOAD_PROFILE, 0, 0}}));
  EXPECT_EQ(osd.Messages(), (std::vector<ReceivedMessage>{{UM_OSD_SHOW, 50, (2 << 16) | 1}}));
  block = BlockNow();
  ASSERT_TRUE(block);
  EXPECT_EQ(block->profiles[2].currentLayer, 1);
}

TEST_F(DispatchE2e, WindowsKeyAndBacklightReportsReachTheBlock) {
  ASSERT_TRUE(Start());
  option.Clear();
  EmulatorSays("event 0x09000000");
  ASSERT_TRUE(WaitFor([&] { return option.Messages().size() >= 1; }, 5000));
  auto block = BlockNow();
  ASSERT_TRUE(block);
  EXPECT_EQ(block->settings[Setting::LeftWinKey], 0);
  EXPECT_EQ(block->settings[Setting::RightWinKey], 0);

  EmulatorSays("event 0x0A000204");
  ASSERT_TRUE(WaitFor([&] { return option.Messages().size() >= 2; }, 5000));
  block = BlockNow();
  ASSERT_TRUE(block);
  EXPECT_EQ(block->settings[Setting::LCDBrightness], 4);
  EXPECT_EQ(option.Messages(),
            (std::vector<ReceivedMessage>{{UM_RELOAD_LIGHTING, 0, 0}, {UM_RELOAD_LIGHTING, 0, 0}}));
  EXPECT_TRUE(osd.Messages().empty());
}

TEST_F(DispatchE2e, OutOfRangeValuesAndReleasesChangeNothing) {
  ASSERT_TRUE(Start());
  Sleep(500);
  option.Clear();
  osd.Clear();
  const std::string configBefore = FileText(ConfigIniPath(install.Directory()));
  auto blockBefore = BlockNow();
  ASSERT_TRUE(blockBefore);
  tools::InputRecorder recorder;
  for (const char* word : {"0x01000000", "0x01000006", "0x02000000", "0x02000005", "0x09000002", "0x0A000401",
                           "0x0A000001", "0x0A000004", "0x03000000", "0x0300002A", "0x03000105", "0x08000001",
                           "0x0B000001", "0x0C000000", "0x0D000000", "0xF000000C", "0xF0000012", "0x12340001"})
    EmulatorSays(std::string("event ") + word);
  Sleep(1500);
  EXPECT_TRUE(option.Messages().empty());
  EXPECT_TRUE(osd.Messages().empty());
  EXPECT_EQ(recorder.Count(), 0u);
  EXPECT_EQ(FileText(ConfigIniPath(install.Directory())), configBefore);
  auto blockAfter = BlockNow();
  ASSERT_TRUE(blockAfter);
  EXPECT_EQ(std::memcmp(blockBefore.get(), blockAfter.get(), sizeof(ConfigModel)), 0);
}

TEST_F(DispatchE2e, AMacroKeyShowsItsNamesOnTheDisplay) {
  ASSERT_TRUE(Start());
  osd.Clear();
  tools::InputRecorder recorder;
  EmulatorSays("press 5");
  ASSERT_TRUE(WaitFor([&] { return !osd.Messages().empty() && recorder.Count() >= 2; }, 5000));
  EXPECT_EQ(osd.Messages(), (std::vector<ReceivedMessage>{{UM_OSD_SHOW, 70, 0}}));
  EXPECT_EQ(ConfigText("MacroOSD", "KeyName"), "Row1 - M4");
  EXPECT_EQ(ConfigText("MacroOSD", "SetName"), "Set One");
  EXPECT_EQ(ConfigText("MacroOSD", "SubName"), "Macro A");
}

TEST_F(DispatchE2e, AKeyboardKeptLayerRunsNothingButShowsTheKeyboardsMacro) {
  ASSERT_TRUE(Start());
  // Layer 1 of profile 5 is moved into the keyboard, and a macro is recorded there on key 5.
  ASSERT_TRUE(Apply([](ConfigModel& model) { model.profiles[4].layers[0].hddKeyboard = 1; }));
  EmulatorSays("record 5 1 5");
  ASSERT_TRUE(WaitFor([] {
    auto block = BlockNow();
    return block && block->profiles[4].layers[0].sMacroKeyInfo[4].functionCode == 32;
  }, 20000));
  EmulatorSays("profile 5");
  ASSERT_TRUE(WaitFor([&] { return Setting("CurrentProfile") == 4; }, 5000));
  osd.Clear();
  tools::InputRecorder recorder;
  EmulatorSays("press 14");  // the calculator key in layers kept on the PC
  EmulatorSays("press 5");
  ASSERT_TRUE(WaitFor([&] { return !osd.Messages().empty(); }, 5000));
  Sleep(500);
  EXPECT_EQ(recorder.Count(), 0u) << "the keyboard carries out this layer's keys itself";
  EXPECT_EQ(osd.Messages(), (std::vector<ReceivedMessage>{{UM_OSD_SHOW, 70, 0}}));
  EXPECT_EQ(ConfigText("MacroOSD", "SetName"), "Keyboard");
  EXPECT_EQ(ConfigText("MacroOSD", "SubName"), "Recorded");
}

TEST_F(DispatchE2e, PresenceReportsActOncePerChange) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ReportPresentAndWaitForTheReadBack());
  Sleep(500);
  std::size_t mark = LogLength();
  EmulatorSays("event 0x70000001");  // present again: nothing
  Sleep(1000);
  // Status polls belong to the periodic LCD send; nothing else may ask the keyboard.
  std::vector<std::string> queries = LogNames("query", mark);
  queries.erase(std::remove(queries.begin(), queries.end(), "status"), queries.end());
  EXPECT_EQ(queries, std::vector<std::string>{});

  option.Clear();
  osd.Clear();
  EmulatorSays("unplug");
  ASSERT_TRUE(WaitFor([&] { return Setting("Device") == 0; }, 5000));
  EmulatorSays("event 0x70000002");  // gone again: nothing more
  Sleep(500);
  EXPECT_EQ(option.Messages(), (std::vector<ReceivedMessage>{{WM_CLOSE, 0, 0}}));
  EXPECT_EQ(osd.Messages(), (std::vector<ReceivedMessage>{{WM_CLOSE, 0, 0}}));

  mark = LogLength();
  EmulatorSays("plug");
  ASSERT_TRUE(WaitFor([&] { return Setting("Device") == 1; }, 5000));
  EXPECT_TRUE(WaitFor([&] {
    auto queries = LogNames("query", mark);
    return std::find(queries.begin(), queries.end(), "firmware version") != queries.end();
  }));
}

TEST_F(DispatchE2e, TheResetJobResetsTheKeyboardAndAnswersTheApplication) {
  ASSERT_TRUE(Start());
  option.Clear();
  const std::size_t mark = LogLength();
  PostMessageA(FindWindowA(nullptr, kMonitorWindowTitle), UM_APPLY_ALL, 1, 0);
  ASSERT_TRUE(WaitFor([&] { return !option.Messages(UM_APPLY_DONE).empty(); }, 20000));
  std::vector<std::string> sends = LogNames("send", mark);
  EXPECT_EQ(sends, (std::vector<std::string>{"keyboard reset", "selection", "access code"}));
}

TEST_F(DispatchE2e, WithNothingOnTheLcdTheIdleScreenIsSentOnce) {
  for (LcdItemPair& pair : model->lcd) pair.item = 255;
  ASSERT_TRUE(Start());
  // An upload ends with the LCD text: the first time it is the idle screen.
  ASSERT_TRUE(Apply([](ConfigModel&) {}));
  EXPECT_EQ(EmulatorSays("lcd"), "|KORVAN          |\n|SET THE RULES   |\n");
  // Later composes send nothing.
  const std::size_t mark = LogLength();
  ASSERT_TRUE(Apply([](ConfigModel&) {}));
  std::vector<std::string> sends = LogNames("send", mark);
  EXPECT_FALSE(sends.empty());
  for (const std::string& name : sends) EXPECT_EQ(name.rfind("LCD", 0), std::string::npos) << name;
}

// A profile key switches to its slot's current layer and tells the keyboard; the key of
// the slot already current does nothing.
TEST_F(DispatchE2e, AProfileKeySwitchesTheKeyboardToItsSlot) {
  model->profiles[0].layers[0].macroKeyInfo[7].functionCode = kFunctionProfile1 + 3;  // key 8: slot 4
  model->profiles[0].layers[0].macroKeyInfo[8].functionCode = kFunctionProfile1;      // key 9: slot 1
  ASSERT_TRUE(Start());
  option.Clear();
  osd.Clear();
  const std::size_t mark = LogLength();
  EmulatorSays("press 9");
  Sleep(1000);
  EXPECT_TRUE(osd.Messages().empty()) << "the current slot's key switched";
  for (const std::string& name : LogNames("send", mark)) EXPECT_NE(name, "selection");

  EmulatorSays("press 8");
  ExpectSwitchedTo(3, 0);  // the slot's current layer, as read back from the keyboard
}

TEST_F(DispatchE2e, AGameInTheForegroundSwitchesToItsLayer) {
  std::strcpy(model->profiles[3].layers[2].gameFile, "  C:\\Games\\zunogame.exe ");
  ASSERT_TRUE(Start());
  option.Clear();
  osd.Clear();
  const std::string game = install.Directory() + "zunogame.exe";
  std::error_code error;
  std::filesystem::copy_file(e2e::DistDirectory() + "..\\e2e\\media_player_standin.exe", game, error);
  UniqueHandle process = install.Start("zunogame.exe");
  ASSERT_TRUE(process);
  HWND gameWindow = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (gameWindow = FindWindowA("QWidget", nullptr)) != nullptr; }, 10000));
  SetForegroundWindow(gameWindow);
  ASSERT_TRUE(WaitFor([&] { return !osd.Messages(UM_OSD_SHOW).empty(); }, 10000))
      << "foreground window " << GetForegroundWindow() << ", the game's " << gameWindow;
  ExpectSwitchedTo(3, 2);
  TerminateProcess(process.Get(), 0);
}

TEST_F(DispatchE2e, WmCloseEndsTheServiceQuicklyAndClosesItsCompanions) {
  RecordingWindow clock{kClockWindowTitle};
  RecordingWindow cpu{kCpuRamWindowTitle};
  RecordingWindow pop3{kPop3WindowTitle};
  RecordingWindow skype{kSkypeWindowTitle};
  ASSERT_TRUE(Start());
  for (RecordingWindow* window : {&option, &osd, &clock, &cpu, &pop3, &skype}) window->Clear();
  const DWORD start = GetTickCount();
  PostMessageA(FindWindowA(nullptr, kMonitorWindowTitle), WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(service.Get(), 10000), WAIT_OBJECT_0);
  EXPECT_LT(GetTickCount() - start, 3000u);
  for (RecordingWindow* window : {&option, &osd, &clock, &cpu, &pop3, &skype})
    EXPECT_EQ(window->Messages(WM_CLOSE).size(), 1u);
  DWORD code = 0;
  GetExitCodeProcess(service.Get(), &code);
  EXPECT_EQ(code, 0u);
}

TEST_F(DispatchE2e, AConsoleDisconnectEndsAPlayingMacroWithItsKeysReleased) {
  ExpectAnEarlyEndLetsGo([](HWND service) { PostMessageA(service, 0x02B1, 2, 0); });
}

TEST_F(DispatchE2e, ClosingTheServiceEndsAPlayingMacroWithItsKeysReleased) {
  ExpectAnEarlyEndLetsGo([](HWND service) { PostMessageA(service, WM_CLOSE, 0, 0); });
}

// Ctrl+Shift+F5 on key 12 with its 100 ms steps, at real speed.
// A stream of mixed events at full speed: macro keys of two macros whose presses and
// releases balance (one holds a key across others), pause and resume, stop, profile and
// layer reports, and presence reports. Afterwards each key the macros use went down and up
// in turn (never twice the same way, so no event was sent twice) and is up; the service
// answers; and config.ini, the profile files and the shared block all hold the profile and
// layers the reports left. ZUNO_STRESS_EVENTS sets the length (4,000 unless told; make bench runs 20,000).
TEST_F(DispatchE2e, AStreamOfMixedEventsLeavesNoKeyDownAndTheFilesInStepWithTheBlock) {
  int total = 4000;
  if (const char* told = std::getenv("ZUNO_STRESS_EVENTS")) total = std::max(1, std::atoi(told));
  constexpr std::uint8_t kA = 0x04, kB = 0x05, kC = 0x06, kD = 0x07;  // keys a, b, c, d
  model->settings[Setting::OnScreenMenu] = 0;
  for (ProfileRecord& profile : model->profiles)
    for (LayerRecord& layer : profile.layers) {
      layer.hddKeyboard = 0;
      SetEvents(SetMacro(layer.macroKeyInfo[4], "Stress", "Taps"), {{kA, 1, 2}, {kA, 2, 2}, {kB, 1, 2}, {kB, 2, 2}});
      SetEvents(SetMacro(layer.macroKeyInfo[5], "Stress", "Hold"), {{kC, 1, 3}, {kD, 1, 3}, {kD, 2, 3}, {kC, 2, 3}});
    }
  ASSERT_TRUE(Start());
  // The first presence report after the start reads the keyboard back (its selection too):
  // let that pass first, so that every report of the stream is a repeat.
  ASSERT_TRUE(ReportPresentAndWaitForTheReadBack());
  Sleep(300);

  // The stream, from a fixed seed; the profile and layers it leaves are followed here.
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  int profile = 0;
  int layers[kProfileCount] = {};
  {
    auto block = BlockNow();
    ASSERT_TRUE(block);
    profile = block->settings[Setting::CurrentProfile];
    for (int p = 0; p < kProfileCount; ++p) layers[p] = block->profiles[p].currentLayer;
  }
  std::vector<std::uint32_t> words;
  for (int i = 0; i < total; ++i) {
    const std::uint32_t pick = next(100);
    if (pick < 20) words.push_back(0x03000005);       // macro "Taps" pressed
    else if (pick < 30) words.push_back(0x03000105);  // and released
    else if (pick < 50) words.push_back(0x03000006);  // macro "Hold" pressed
    else if (pick < 60) words.push_back(0x03000106);
    else if (pick < 70) words.push_back(0x0C000001);  // pause or resume
    else if (pick < 78) words.push_back(0x0D000001);  // stop
    else if (pick < 86) {
      profile = static_cast<int>(next(kProfileCount));
      words.push_back(0x01000000u | static_cast<std::uint32_t>(profile + 1));
    } else if (pick < 94) {
      layers[profile] = static_cast<int>(next(kLayerCount));
      words.push_back(0x02000000u | static_cast<std::uint32_t>(layers[profile] + 1));
    } else {
      words.push_back(0x70000001);  // present, again
    }
  }

  tools::InputRecorder recorder;
  const DWORD start = GetTickCount();
  for (std::size_t at = 0; at < words.size(); at += 40) {
    std::string line = "event";
    char word[16];
    for (std::size_t i = at; i < std::min(words.size(), at + 40); ++i) {
      std::snprintf(word, sizeof word, " 0x%08X", static_cast<unsigned>(words[i]));
      line += word;
    }
    ASSERT_NE(EmulatorSays(line), "") << "the emulator refused " << line;
  }
  // A stop, then the calculator key as a mark: once its input arrives, every event before
  // it has been taken.
  EmulatorSays("event 0x0D000001");
  EmulatorSays("press 14");
  auto calculatorSeen = [&] {
    for (const tools::RecordedInput& input : recorder.Events())
      if (!input.mouse && input.virtualKey == VK_LAUNCH_APP2) return true;
    return false;
  };
  ASSERT_TRUE(WaitFor(calculatorSeen, 120000)) << "the service did not get through the stream";
  const DWORD taken = GetTickCount() - start;
  Sleep(500);  // a macro stopped at the end lets go of its keys

  std::map<DWORD, std::vector<bool>> ups;
  for (const tools::RecordedInput& input : recorder.Events())
    if (!input.mouse) ups[input.virtualKey].push_back(input.up);
  int macroInputs = 0;
  for (DWORD key : {DWORD{'A'}, DWORD{'B'}, DWORD{'C'}, DWORD{'D'}}) {
    const std::vector<bool>& sequence = ups[key];
    macroInputs += static_cast<int>(sequence.size());
    for (std::size_t i = 0; i < sequence.size(); ++i)
      ASSERT_EQ(sequence[i], i % 2 == 1) << static_cast<char>(key) << " event " << i << " of " << sequence.size();
    EXPECT_EQ(sequence.size() % 2, 0u) << static_cast<char>(key) << " is left down";
    EXPECT_EQ(GetAsyncKeyState(static_cast<int>(key)) & 0x8000, 0) << static_cast<char>(key);
  }
  EXPECT_GT(macroInputs, total / 10) << "the macros hardly played";
  std::printf("  %d events taken in %lu ms; %d macro key inputs\n", total + 2, taken, macroInputs);

  // The service answers its window's messages.
  DWORD_PTR result = 0;
  EXPECT_NE(SendMessageTimeoutA(FindWindowA(nullptr, kMonitorWindowTitle), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000,
                                &result),
            0);
  // The block, config.ini and the profile files agree with what the reports left.
  auto block = BlockNow();
  ASSERT_TRUE(block);
  auto files = std::make_unique<ConfigModel>();
  ClearConfig(*files);
  ASSERT_TRUE(LoadConfig(*files, install.Directory()));
  EXPECT_EQ(block->settings[Setting::CurrentProfile], profile);
  EXPECT_EQ(files->settings[Setting::CurrentProfile], profile);
  for (int p = 0; p < kProfileCount; ++p) {
    EXPECT_EQ(block->profiles[p].currentLayer, layers[p]) << "profile " << p;
    EXPECT_EQ(files->profiles[p].currentLayer, layers[p]) << "profile " << p;
  }
}

TEST(ShortcutE2e, AShortcutPressesItsModifiersInOrderWith100MsSteps) {
  SetEnvironmentVariableA("ZUNO_TIME_SCALE", "1");
  e2e::ServiceHarness harness;
  ASSERT_TRUE(harness.StartEmulator());
  auto model = std::make_unique<ConfigModel>();
  ClearConfig(*model);
  SetDefaultConfig(*model);
  KeyRecord& key = model->profiles[0].layers[0].macroKeyInfo[11];
  key.functionCode = 24;
  key.eventCount = 1;
  key.events[0] = {kF5, 0x30, 0};  // Ctrl (0x10) and Shift (0x20)
  ASSERT_TRUE(SaveConfig(*model, harness.install.Directory()));
  ASSERT_TRUE(harness.StartServiceOnKeyboard());
  std::vector<tools::RecordedInput> events;
  {
    tools::InputRecorder recorder;
    EmulatorSays("press 12");
    EXPECT_TRUE(WaitFor([&] { return recorder.Count() >= 6; }, 5000));
    Sleep(300);
    events = recorder.Events();
  }
  harness.StopAll();
  SetEnvironmentVariableA("ZUNO_TIME_SCALE", "50");
  ASSERT_EQ(events.size(), 6u);
  auto generic = [](DWORD key) -> DWORD {
    if (key == VK_LCONTROL || key == VK_RCONTROL) return VK_CONTROL;
    if (key == VK_LSHIFT || key == VK_RSHIFT) return VK_SHIFT;
    return key;
  };
  const std::pair<DWORD, bool> expected[] = {{VK_CONTROL, false}, {VK_SHIFT, false}, {VK_F5, false},
                                             {VK_F5, true},       {VK_SHIFT, true},  {VK_CONTROL, true}};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(generic(events[i].virtualKey), expected[i].first) << "event " << i;
    EXPECT_EQ(events[i].up, expected[i].second) << "event " << i;
    if (i > 0) {
      EXPECT_NEAR(static_cast<double>(events[i].timeUs - events[i - 1].timeUs) / 1000.0, 100.0, 20.0) << "event " << i;
    }
  }
}

}  // namespace
}  // namespace zuno
