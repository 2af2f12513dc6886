// The LCD applets as installed programs: started and closed by the service, their lines on
// the emulated keyboard's LCD, their refresh message, and one copy per session.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/config_store.h"
#include "core/ini_file.h"
#include "core/process_links.h"
#include "core/win32/shared_block.h"
#include "e2e/applet_observers.h"
#include "e2e/emulator_process.h"
#include "e2e/installation.h"
#include "e2e/service_harness.h"
#include "sim/win32/control_client.h"

namespace zuno {
namespace {

using e2e::CloseProgramWindow;
using e2e::EmulatorSays;
using e2e::PumpUntil;

constexpr const char* kAppletTitles[] = {kClockWindowTitle, kCpuRamWindowTitle, kPop3WindowTitle,
                                         kSkypeWindowTitle};

// Slot i shows items[i]; 255 is nothing.
void WriteLcdSlots(const std::string& directory, const std::uint8_t (&items)[kLcdSlotCount]) {
  IniFile config(ConfigIniPath(directory));
  for (int i = 0; i < kLcdSlotCount; ++i) {
    const LcdItemPair pair{static_cast<std::uint8_t>(i), items[i]};
    config.WriteStruct("LCDInfoSetting", "LCD" + std::to_string(i), &pair, sizeof pair);
  }
}

void WriteClockFormats(const std::string& directory, std::uint8_t date, std::uint8_t time) {
  LcdOptions options = DefaultLcdOptions();
  options.dateFormat = date;
  options.timeFormat = time;
  ASSERT_TRUE(WriteLcdOptions(directory, options, /*fromApplet=*/false));
}

// The clock line for the local time now, date as DD/MM/YY with a 24-hour time, and the
// same in the 12-hour format with YYMMDD, written out independently of the applet.
std::string ClockDdMmYy24() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d  %02d:%02d ", now.wDay, now.wMonth, now.wYear % 100,
                now.wHour, now.wMinute);
  return text;
}
std::string ClockYyMmDd12() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[32];
  std::snprintf(text, sizeof text, "%02d%02d%02d   %02d:%02d%s", now.wYear % 100, now.wMonth, now.wDay,
                now.wHour < 12 ? now.wHour : now.wHour - 12, now.wMinute, now.wHour < 12 ? "AM" : "PM");
  return text;
}

class AppletsE2e : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const char* title : kAppletTitles) CloseProgramWindow(title);
  }
  // Starts one applet of the installation with ZUNO_TIME_SCALE as given.
  UniqueHandle StartApplet(const char* file, const char* timeScale = "1") {
    SetEnvironmentVariableA("ZUNO_TIME_SCALE", timeScale);
    return install.Start(std::string("Applets\\") + file);
  }

  e2e::Installation install;
};

TEST_F(AppletsE2e, TheServiceStartsTheClockForItsSlotAndShowsItsLineThenClosesIt) {
  e2e::EmulatorProcess emulator;
  ASSERT_TRUE(emulator.Start());
  WriteLcdSlots(install.Directory(), {0, 255, 255, 255, 255, 255});
  WriteClockFormats(install.Directory(), 2, 0);
  SetEnvironmentVariableA("ZUNO_TIME_SCALE", "50");
  UniqueHandle service = install.Start("ZunoMonitor.exe");
  ASSERT_TRUE(service);

  ASSERT_TRUE(PumpUntil([] { return FindWindowA(nullptr, kClockWindowTitle) != nullptr; }, 30000))
      << "the service starts the clock applet for slot 0";
  for (const char* other : {kCpuRamWindowTitle, kPop3WindowTitle, kSkypeWindowTitle})
    EXPECT_EQ(FindWindowA(nullptr, other), nullptr) << other << " shows on no slot";

  // The clock hands its line over at once on a refresh; the service puts its slots on the
  // LCD at the end of an apply.
  HWND monitor = FindWindowA(nullptr, kMonitorWindowTitle);
  ASSERT_NE(monitor, nullptr);
  // An apply as the configuration application makes it: the clock re-reads its formats,
  // then the service refreshes the LCD.
  std::string lcd;
  auto appliedShows = [&](std::string (*expected)()) {
    return PumpUntil(
        [&] {
          PostMessageA(FindWindowA(nullptr, kClockWindowTitle), UM_APPLY_ALL, 0, 0);
          Sleep(300);
          PostMessageA(monitor, UM_APPLY_ALL, 0, 0);
          const std::string before = expected();
          Sleep(1500);
          lcd = EmulatorSays("lcd");
          return lcd.rfind("|" + before + "|", 0) == 0 || lcd.rfind("|" + expected() + "|", 0) == 0;
        },
        30000);
  };
  EXPECT_TRUE(appliedShows(&ClockDdMmYy24)) << lcd << " expected row 1: " << ClockDdMmYy24();
  WriteClockFormats(install.Directory(), 0, 1);
  EXPECT_TRUE(appliedShows(&ClockYyMmDd12)) << lcd << " expected row 1: " << ClockYyMmDd12();

  // No slot shows the date and time any more: the next apply closes the clock.
  UniqueHandle clock(e2e::OpenProcessOfWindow(kClockWindowTitle));
  ASSERT_TRUE(clock);
  auto block = win32::SharedBlock::Open();
  ASSERT_TRUE(block);
  auto model = std::make_unique<ConfigModel>();
  ASSERT_TRUE(block->CopyOut(*model));
  model->lcd[0].item = 255;
  model->globalSettingsChanged = 0;
  model->profileOrLayerChanged = 0;
  model->escSwitchChanged = 0;
  ASSERT_TRUE(block->CopyIn(*model));
  PostMessageA(monitor, UM_APPLY_ALL, 0, 0);
  EXPECT_EQ(WaitForSingleObject(clock.Get(), 15000), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(FindWindowA(nullptr, kClockWindowTitle), nullptr);

  CloseProgramWindow(kMonitorWindowTitle, 15000);
  CloseProgramWindow(kOsdWindowTitle);
}

TEST_F(AppletsE2e, TheClockRereadsItsFormatsAndSendsAtOnceOnRefresh) {
  e2e::ServiceStandIn service;
  WriteClockFormats(install.Directory(), 2, 0);
  UniqueHandle clock = StartApplet("ZunoLCDClock.exe");
  ASSERT_TRUE(PumpUntil([] { return FindWindowA(nullptr, kClockWindowTitle) != nullptr; }));
  HWND window = FindWindowA(nullptr, kClockWindowTitle);
  EXPECT_TRUE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(IsWindowVisible(window));

  // Nothing at start: the first tick is 20 s away.
  e2e::PumpFor(1000);
  EXPECT_TRUE(service.Lines().empty());

  struct Case {
    std::uint8_t date, time;
    std::string (*expected)();
  };
  const Case cases[] = {{2, 0, &ClockDdMmYy24}, {0, 1, &ClockYyMmDd12}};
  for (const Case& c : cases) {
    WriteClockFormats(install.Directory(), c.date, c.time);
    const std::size_t before = service.Lines().size();
    const std::string early = c.expected();
    PostMessageA(window, UM_APPLY_ALL, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return service.Lines().size() > before; }, 3000)) << "sent at once";
    const auto& line = service.Lines().back();
    EXPECT_EQ(line.type, 0);
    EXPECT_TRUE(line.text == early || line.text == c.expected()) << line.text;
  }

  // Damaged options keep the formats last read.
  IniFile(ConfigIniPath(install.Directory())).WriteString("LCDOption", "option", "00FF");
  PostMessageA(window, UM_APPLY_ALL, 0, 0);
  const std::size_t before = service.Lines().size();
  ASSERT_TRUE(PumpUntil([&] { return service.Lines().size() > before; }, 3000));
  EXPECT_EQ(service.Lines().back().text.substr(0, 6), ClockYyMmDd12().substr(0, 6));
}

TEST_F(AppletsE2e, TheCpuAppletSendsTheFirstGuessThenMeasuredLoads) {
  e2e::ServiceStandIn service;
  UniqueHandle cpu = StartApplet("ZunoLCDCpu.exe", "100");  // a tick every 200 ms
  ASSERT_TRUE(PumpUntil([&] { return service.TextsOf(2).size() >= 3; }));
  const auto cpuLines = service.TextsOf(1);
  ASSERT_GE(cpuLines.size(), 3u);
  EXPECT_EQ(cpuLines[0], e2e::LcdText("CPU LOAD: 40%   "));
  for (const std::string& line : cpuLines) {
    int load = -1;
    EXPECT_EQ(std::sscanf(line.c_str(), "CPU LOAD: %d%%", &load), 1) << line;
    EXPECT_TRUE(load >= 0 && load <= 100) << line;
  }
  for (const std::string& line : service.TextsOf(2)) {
    int load = -1;
    EXPECT_EQ(std::sscanf(line.c_str(), "RAM LOAD: %d%%", &load), 1) << line;
    EXPECT_TRUE(load >= 0 && load <= 100) << line;
  }
  // Each tick sends the CPU line, then the RAM line.
  ASSERT_GE(service.Lines().size(), 2u);
  EXPECT_EQ(service.Lines()[0].type, 1);
  EXPECT_EQ(service.Lines()[1].type, 2);
}

TEST_F(AppletsE2e, AnAppletStartedTwiceLeavesOneCopy) {
  struct Case {
    const char* file;
    const char* title;
    DWORD secondExitCode;
  };
  const Case cases[] = {{"ZunoLCDClock.exe", kClockWindowTitle, 1},
                        {"ZunoLCDCpu.exe", kCpuRamWindowTitle, 1},
                        {"ZunoLCDPOP3.EXE", kPop3WindowTitle, 0},
                        {"ZunoLCDSkype.exe", kSkypeWindowTitle, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    UniqueHandle first = StartApplet(c.file);
    ASSERT_TRUE(PumpUntil([&] { return FindWindowA(nullptr, c.title) != nullptr; }));
    HWND window = FindWindowA(nullptr, c.title);
    UniqueHandle second = StartApplet(c.file);
    ASSERT_TRUE(second);
    ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(second.Get(), 0) == WAIT_OBJECT_0; }));
    DWORD exitCode = 99;
    GetExitCodeProcess(second.Get(), &exitCode);
    EXPECT_EQ(exitCode, c.secondExitCode);
    EXPECT_EQ(FindWindowA(nullptr, c.title), window) << "the first copy runs on";
    EXPECT_EQ(WaitForSingleObject(first.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(CloseProgramWindow(c.title)) << "ends on WM_CLOSE";
  }
}

}  // namespace
}  // namespace zuno
