// The device link against the real ZunoKeyboardSim.exe through its pipe: what the service
// will do with the keyboard, observed only through the driver's operations and the
// emulator's control commands.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "core/device_link.h"
#include "core/ini_file.h"
#include "core/key_transfer.h"
#include "core/win32/driver_win32.h"
#include "core/win32/system_clock.h"
#include "e2e/emulator_process.h"
#include "sim/win32/control_client.h"

namespace zuno {
namespace {

using e2e::EmulatorProcess;

// The keyboard's pauses (14 s after a record) shrink a hundredfold for these tests.
class DeviceE2e : public ::testing::Test {
 protected:
  // Set once for the suite, before SetUp builds each SystemClock, which reads the variable in its
  // constructor.
  static void SetUpTestSuite() { SetEnvironmentVariableA("ZUNO_TIME_SCALE", "100"); }

  void SetUp() override {
    ASSERT_TRUE(emulator.Start());
    // An unnamed semaphore starting at 0 with room for 100 pending counts; the tests wait on it
    // once per event before fetching.
    semaphore = UniqueHandle(CreateSemaphoreA(nullptr, 0, 100, nullptr));
    clock = std::make_unique<win32::SystemClock>();
    // Members are destroyed in reverse order, so link goes before the clock and driver it was
    // built from.
    link = std::make_unique<DeviceLink>(driver, *clock);
  }
  void TearDown() override {
    // link is null when SetUp stopped at a failed emulator start.
    if (link) link->CloseDevice();
    emulator.Stop();
  }
  // OpenDevice takes the wake-up semaphore handle as a 32-bit value.
  bool Open() { return link->OpenDevice(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(semaphore.Get()))); }

  EmulatorProcess emulator;
  UniqueHandle semaphore;
  win32::Win32Driver driver;
  std::unique_ptr<win32::SystemClock> clock;
  std::unique_ptr<DeviceLink> link;
};

TEST_F(DeviceE2e, SettingsAndAKeyRecordSurviveTheRoundTrip) {
  ASSERT_TRUE(Open());
  EXPECT_TRUE(driver.IsEmulator());

  GlobalSettings settings = DefaultGlobalSettings();
  settings[Setting::LogoBrightness] = 1;
  settings[Setting::Row1Speed] = 350;
  settings[Setting::TabKey] = 0;
  ASSERT_TRUE(link->WriteGeneralSettings(settings));
  GlobalSettings back = DefaultGlobalSettings();
  const std::optional<GeneralSettingsAnswer> answer = link->ReadGeneralSettings();
  ASSERT_TRUE(answer);
  ApplyGeneralSettings(*answer, back);
  for (int i = 1; i < kGlobalSettingCount - 1; ++i) EXPECT_EQ(back.values[i], settings.values[i]) << kGlobalSettingKeys[i];

  KeyRecord record = DefaultKeyRecord(40);
  record.functionCode = 32;
  SetText(record.setName, "Raid", 4);
  SetText(record.macroName, "Opener", 6);
  record.eventCount = 6;  // a full chunk and a 4-byte rest
  // Events alternate press (1) and release (2), two per key: e=0,1 give 0x04, e=2,3 give 0x05,
  // e=4,5 give 0x06, each with 30 ms.
  for (int e = 0; e < 6; ++e)
    record.events[e] = KeyEvent{static_cast<std::uint8_t>(0x04 + e / 2), static_cast<std::uint8_t>(1 + e % 2), 30};
  ASSERT_TRUE(UploadKeyRecord(*link, record, 4, 0, 40));

  KeyRecord loaded = DefaultKeyRecord(40);
  ASSERT_TRUE(ReadKeyRecordBack(*link, 4, 0, 40, true, loaded));
  // Byte-for-byte comparison, so every field and unused event slot must come back exactly as
  // uploaded.
  EXPECT_EQ(std::memcmp(&loaded, &record, sizeof record), 0);
  // The emulator is asked directly, not through the link, so the macro name is checked on its side
  // too.
  auto dump = sim::SendControlCommand("key 5 1 41");
  ASSERT_TRUE(dump && dump->ok);
  EXPECT_NE(dump->text.find("Opener"), std::string::npos) << dump->text;
}

TEST_F(DeviceE2e, InjectedEventsArriveOnePerWakeUpInOrder) {
  ASSERT_TRUE(Open());
  constexpr int kEvents = 10000;
  std::atomic<int> refused{0};
  std::thread injector([&] {
    char line[32];
    for (int i = 0; i < kEvents; ++i) {
      // Each word carries its index in the low bits (event 7 is 0x03000007), so the reader can
      // check the order.
      std::snprintf(line, sizeof line, "event 0x%08X", 0x03000000u | static_cast<unsigned>(i));
      auto answer = sim::SendControlCommand(line);
      if (!answer || !answer->ok) ++refused;
    }
  });
  int wrong = 0, missing = 0;
  for (int i = 0; i < kEvents; ++i) {
    // A 10 s wait without a count counts every remaining event as missing.
    if (WaitForSingleObject(semaphore.Get(), 10000) != WAIT_OBJECT_0) {
      missing = kEvents - i;
      break;
    }
    std::uint32_t word = 0;
    // A failed fetch and a word out of order both count as wrong.
    if (!link->FetchEvent(word) || word != (0x03000000u | static_cast<unsigned>(i))) ++wrong;
  }
  injector.join();
  EXPECT_EQ(refused.load(), 0);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(wrong, 0);
  // Once all counts are taken, a spare one would mean an event woke the reader twice.
  EXPECT_EQ(WaitForSingleObject(semaphore.Get(), 200), static_cast<DWORD>(WAIT_TIMEOUT)) << "one wake-up per event";
}

TEST_F(DeviceE2e, AKeyboardWithAnUnusableFirmwareIsClosedAgain) {
  // Each version must make OpenDevice fail and leave the link closed, so even a status query
  // through it is refused.
  for (const char* version : {"49", "301"}) {
    SCOPED_TRACE(version);
    ASSERT_TRUE(emulator.Start(std::string("--version ") + version));
    EXPECT_FALSE(Open());
    EXPECT_FALSE(link->IsOpen());
    Packet status = BuildQuery(kQueryStatus, kStatusLength);
    EXPECT_FALSE(link->QueryCommand(status));
  }
  // Version 300, between the two refused ones, opens; the emulator answers busy twice first.
  ASSERT_TRUE(emulator.Start("--version 300 --busy 2"));
  EXPECT_TRUE(Open());
  EXPECT_TRUE(link->WriteEscSwitch(1));  // waits out two busy answers
  std::int32_t flag = 0;
  EXPECT_TRUE(link->ReadEscSwitch(flag));
  EXPECT_EQ(flag, 1);
}

TEST_F(DeviceE2e, TheKeyboardKeepsItsStateWhileClientsComeAndGo) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(link->WriteEscSwitch(1));
  // The flag is written by the first client, which then closes; a new driver and link must still
  // read it back from the emulator.
  link->CloseDevice();
  win32::Win32Driver second;
  DeviceLink other(second, *clock);
  ASSERT_TRUE(other.OpenDevice(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(semaphore.Get()))));
  std::int32_t flag = 0;
  ASSERT_TRUE(other.ReadEscSwitch(flag));
  EXPECT_EQ(flag, 1);
  other.CloseDevice();
}

}  // namespace
}  // namespace zuno
