// The driver's five operations over the emulator's pipe, end to end between a client and a
// server with a scripted keyboard behind it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../fake_driver.h"
#include "core/device_link.h"
#include "core/driver_pipe_protocol.h"
#include "core/win32/driver_pipe_server.h"
#include "core/win32/driver_win32.h"

namespace zuno {
namespace {

class SleepingClock : public Clock {
 public:
  std::uint64_t NowMs() override { return GetTickCount(); }
  void SleepMs(std::uint32_t ms) override { Sleep(ms); }
};

TEST(DriverPipe, TheEmulatorPipeCarriesAllFiveOperations) {
  testing::FakeDriver keyboard;
  keyboard.answer = [](std::uint8_t* b, std::size_t n) {
    if (b[1] == kQueryFirmwareVersion) {
      b[0] = 107;
      b[1] = 0;
      return true;
    }
    if (b[1] == kQueryKeyRecord) {  // a long answer: the whole buffer numbered
      for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i);
      return true;
    }
    return false;
  };
  keyboard.events = {0x00030029, 0x70000002};
  win32::DriverPipeServer server(keyboard, kDriverPipePath);
  ASSERT_TRUE(server.Start());

  win32::Win32Driver driver;
  SleepingClock clock;
  DeviceLink link(driver, clock, "");
  win32::UniqueHandle semaphore(CreateSemaphoreA(nullptr, 0, 100, nullptr));
  ASSERT_TRUE(link.OpenDevice(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(semaphore.Get()))));
  EXPECT_TRUE(driver.IsEmulator());

  // The server holds its own duplicate of our semaphore: releasing it wakes us.
  ASSERT_NE(keyboard.registeredSemaphore, 0u);
  ReleaseSemaphore(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(keyboard.registeredSemaphore)), 2, nullptr);
  for (std::uint32_t expected : {0x00030029u, 0x70000002u}) {
    ASSERT_EQ(WaitForSingleObject(semaphore.Get(), 2000), WAIT_OBJECT_0);
    std::uint32_t word = 0;
    ASSERT_TRUE(link.FetchEvent(word));
    EXPECT_EQ(word, expected);
  }
  std::uint32_t none = 0;
  EXPECT_FALSE(link.FetchEvent(none));

  EXPECT_TRUE(link.WriteEscSwitch(1));
  ASSERT_FALSE(keyboard.Sent().empty());
  EXPECT_EQ(keyboard.Sent().back(), (std::vector<std::uint8_t>{0x5B, 0x05, 0, 0, 1}));

  Packet record = BuildQuery(kQueryKeyRecord, 4003, 19, 40);
  ASSERT_TRUE(link.QueryCommand(record));
  EXPECT_EQ(record[4002], static_cast<std::uint8_t>(4002 % 256));

  link.CloseDevice();
  bool unregistered = false;
  for (const auto& call : keyboard.calls) unregistered |= call.ioctl == kIoctlUnregister;
  EXPECT_TRUE(unregistered);
  server.Stop();
}

TEST(DriverPipe, WithoutDriverOrEmulatorNothingOpens) {
  win32::Win32Driver driver;
  EXPECT_FALSE(driver.Open());
  std::uint8_t packet[5] = {0x5B, 0x05, 0, 0, 1};
  EXPECT_FALSE(driver.Send(packet, sizeof packet));
}

}  // namespace
}  // namespace zuno
