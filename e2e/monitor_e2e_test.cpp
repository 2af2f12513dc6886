// ZunoMonitor.exe on the emulated keyboard, observed only from outside: its window, the
// INI files, the shared block and the emulator's packet log.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/config_store.h"
#include "core/file_io.h"
#include "core/ini_file.h"
#include "core/key_codes.h"
#include "core/process_links.h"
#include "core/win32/shared_block.h"
#include "e2e/recording_window.h"
#include "e2e/service_harness.h"
#include "sim/win32/control_client.h"
#include "tools/win32/input_recorder.h"
#include "winui/gdi.h"

namespace zuno {
namespace {

using e2e::EmulatorSays;
using e2e::Installation;
using e2e::LogLength;
using e2e::LogNames;
using e2e::WaitFor;
using e2e::WaitForReadBack;

class MonitorE2e : public ::testing::Test, public e2e::ServiceHarness {
 protected:
  static void SetUpTestSuite() { SetEnvironmentVariableA("ZUNO_TIME_SCALE", "50"); }

  void SetUp() override {
    ASSERT_TRUE(StartEmulator());
    // A prepared configuration: a named profile the keyboard knows nothing of.
    IniFile(ProfileFilePath(install.Directory(), 0)).WriteString("Setting", "ProFileName", "E2E Profile");
  }
  void TearDown() override { StopAll(); }
};

// The query names of the emulator's log, in order.
std::vector<std::string> QueriesInLog() {
  std::vector<std::string> queries;
  std::istringstream log(EmulatorSays("log"));
  for (std::string line; std::getline(log, line);) {
    if (line.find(" query ") == std::string::npos) continue;
    queries.push_back(line.substr(line.find(" | ") + 3));
  }
  return queries;
}

bool InOrder(const std::vector<std::string>& seen, const std::vector<std::string>& wanted) {
  std::size_t next = 0;
  for (const std::string& name : seen)
    if (next < wanted.size() && name.rfind(wanted[next], 0) == 0) ++next;
  return next == wanted.size();
}

TEST_F(MonitorE2e, StartsOnTheKeyboardAndReadsItsSettingsBack) {
  ASSERT_TRUE(StartService());
  EXPECT_TRUE(WaitFor([&] { return Setting("Device") == 1; }));
  EXPECT_EQ(Setting("FWVersion"), 107);

  auto block = win32::SharedBlock::Open();
  ASSERT_TRUE(block);
  auto model = std::make_unique<ConfigModel>();
  ASSERT_TRUE(block->CopyOut(*model));
  EXPECT_STREQ(model->profiles[0].profileName, "E2E Profile");
  EXPECT_STREQ(model->profiles[1].profileName, "Default2");

  // The read-back job: settings, firmware, selection, Esc switch, storage types, in order.
  EXPECT_TRUE(WaitFor([] {
    return InOrder(QueriesInLog(), {"general settings", "firmware version", "selection", "Esc switch", "storage types"});
  })) << EmulatorSays("log");

  // A second service ends at once and leaves the first one's block alone.
  UniqueHandle second = install.Start("ZunoMonitor.exe");
  ASSERT_TRUE(second);
  EXPECT_EQ(WaitForSingleObject(second.Get(), 10000), static_cast<DWORD>(WAIT_OBJECT_0));
  ASSERT_TRUE(block->CopyOut(*model));
  EXPECT_STREQ(model->profiles[0].profileName, "E2E Profile");
}

TEST_F(MonitorE2e, FollowsProfileChangesMadeOnTheKeyboardAndClosesOnRequest) {
  ASSERT_TRUE(StartService());
  ASSERT_TRUE(WaitFor([&] { return Setting("Device") == 1; }));
  EXPECT_NE(EmulatorSays("profile 3"), "");
  EXPECT_TRUE(WaitFor([&] { return Setting("CurrentProfile") == 2; }));
  auto block = win32::SharedBlock::Open();
  ASSERT_TRUE(block);
  auto model = std::make_unique<ConfigModel>();
  EXPECT_TRUE(WaitFor([&] { return block->CopyOut(*model) && model->settings[Setting::CurrentProfile] == 2; }));

  PostMessageA(FindWindowA(nullptr, kMonitorWindowTitle), WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(service.Get(), 15000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(FindWindowA(nullptr, kMonitorWindowTitle), nullptr);
}

TEST_F(MonitorE2e, AnApplyOfTheBacklightSendsOnlyWhatChanged) {
  e2e::RecordingWindow option{kOptionWindowTitle};
  ASSERT_TRUE(StartServiceAndPublishReadBack(option)) << EmulatorSays("log");
  const std::size_t mark = LogLength();
  ASSERT_TRUE(e2e::ApplyThroughBlock(option, [](ConfigModel& model) {
    model.settings[Setting::LogoBrightness] = 1;
    model.globalSettingsChanged = 1;
  }));

  std::vector<std::string> sends;
  for (const std::string& name : LogNames("send", mark))
    if (name.rfind("LCD text", 0) != 0) sends.push_back(name);
  EXPECT_EQ(sends, (std::vector<std::string>{"general settings", "storage types", "access code"}));
  EXPECT_NE(EmulatorSays("state").find("LogoBrightness=1 "), std::string::npos) << EmulatorSays("state");
}

// Only the flagged keys of profile slot 5 reach the keyboard; flags of other slots are the
// PC's own and send nothing.
TEST_F(MonitorE2e, AnApplySendsExactlyTheFlaggedKeysOfSlotFive) {
  e2e::RecordingWindow option{kOptionWindowTitle};
  ASSERT_TRUE(StartServiceAndPublishReadBack(option)) << EmulatorSays("log");
  const std::size_t mark = LogLength();
  ASSERT_TRUE(e2e::ApplyThroughBlock(option, [](ConfigModel& model) {
    LayerRecord& kept = model.profiles[4].layers[1];
    kept.hddKeyboard = 1;
    for (int key : {3, 40}) {
      kept.sMacroKeyInfo[key].functionCode = kFunctionCalculator;
      model.keyChangedB[KeyFlagIndex(4, 1, key)] = 1;
    }
    kept.sMacroKeyInfo[5].functionCode = kFunctionCalculator;  // changed, but not flagged
    model.keyChangedB[KeyFlagIndex(1, 0, 2)] = 1;
  }));

  std::vector<std::string> firstChunks;
  for (const std::string& name : LogNames("send", mark))
    if (name.rfind("key-record chunk 1 ", 0) == 0) firstChunks.push_back(name);
  EXPECT_EQ(firstChunks, (std::vector<std::string>{"key-record chunk 1 (selector 17, key 3)",
                                                   "key-record chunk 1 (selector 17, key 40)"}));
  for (const char* key : {"4", "41"})
    EXPECT_NE(EmulatorSays(std::string("key 5 2 ") + key).find("function 3,"), std::string::npos) << key;
  EXPECT_EQ(EmulatorSays("key 5 2 6").find("function 3,"), std::string::npos) << "an unflagged key was sent";
  EXPECT_NE(EmulatorSays("state").find("HDDKeyboard=0,1,0,0"), std::string::npos) << EmulatorSays("state");
}

TEST_F(MonitorE2e, AnApplyWithoutTheKeyboardIsAnsweredAtOnce) {
  emulator.Stop();
  ASSERT_TRUE(StartService());
  ASSERT_TRUE(WaitFor([&] { return Setting("Device") == 0; }));
  e2e::RecordingWindow option{kOptionWindowTitle};
  PostMessageA(FindWindowA(nullptr, kMonitorWindowTitle), UM_APPLY_ALL, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return !option.Messages(UM_APPLY_DONE).empty(); }, 5000));
}

TEST_F(MonitorE2e, AppletLinesReachTheLcd) {
  // Row 1 shows Skype notices, row 2 the profile and layer.
  IniFile config(ConfigIniPath(install.Directory()));
  const LcdItemPair skype{0, 6}, profileLayer{3, 4};
  config.WriteStruct("LCDInfoSetting", "LCD0", &skype, sizeof skype);
  config.WriteStruct("LCDInfoSetting", "LCD3", &profileLayer, sizeof profileLayer);
  ASSERT_TRUE(StartService());
  ASSERT_TRUE(WaitFor([&] { return Setting("Device") == 1; }));
  // Notices wait while a device job runs; the start-up read-back has to be over.
  ASSERT_TRUE(WaitForReadBack());
  HWND service = FindWindowA(nullptr, kMonitorWindowTitle);
  auto send = [&](std::uint8_t item, const char* text, DWORD size) {
    LcdLineRecord record = MakeLcdLine(item, text, std::strlen(text));
    COPYDATASTRUCT data{0, size, &record};
    return SendMessageA(service, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  };

  EXPECT_EQ(send(6, "CALL: bob", 20), TRUE) << "always answered";
  Sleep(500);
  EXPECT_EQ(EmulatorSays("lcd").find("bob"), std::string::npos) << "a 20-byte record changes nothing";

  EXPECT_EQ(send(6, "CALL: alice", sizeof(LcdLineRecord)), TRUE);
  EXPECT_TRUE(WaitFor([] { return EmulatorSays("lcd") == "|CALL: alice     |\n|Profile1/Layer1 |\n"; }))
      << EmulatorSays("lcd");

  // Host mode 1: the keyboard shows none of the host's texts, and none are sent.
  EmulatorSays("hostmode 1");
  Sleep(500);
  const std::size_t mark = LogLength();
  send(6, "CALL: carol", sizeof(LcdLineRecord));
  Sleep(1000);
  EXPECT_TRUE(LogNames("send", mark).empty());
}

// Lines other than Skype notices wait for the periodic send (every minute, a fiftieth of it
// here).
TEST_F(MonitorE2e, ClockAndCpuLinesShowAtThePeriodicSend) {
  IniFile config(ConfigIniPath(install.Directory()));
  // Row 1 shows the clock (item 0), row 2 the CPU load (item 1); the other slots nothing.
  const std::uint8_t items[kLcdSlotCount] = {0, 0xFF, 0xFF, 1, 0xFF, 0xFF};
  for (int slot = 0; slot < kLcdSlotCount; ++slot) {
    const LcdItemPair pair{static_cast<std::uint8_t>(slot), items[slot]};
    config.WriteStruct("LCDInfoSetting", ("LCD" + std::to_string(slot)).c_str(), &pair, sizeof pair);
  }
  // No applet is installed: the test hands the service their lines itself.
  for (const char* applet : {"ZunoLCDClock.exe", "ZunoLCDCpu.exe"})
    DeleteFileA((install.Directory() + "Applets\\" + applet).c_str());
  ASSERT_TRUE(StartServiceOnKeyboard());
  HWND service = FindWindowA(nullptr, kMonitorWindowTitle);
  for (auto [item, text] : {std::pair<std::uint8_t, const char*>{0, "12:30 SAT 12/12"}, {1, "CPU LOAD: 7%   "}}) {
    LcdLineRecord record = MakeLcdLine(item, text, std::strlen(text));
    COPYDATASTRUCT data{0, sizeof record, &record};
    SendMessageA(service, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  }
  EXPECT_TRUE(WaitFor([] { return EmulatorSays("lcd") == "|12:30 SAT 12/12 |\n|CPU LOAD: 7%    |\n"; }, 5000))
      << EmulatorSays("lcd");
}

// The updater is started with the argument the versions call for.
TEST_F(MonitorE2e, TheFirmwareCheckStartsTheUpdaterWhenVersionsDiffer) {
  const std::string standIn = e2e::DistDirectory() + "..\\e2e\\program_standin.exe";
  struct Case {
    const char* keyboard;
    const char* updater;  // nullptr: no FWUpdate\config.ini
    const char* expected;  // "" : the updater is not started
  };
  const Case cases[] = {{"107", "107", ""}, {"104", "105", "1"}, {"107", "100", "0"}, {"107", nullptr, "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyboard) + " / " + (c.updater ? c.updater : "none"));
    Installation fresh;
    CreateDirectoryA((fresh.Directory() + "FWUpdate").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(standIn.c_str(), (fresh.Directory() + "FWUpdate\\ZunoUpdate.exe").c_str(), FALSE));
    if (c.updater)
      IniFile(UpdaterConfigPath(fresh.Directory())).WriteString("Firmware", "Version", c.updater);
    else
      DeleteFileA(UpdaterConfigPath(fresh.Directory()).c_str());  // the shipped one
    ASSERT_TRUE(emulator.Start(std::string("--version ") + c.keyboard));
    UniqueHandle process = fresh.Start("ZunoMonitor.exe");
    ASSERT_TRUE(WaitFor([&] { return IniFile(ConfigIniPath(fresh.Directory())).ReadInt("Setting", "Device", 0) == 1; }));
    const std::string args = fresh.Directory() + "FWUpdate\\ZunoUpdate.exe.args";
    if (*c.expected) {
      EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(args).value_or("") == std::string(c.expected) + "\n"; }))
          << ReadWholeFile(args).value_or("(not started)");
    } else {
      Sleep(1000);
      EXPECT_FALSE(ReadWholeFile(args)) << "started without a reason";
    }
    PostMessageA(FindWindowA(nullptr, kMonitorWindowTitle), WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.Get(), 15000), static_cast<DWORD>(WAIT_OBJECT_0));
  }
}

// ZunoOption.exe is started by the command line "1", the keyboard's configure key and a
// double click on the tray icon, each time it is not running; a running one is not started
// again.
TEST_F(MonitorE2e, TheConfigurationApplicationIsStartedWhenItIsNotRunning) {
  const std::string standIn = e2e::DistDirectory() + "..\\e2e\\program_standin.exe";
  ASSERT_TRUE(CopyFileA(standIn.c_str(), (install.Directory() + "ZunoOption.exe").c_str(), FALSE));
  const std::string args = install.Directory() + "ZunoOption.exe.args";
  // The updater's version equals the keyboard's: an updater start would take the place of
  // the configuration application's.
  CreateDirectoryA((install.Directory() + "FWUpdate").c_str(), nullptr);
  IniFile(UpdaterConfigPath(install.Directory())).WriteString("Firmware", "Version", "107");
  auto starts = [&] {
    const std::string text = ReadWholeFile(args).value_or("");
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  };
  ASSERT_TRUE(StartService("1"));
  ASSERT_TRUE(WaitFor([&] { return Setting("Device") == 1; }));
  EXPECT_TRUE(WaitFor([&] { return starts() == 1; })) << starts();
  ASSERT_TRUE(WaitForReadBack());

  EmulatorSays("configure");
  EXPECT_TRUE(WaitFor([&] { return starts() == 2; })) << starts();
  PostMessageA(FindWindowA(nullptr, kMonitorWindowTitle), UM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(WaitFor([&] { return starts() == 3; })) << starts();
  EXPECT_EQ(ReadWholeFile(args).value_or(""), "\n\n\n") << "started without arguments";

  e2e::RecordingWindow option(kOptionWindowTitle);
  EmulatorSays("configure");
  EmulatorSays("event 0x06000000");  // a configure report with value 0 starts nothing
  Sleep(1000);
  EXPECT_EQ(starts(), 3) << "started again while its window exists";
}

// Whether the shell's notification area holds the service's icon: the shell takes a change
// of an icon (here one that changes nothing) only for an icon it has.
bool TrayIconShown(HWND service) {
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof data;
  data.hWnd = service;
  data.uID = kTrayIconId;
  return service && Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

// Opens the tray menu as the shell does on a right click on the icon, and clicks its first
// entry ("Configuration") or its last ("Exit") with the pointer.
bool ChooseFromTrayMenu(HWND service, bool last) {
  PostMessageA(service, UM_TRAY_NOTIFY, kTrayIconId, WM_RBUTTONDOWN);
  HWND menu = nullptr;
  if (!WaitFor([&] { return (menu = FindWindowA("#32768", nullptr)) && IsWindowVisible(menu); }, 5000))
    return false;
  Sleep(200);
  RECT r;
  GetWindowRect(menu, &r);
  const int x = r.left + 20;
  const int y = last ? r.bottom - 10 : r.top + 10;
  INPUT inputs[3]{};
  for (INPUT& input : inputs) input.type = INPUT_MOUSE;
  inputs[0].mi.dx = static_cast<LONG>(x * 65536 / GetSystemMetrics(SM_CXSCREEN));
  inputs[0].mi.dy = static_cast<LONG>(y * 65536 / GetSystemMetrics(SM_CYSCREEN));
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &inputs[0], sizeof inputs[0]);
  Sleep(100);
  SendInput(2, &inputs[1], sizeof inputs[0]);
  return WaitFor([] {
    HWND open = FindWindowA("#32768", nullptr);
    return !open || !IsWindowVisible(open);
  }, 5000);
}

// The tray icon shows once the keyboard is open; its menu starts the configuration
// application and ends the service, which takes its icon away.
TEST_F(MonitorE2e, TheTrayIconAndItsMenu) {
  const std::string standIn = e2e::DistDirectory() + "..\\e2e\\program_standin.exe";
  ASSERT_TRUE(CopyFileA(standIn.c_str(), (install.Directory() + "ZunoOption.exe").c_str(), FALSE));
  CreateDirectoryA((install.Directory() + "FWUpdate").c_str(), nullptr);
  IniFile(UpdaterConfigPath(install.Directory())).WriteString("Firmware", "Version", "107");
  const std::string args = install.Directory() + "ZunoOption.exe.args";
  auto starts = [&] {
    const std::string text = ReadWholeFile(args).value_or("");
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  };
  EmulatorSays("unplug");
  ASSERT_TRUE(StartService());
  HWND window = FindWindowA(nullptr, kMonitorWindowTitle);
  Sleep(1000);
  EXPECT_FALSE(TrayIconShown(window)) << "an icon without a keyboard";
  EmulatorSays("plug");
  PostMessageA(window, WM_DEVICECHANGE, 0x0007, 0);  // DBT_DEVNODES_CHANGED
  ASSERT_TRUE(WaitFor([&] { return Setting("Device") == 1; })) << EmulatorSays("log") << EmulatorSays("state");
  EXPECT_TRUE(WaitFor([&] { return TrayIconShown(window); }))
      << "the shell's tray window " << (FindWindowA("Shell_TrayWnd", nullptr) ? "is" : "is not")
      << " there; the service's window " << (IsWindow(window) ? "is" : "is not");

  ASSERT_TRUE(ChooseFromTrayMenu(window, /*last=*/false));
  EXPECT_TRUE(WaitFor([&] { return starts() == 1; })) << starts();
  ASSERT_TRUE(ChooseFromTrayMenu(window, /*last=*/true));
  EXPECT_EQ(WaitForSingleObject(service.Get(), 15000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_FALSE(TrayIconShown(window));
}

TEST_F(MonitorE2e, ConsoleDisconnectClosesTheKeyboardAndConnectOpensIt) {
  ASSERT_TRUE(StartService());
  ASSERT_TRUE(WaitFor([&] { return Setting("Device") == 1; }));
  HWND service = FindWindowA(nullptr, kMonitorWindowTitle);
  ASSERT_TRUE(WaitForReadBack());
  PostMessageA(service, 0x02B1, 2, 0);  // WM_WTSSESSION_CHANGE, console disconnect
  EXPECT_TRUE(WaitFor([&] { return Setting("Device") == 0; }));
  {
    // The driver is closed: a key pressed meanwhile is never carried out.
    tools::InputRecorder recorder;
    EmulatorSays("press 14");  // the calculator key
    Sleep(1000);
    EXPECT_EQ(recorder.Count(), 0u);
  }
  const std::size_t mark = LogLength();
  PostMessageA(service, 0x02B1, 1, 0);  // console connect
  EXPECT_TRUE(WaitFor([&] { return Setting("Device") == 1; }));
  EXPECT_TRUE(WaitFor([&] { return InOrder(LogNames("query", mark), {"general settings", "storage types"}); }))
      << "the settings are read back again";
}

TEST_F(MonitorE2e, AnUnpluggedKeyboardEndsTheUploadWithoutANewAccessCode) {
  e2e::RecordingWindow option{kOptionWindowTitle};
  ASSERT_TRUE(StartServiceAndPublishReadBack(option));
  ASSERT_TRUE(WaitFor([] { return FindWindowA(nullptr, kOsdWindowTitle) != nullptr; })) << "ZunoOSD.exe started";
  const std::string code = IniFile(ConfigIniPath(install.Directory())).ReadString("HidAccessCode", "Code", "");
  ASSERT_FALSE(code.empty());

  // Ten changed keys of profile 5's first layer: each record takes its time to store.
  auto block = win32::SharedBlock::Open();
  ASSERT_TRUE(block);
  auto model = std::make_unique<ConfigModel>();
  ASSERT_TRUE(block->CopyOut(*model));
  for (int key = 0; key < 10; ++key) model->keyChangedB[KeyFlagIndex(4, 0, key)] = 1;
  ASSERT_TRUE(block->CopyIn(*model));
  const std::size_t mark = LogLength();
  PostMessageA(FindWindowA(nullptr, kMonitorWindowTitle), UM_APPLY_ALL, 0, 0);
  ASSERT_TRUE(WaitFor([&] {
    for (const std::string& name : LogNames("send", mark))
      if (name.rfind("key-record chunk", 0) == 0) return true;
    return false;
  }));
  EmulatorSays("unplug");
  EXPECT_TRUE(WaitFor([&] { return Setting("Device") == 0; }));
  Sleep(1000);
  int chunks = 0;
  for (const std::string& name : LogNames("send", mark)) chunks += name.rfind("key-record chunk", 0) == 0;
  EXPECT_LT(chunks, 10) << "the upload went on";
  EXPECT_EQ(IniFile(ConfigIniPath(install.Directory())).ReadString("HidAccessCode", "Code", ""), code);
  // The companions are closed with the keyboard.
  EXPECT_FALSE(option.Messages(WM_CLOSE).empty()) << "the configuration application was not closed";
  EXPECT_TRUE(WaitFor([] { return FindWindowA(nullptr, kOsdWindowTitle) == nullptr; })) << "ZunoOSD.exe still runs";
}

// Closing ends the service within 3 s whatever the keyboard answers: here at real speed,
// with a keyboard reset running (70 s of waiting), a second one queued behind it, and every
// status poll answered busy.
TEST_F(MonitorE2e, ClosingEndsTheServiceWithinThreeSecondsWhateverTheKeyboardAnswers) {
  SetEnvironmentVariableA("ZUNO_TIME_SCALE", "1");
  const bool started = StartServiceOnKeyboard();
  SetEnvironmentVariableA("ZUNO_TIME_SCALE", "50");
  ASSERT_TRUE(started) << EmulatorSays("log");
  HWND window = FindWindowA(nullptr, kMonitorWindowTitle);
  const std::size_t mark = LogLength();
  PostMessageA(window, UM_APPLY_ALL, 1, 0);
  PostMessageA(window, UM_APPLY_ALL, 1, 0);
  ASSERT_TRUE(WaitFor([&] { return !LogNames("send", mark).empty(); })) << "the reset began";
  EmulatorSays("busy 1000");
  const DWORD start = GetTickCount();
  PostMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(service.Get(), 15000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_LT(GetTickCount() - start, 3000u);
  EmulatorSays("busy 0");
}

// The keys a recorder saw, left and right modifiers named as the generic key.
struct Key {
  DWORD virtualKey;
  bool up;
  bool extended;
  bool operator==(const Key&) const = default;
};
std::vector<Key> KeysSeen(tools::InputRecorder& recorder) {
  std::vector<Key> keys;
  for (const tools::RecordedInput& input : recorder.Events()) {
    if (input.mouse) continue;
    DWORD key = input.virtualKey;
    if (key == VK_LSHIFT || key == VK_RSHIFT) key = VK_SHIFT;
    if (key == VK_LCONTROL || key == VK_RCONTROL) key = VK_CONTROL;
    keys.push_back({key, input.up, input.extended});
  }
  return keys;
}

TEST_F(MonitorE2e, KeyFunctionsBecomeSyntheticInput) {
  ASSERT_TRUE(StartService());
  ASSERT_TRUE(WaitFor([&] { return Setting("Device") == 1; }));
  ASSERT_TRUE(WaitForReadBack());
  {
    tools::InputRecorder recorder;
    EmulatorSays("press 14");  // key index 13: the calculator, pressed once as an extended key
    EXPECT_TRUE(WaitFor([&] { return recorder.Count() >= 2; }, 5000));
    Sleep(300);
    EXPECT_EQ(KeysSeen(recorder), (std::vector<Key>{{0xB7, false, true}, {0xB7, true, true}}));
  }
  {
    tools::InputRecorder recorder;
    EmulatorSays("press 13");  // key index 12, standard function: Shift + equals
    EXPECT_TRUE(WaitFor([&] { return recorder.Count() >= 4; }, 5000));
    Sleep(300);
    EXPECT_EQ(KeysSeen(recorder), (std::vector<Key>{{VK_SHIFT, false, false}, {VK_OEM_PLUS, false, false},
                                                    {VK_OEM_PLUS, true, false}, {VK_SHIFT, true, false}}));
  }
}

// Without a keyboard the service waits; a keyboard that arrives later is opened on the
// device-change notice and its settings are read back.
TEST_F(MonitorE2e, WithoutAKeyboardTheServiceWaitsForOneToArrive) {
  emulator.Stop();
  ASSERT_TRUE(StartService());
  EXPECT_TRUE(WaitFor([&] { return Setting("Device") == 0; }));
  auto block = win32::SharedBlock::Open();
  EXPECT_TRUE(block) << "the block exists without a keyboard too";

  ASSERT_TRUE(StartEmulator());
  PostMessageA(FindWindowA(nullptr, kMonitorWindowTitle), WM_DEVICECHANGE, 0x0007, 0);  // DBT_DEVNODES_CHANGED
  EXPECT_TRUE(WaitFor([&] { return Setting("Device") == 1; }));
  EXPECT_TRUE(WaitFor([&] { return InOrder(QueriesInLog(), {"general settings", "selection", "storage types"}); }))
      << EmulatorSays("log");
  EXPECT_TRUE(WaitFor([] { return FindWindowA(nullptr, kOsdWindowTitle) != nullptr; })) << "ZunoOSD.exe started";
}

// The icons the programs load by number or name: the service's tray icon and file icon, the
// applets' and the on-screen display's window icons.
TEST(ProgramIcons, EachInstalledProgramCarriesTheIconItLoads) {
  Installation install;
  const struct {
    const char* program;
    const char* icon;
  } cases[] = {
      {"ZunoMonitor.exe", MAKEINTRESOURCEA(129)},          {"ZunoOSD.exe", MAKEINTRESOURCEA(101)},
      {"ZunoOSD.exe", "SMALL"},                             {"Applets\\ZunoLCDClock.exe", MAKEINTRESOURCEA(107)},
      {"Applets\\ZunoLCDCpu.exe", MAKEINTRESOURCEA(107)}, {"Applets\\ZunoLCDPOP3.EXE", MAKEINTRESOURCEA(107)},
      {"Applets\\ZunoLCDSkype.exe", MAKEINTRESOURCEA(107)}, {"ZunoOption.exe", MAKEINTRESOURCEA(128)},
      {"ZunoOption.exe", MAKEINTRESOURCEA(145)},  // its menus' submenu arrow
  };
  for (const auto& c : cases) {
    const std::string path = install.Directory() + c.program;
    LoadedLibrary module(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(module) << path;
    winui::Icon icon(static_cast<HICON>(LoadImageA(module.Get(), c.icon, IMAGE_ICON, 16, 16, 0)));
    EXPECT_TRUE(icon) << c.program;
  }
}

}  // namespace
}  // namespace zuno
