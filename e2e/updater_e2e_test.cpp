// The firmware updater from outside, against the real service and the emulated keyboard:
// the service's firmware check starts it, the tests click its dialogs with the real pointer,
// and the emulator's loader takes the image. Screenshots of its five dialogs land in this
// build folder's screenshots/.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/config_model.h"
#include "core/config_store.h"
#include "core/key_codes.h"
#include "core/file_io.h"
#include "core/ini_file.h"
#include "core/process_links.h"
#include "e2e/service_harness.h"
#include "sim/win32/control_client.h"
#include "tools/win32/program_windows.h"
#include "tools/win32/screenshot.h"

namespace zuno {
namespace {

using e2e::EmulatorSays;
using e2e::WaitFor;

constexpr const char* kSuccessTitle = "Zuno firmware upgrade success";
constexpr int kSmallWidth = 303;
constexpr int kDownloadWidth = 523;

// The updater's visible dialogs of one width.
std::vector<HWND> UpdaterDialogs(int width) { return tools::ProgramDialogs("ZunoUpdate.exe", width); }

HWND WaitForDialog(int width, DWORD timeoutMs = 20000) {
  HWND found = nullptr;
  WaitFor(
      [&] {
        auto dialogs = UpdaterDialogs(width);
        found = dialogs.empty() ? nullptr : dialogs.front();
        return found != nullptr;
      },
      timeoutMs);
  return found;
}

// The control of the dialog under a point of its client area.
HWND ControlAt(HWND dialog, POINT point) { return ChildWindowFromPointEx(dialog, point, CWP_ALL); }

void Click(HWND dialog, POINT point) { tools::ClickClientPoint(dialog, point); }

constexpr POINT kQuestionOk = {100, 174}, kQuestionCancel = {187, 174}, kSmallOk = {147, 174};
constexpr POINT kSmallClose = {289, 15}, kDownloadClose = {508, 15};

// Whether the emulator carried the command out (EmulatorSays cannot tell an empty answer).
bool EmulatorTakes(const std::string& command) {
  const auto answer = sim::SendControlCommand(command);
  return answer && answer->ok;
}

void Screenshot(HWND window, const char* name) {
  CreateDirectoryA("screenshots", nullptr);
  Sleep(200);  // painted
  EXPECT_TRUE(tools::SaveWindowScreenshot(window, std::string("screenshots\\updater-") + name + ".bmp"));
}

class UpdaterE2e : public ::testing::Test, public e2e::ServiceHarness {
 protected:
  static void SetUpTestSuite() { SetEnvironmentVariableA("ZUNO_TIME_SCALE", "50"); }
  void TearDown() override {
    // A restarted service and an updater left open are not this harness's processes.
    for (int width : {kSmallWidth, kDownloadWidth})
      for (HWND dialog : UpdaterDialogs(width)) {
        DWORD id = 0;
        GetWindowThreadProcessId(dialog, &id);
        UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, id));
        if (process) TerminateProcess(process.Get(), 1);
      }
    StopAll();
    WaitFor([] { return FindWindowA(nullptr, kMonitorWindowTitle) == nullptr; }, 15000);
  }
  std::string Updater() const { return "FWUpdate\\ZunoUpdate.exe"; }
  bool ServiceEnds() { return WaitForSingleObject(service.Get(), 15000) == WAIT_OBJECT_0; }
  // Loader packets that reached the keyboard.
  std::size_t LoaderPackets() {
    std::size_t count = 0;
    for (const std::string& name : e2e::LogNames("send"))
      if (name.rfind("loader", 0) == 0) ++count;
    return count;
  }
  std::size_t ShippedImageLength() {
    return static_cast<std::size_t>(std::filesystem::file_size(install.Directory() + "FWUpdate\\ZunoFirmware.bin"));
  }
};

// The whole update: an older keyboard, the question, the service closed, every block taken,
// the progress bar at the last block, the success dialog waiting for the keyboard, and the
// service started again on the new version. The new firmware comes up with the keyboard's
// memory empty: the restarted service writes the saved layer kept in the keyboard back.
TEST_F(UpdaterE2e, AnOlderKeyboardIsUpdatedAndTheServiceRestarted) {
  ASSERT_TRUE(StartEmulator("--version 105"));
  EmulatorSays("loader-return on-plug");
  ASSERT_TRUE(StartService());
  HWND question = WaitForDialog(kSmallWidth);
  ASSERT_TRUE(question) << "the service's firmware check did not start the updater";
  Screenshot(question, "question");
  // While the question waits, the service reads the keyboard back and saves; then slot 5's
  // first layer is kept in the keyboard with a macro on M-1, as the user left it.
  ASSERT_TRUE(WaitFor([&] { return Setting("Device") == 1; }));
  ASSERT_TRUE(e2e::WaitForReadBack());
  {
    auto saved = std::make_unique<ConfigModel>();
    ClearConfig(*saved);
    ASSERT_TRUE(LoadConfig(*saved, install.Directory()));
    LayerRecord& kept = saved->profiles[4].layers[0];
    kept.hddKeyboard = 1;
    KeyRecord& macro = kept.sMacroKeyInfo[40];
    macro.functionCode = kFunctionMacro;
    SetText(macro.setName, "Raid", 4);
    SetText(macro.macroName, "Opener", 6);
    macro.eventCount = 2;
    macro.events[0] = {0x04, 1, 20};
    macro.events[1] = {0x04, 2, 20};
    ASSERT_TRUE(SaveConfig(*saved, install.Directory()));
  }
  Click(question, kQuestionOk);
  EXPECT_TRUE(ServiceEnds()) << "the updater did not close the service";

  HWND download = WaitForDialog(kDownloadWidth);
  ASSERT_TRUE(download);
  Screenshot(download, "download");
  EXPECT_TRUE(WaitFor([] { return FindWindowA(nullptr, kSuccessTitle) != nullptr; }, 60000));
  HWND success = FindWindowA(nullptr, kSuccessTitle);
  ASSERT_TRUE(success);
  Screenshot(success, "success");

  HWND bar = FindWindowExA(download, nullptr, PROGRESS_CLASSA, nullptr);
  ASSERT_TRUE(bar);
  const std::size_t length = ShippedImageLength();
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), static_cast<LRESULT>((length + 63) / 64 - 1));
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), static_cast<LRESULT>(length / 64));
  const std::string log = EmulatorSays("log");
  EXPECT_EQ(log.find("refused"), std::string::npos) << log.substr(0, 2000);
  EXPECT_EQ(LoaderPackets(), 3 + 2 * ((length + 63) / 64));  // start, size, prepare; header and data per block

  // Until the keyboard is back, neither button takes a click.
  HWND ok = ControlAt(success, kSmallOk);
  HWND close = ControlAt(success, kSmallClose);
  ASSERT_TRUE(ok && ok != success && close && close != success);
  Click(success, kSmallOk);
  Sleep(300);
  EXPECT_TRUE(IsWindow(success));
  EXPECT_FALSE(IsWindowEnabled(ok));
  EXPECT_FALSE(IsWindowEnabled(close));
  EmulatorSays("plug");
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(ok) && IsWindowEnabled(close); }, 5000));
  Click(success, kSmallOk);

  // The service comes back and reads the new version; the settings were backed up first.
  ASSERT_TRUE(WaitFor([] { return FindWindowA(nullptr, kMonitorWindowTitle) != nullptr; }, 20000));
  EXPECT_TRUE(WaitFor([&] { return Setting("FWVersion") == 107; }, 20000)) << Setting("FWVersion");
  EXPECT_TRUE(UpdaterDialogs(kDownloadWidth).empty());
  EXPECT_TRUE(WaitFor([] { return EmulatorSays("key 5 1 41").find("Opener") != std::string::npos; }, 30000))
      << EmulatorSays("key 5 1 41");
  EXPECT_NE(EmulatorSays("state").find("HDDKeyboard=1,0,0,0"), std::string::npos) << EmulatorSays("state");
  EXPECT_TRUE(WaitFor([&] { return !ReadRestoreAfterUpdate(install.Directory()); }, 10000));
  bool backedUp = false;
  for (const auto& entry : std::filesystem::directory_iterator(install.Directory() + "config"))
    if (entry.is_directory() && entry.path().filename().string().rfind("Backup-", 0) == 0)
      backedUp = std::filesystem::exists(entry.path() / "config.ini");
  EXPECT_TRUE(backedUp);
}

// A keyboard that restarts at once, before the success dialog shows, still lets the user
// leave it: the dialog opens with its buttons awake.
TEST_F(UpdaterE2e, AKeyboardBackBeforeTheSuccessDialogShowsLeavesItsButtonsAwake) {
  ASSERT_TRUE(StartEmulator("--version 105"));
  UniqueHandle updater = install.Start(Updater(), "5");
  ASSERT_TRUE(WaitFor([] { return FindWindowA(nullptr, kSuccessTitle) != nullptr; }, 60000));
  HWND success = FindWindowA(nullptr, kSuccessTitle);
  HWND ok = ControlAt(success, kSmallOk);
  ASSERT_TRUE(ok && ok != success);
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(ok) != FALSE; }, 5000));
  Click(success, kSmallOk);
  EXPECT_EQ(WaitForSingleObject(updater.Get(), 10000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(WaitFor([&] { return Setting("FWVersion") == 107; }, 20000)) << Setting("FWVersion");
}

// "0": a notice, the service closed, nothing sent. Cancel in the question: the same.
TEST_F(UpdaterE2e, TheNoticeAndACancelledQuestionCloseTheServiceAndSendNothing) {
  struct Case {
    const char* keyboard;
    POINT button;
    const char* screenshot;
  };
  const Case cases[] = {{"110", kSmallOk, "notice"}, {"105", kQuestionCancel, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyboard);
    ASSERT_TRUE(StartEmulator(std::string("--version ") + c.keyboard));
    ASSERT_TRUE(StartService());
    HWND dialog = WaitForDialog(kSmallWidth);
    ASSERT_TRUE(dialog);
    if (c.screenshot) Screenshot(dialog, c.screenshot);
    // Enter and Escape do nothing in the updater's dialogs.
    SetForegroundWindow(dialog);
    for (WORD key : {WORD{VK_ESCAPE}, WORD{VK_RETURN}}) {
      INPUT press[2] = {};
      press[0].type = press[1].type = INPUT_KEYBOARD;
      press[0].ki.wVk = press[1].ki.wVk = key;
      press[1].ki.dwFlags = KEYEVENTF_KEYUP;
      SendInput(2, press, sizeof press[0]);
    }
    Sleep(500);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(UpdaterDialogs(kSmallWidth).size(), 1u);
    Click(dialog, c.button);
    EXPECT_TRUE(ServiceEnds());
    EXPECT_TRUE(WaitFor([] { return UpdaterDialogs(kSmallWidth).empty(); }, 5000));
    EXPECT_TRUE(UpdaterDialogs(kDownloadWidth).empty());
    EXPECT_EQ(LoaderPackets(), 0u);
    StopAll();
  }
}

// A missing image, one larger than the loader takes, or no keyboard: the failure dialog
// shows a moment after the download dialog opens and nothing is sent; the download dialog
// stays until its close button. A second updater ends at once.
TEST_F(UpdaterE2e, WithoutAnImageOrAKeyboardItFailsWithNothingSent) {
  struct Case {
    const char* what;
    const char* image;        // the [Firmware] Name to use; nullptr: the shipped one
    std::size_t imageLength;  // written when not 0
    bool unplugged;
  };
  const Case cases[] = {{"missing image", "missing.bin", 0, false},
                        {"oversized image", "big.bin", 256001, false},
                        {"no keyboard", nullptr, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(StartEmulator());
    if (c.image) IniFile(UpdaterConfigPath(install.Directory())).WriteString("Firmware", "Name", c.image);
    if (c.imageLength) {
      ASSERT_TRUE(WriteFileAtomically(install.Directory() + "FWUpdate\\" + c.image, std::string(c.imageLength, 'x')));
    }
    if (c.unplugged) EmulatorSays("unplug");
    UniqueHandle updater = install.Start(Updater(), "5");  // no question: straight on
    HWND failure = WaitForDialog(kSmallWidth);
    ASSERT_TRUE(failure);
    if (c.unplugged) Screenshot(failure, "failure");
    EXPECT_EQ(LoaderPackets(), 0u);

    if (&c == &cases[0]) {
      UniqueHandle second = install.Start(Updater(), "5");
      EXPECT_EQ(WaitForSingleObject(second.Get(), 5000), static_cast<DWORD>(WAIT_OBJECT_0));
      EXPECT_EQ(UpdaterDialogs(kDownloadWidth).size(), 1u);
    }
    Click(failure, kSmallOk);
    HWND download = WaitForDialog(kDownloadWidth);
    ASSERT_TRUE(download);
    EXPECT_TRUE(WaitFor([] { return UpdaterDialogs(kSmallWidth).empty(); }, 5000));
    Click(download, kDownloadClose);
    EXPECT_EQ(WaitForSingleObject(updater.Get(), 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    StopAll();
    IniFile(UpdaterConfigPath(install.Directory())).WriteString("Firmware", "Name", "ZunoFirmware.bin");
  }
}

// A loader that refuses the start packet four times gets four sends; one that stays busy
// gets 90 status requests; one that refuses a block's data four times gets nothing after
// it; then the failure dialog.
TEST_F(UpdaterE2e, ALoaderThatKeepsRefusingEndsInTheFailureDialog) {
  struct Case {
    const char* answers;
    std::size_t sends;
    std::size_t statusRequests;
  };
  // Start, size, prepare, block 0, block 1's header, then its data four times.
  const Case cases[] = {
      {"loader-answer 2 4", 4, 4}, {"loader-answer 3 1000", 1, 90}, {"loader-answer 2 4 on data 1", 10, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    ASSERT_TRUE(StartEmulator());
    ASSERT_TRUE(EmulatorTakes(c.answers));
    UniqueHandle updater = install.Start(Updater(), "5");
    HWND failure = WaitForDialog(kSmallWidth, 60000);
    ASSERT_TRUE(failure);
    EXPECT_EQ(LoaderPackets(), c.sends);
    const std::vector<std::string> queries = e2e::LogNames("query");
    EXPECT_EQ(static_cast<std::size_t>(std::count(queries.begin(), queries.end(), "loader status")), c.statusRequests);
    TerminateProcess(updater.Get(), 0);
    StopAll();
  }
}

// The resend rules end to end: the emulated loader answers 4 or 2 to one packet of each
// kind (and busy before a 4), the last block's included; the updater sends each again as the
// rules say, the loader takes the resends, and the update completes with every block in
// place and nothing refused.
TEST_F(UpdaterE2e, TheLoaderTakesWhatItAskedToHaveSentAgain) {
  ASSERT_TRUE(StartEmulator("--version 105"));
  const std::size_t blocks = (ShippedImageLength() + 63) / 64;
  const std::string last = std::to_string(blocks - 1);
  struct Disturbance {
    std::string command;
    std::size_t resends;
  };
  const Disturbance disturbances[] = {
      {"loader-answer 4 1 on start", 1},         {"loader-answer 2 3 on size", 3},
      {"loader-answer 4 2 on prepare", 2},       {"loader-answer 2 3 on header 1", 3},
      {"loader-answer 3 2 on data 1", 0},        {"loader-answer 4 1 on data 1", 1},
      {"loader-answer 4 1 on header " + last, 1}, {"loader-answer 2 2 on data " + last, 2},
  };
  std::size_t resends = 0;
  for (const Disturbance& d : disturbances) {
    ASSERT_TRUE(EmulatorTakes(d.command)) << d.command;
    resends += d.resends;
  }
  UniqueHandle updater = install.Start(Updater(), "5");
  ASSERT_TRUE(WaitFor([] { return FindWindowA(nullptr, kSuccessTitle) != nullptr; }, 60000));
  EXPECT_EQ(LoaderPackets(), 3 + 2 * blocks + resends);
  const std::string log = EmulatorSays("log");
  EXPECT_EQ(log.find("refused"), std::string::npos) << log.substr(0, 2000);
  EXPECT_NE(EmulatorSays("state").find("firmware=107"), std::string::npos) << EmulatorSays("state");
  TerminateProcess(updater.Get(), 0);
}

// Closing the download dialog while the download runs asks first; the emulated loader holds
// the start packet's call, so the download surely runs. Cancel goes on, and the update
// completes once the call returns. OK stops the download and says how to finish: the
// keyboard keeps its old firmware in its loader until the updater runs again, which then
// finishes the update. A driver call that never returns keeps the updater from ending no
// longer than a moment.
TEST_F(UpdaterE2e, ClosingWhileTheDownloadRunsAsksFirst) {
  struct Case {
    const char* what;
    POINT answer;
    bool stops;
    bool callReturns;  // the loader lets the held call go once the question is answered
  };
  const Case cases[] = {{"Cancel: the download goes on", kQuestionCancel, false, true},
                        {"OK: the download stops", kQuestionOk, true, true},
                        {"OK while the driver call never returns", kQuestionOk, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(StartEmulator("--version 105"));
    ASSERT_EQ(EmulatorSays("loader-stall on"), "held 0\n");
    UniqueHandle updater = install.Start(Updater(), "5");
    HWND download = WaitForDialog(kDownloadWidth);
    ASSERT_TRUE(download);
    ASSERT_TRUE(WaitFor([] { return EmulatorSays("loader-stall on") == "held 1\n"; }, 20000));
    Click(download, kDownloadClose);
    HWND question = WaitForDialog(kSmallWidth, 10000);
    ASSERT_TRUE(question) << "closing during the download did not ask";
    Screenshot(question, "stop");
    EXPECT_TRUE(IsWindowVisible(download));
    Click(question, c.answer);
    // Once the answer is taken, the held call returns (or never does).
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(question); }, 5000));
    const DWORD answered = GetTickCount();
    if (c.callReturns) {
      EXPECT_EQ(EmulatorSays("loader-stall off"), "held 1\n");
    }

    if (!c.stops) {
      EXPECT_TRUE(WaitFor([] { return FindWindowA(nullptr, kSuccessTitle) != nullptr; }, 60000));
      EXPECT_NE(EmulatorSays("state").find("firmware=107"), std::string::npos);
      TerminateProcess(updater.Get(), 0);
      StopAll();
      continue;
    }
    // Stopped: the failure dialog says how to finish, and OK ends the updater.
    HWND stopped = WaitForDialog(kSmallWidth, 15000);
    ASSERT_TRUE(stopped) << "the updater did not say that it stopped";
    std::printf("[ figure   ] %s: the stop was told %lu ms after the answer\n", c.what,
                static_cast<unsigned long>(GetTickCount() - answered));
    Screenshot(stopped, c.callReturns ? "stopped" : "stopped-held");
    Click(stopped, kSmallOk);
    EXPECT_EQ(WaitForSingleObject(updater.Get(), 10000), static_cast<DWORD>(WAIT_OBJECT_0)) << "the updater did not end";
    EXPECT_NE(EmulatorSays("state").find("firmware=105"), std::string::npos) << EmulatorSays("state");
    if (c.callReturns) {
      // As the dialog says: the updater run again finishes the update.
      updater = install.Start(Updater(), "5");
      EXPECT_TRUE(WaitFor([] { return FindWindowA(nullptr, kSuccessTitle) != nullptr; }, 60000));
      EXPECT_NE(EmulatorSays("state").find("firmware=107"), std::string::npos) << EmulatorSays("state");
      TerminateProcess(updater.Get(), 0);
    }
    StopAll();
  }
}

}  // namespace
}  // namespace zuno
