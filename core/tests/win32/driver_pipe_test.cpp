// The driver's five operations over the emulator's pipe and over its fast channel, end to
// end between a client and a server with a scripted keyboard behind it; clients that go
// away without closing, and a server that stops under its clients.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "core/device_link.h"
#include "core/driver_pipe_protocol.h"
#include "core/tests/fake_driver.h"
#include "core/win32/driver_pipe_server.h"
#include "core/win32/driver_win32.h"

namespace zuno {
namespace {

// Every connection's backend forwards to the one scripted keyboard.
class ForwardingDriver : public DriverPort {
 public:
  explicit ForwardingDriver(DriverPort& target) : target_(target) {}
  bool Open() override { return target_.Open(); }
  void Close() override { target_.Close(); }
  bool RegisterSemaphore(std::uint32_t handle) override { return target_.RegisterSemaphore(handle); }
  bool Unregister() override { return target_.Unregister(); }
  bool FetchEvent(std::uint32_t& word) override { return target_.FetchEvent(word); }
  bool Send(const std::uint8_t* packet, std::size_t length) override { return target_.Send(packet, length); }
  bool Query(std::uint8_t* buffer, std::size_t length) override { return target_.Query(buffer, length); }

 private:
  DriverPort& target_;
};

class SleepingClock : public Clock {
 public:
  std::uint64_t NowMs() override { return GetTickCount(); }
  void SleepMs(std::uint32_t ms) override { Sleep(ms); }
};

// Every client asks for the channel unless told to keep to the pipe; both carry the same calls.
class EmulatorTransport : public ::testing::TestWithParam<bool> {
 protected:
  bool onChannel() const { return GetParam(); }
  void Prepare(win32::Win32Driver& driver) const {
    if (!onChannel()) driver.KeepToThePipe();
  }
};
INSTANTIATE_TEST_SUITE_P(DriverPipe, EmulatorTransport, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Channel" : "Pipe"; });

TEST_P(EmulatorTransport, CarriesAllFiveOperations) {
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
  win32::DriverPipeServer server([&] { return std::make_unique<ForwardingDriver>(keyboard); }, kDriverPipePath);
  ASSERT_TRUE(server.Start());

  win32::Win32Driver driver;
  Prepare(driver);
  SleepingClock clock;
  DeviceLink link(driver, clock);
  UniqueHandle semaphore(CreateSemaphoreA(nullptr, 0, 100, nullptr));
  ASSERT_TRUE(link.OpenDevice(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(semaphore.Get()))));
  EXPECT_TRUE(driver.IsEmulator());
  EXPECT_EQ(driver.OnChannel(), onChannel());

  // The server holds its own duplicate of our semaphore: releasing it wakes us.
  ASSERT_TRUE(keyboard.opened);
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
  EXPECT_FALSE(keyboard.opened);

  // An absent keyboard cannot be opened through the emulator either.
  keyboard.present = false;
  win32::Win32Driver absent;
  Prepare(absent);
  EXPECT_FALSE(absent.Open());
  server.Stop();
}

// A client that ends without closing (a program that crashed, or dropped its handle) leaves
// no connection behind, and one that stays is not disturbed by it.
TEST_P(EmulatorTransport, ClientsThatVanishAreLetGo) {
  testing::FakeDriver keyboard;
  win32::DriverPipeServer server([&] { return std::make_unique<ForwardingDriver>(keyboard); },
                                 kDriverPipePath);
  ASSERT_TRUE(server.Start());
  win32::Win32Driver staying;
  Prepare(staying);
  ASSERT_TRUE(staying.Open());
  for (int i = 0; i < 5; ++i) {
    win32::Win32Driver vanishing;  // its handles close with it, nothing is said
    Prepare(vanishing);
    ASSERT_TRUE(vanishing.Open()) << i;
    std::uint8_t status[5] = {0x5B, 0x02, 0, 0, 0};
    vanishing.Query(status, sizeof status);
  }
  std::size_t left = 0;
  for (int wait = 0; wait < 150; ++wait) {
    if ((left = server.ConnectionCount()) == 1) break;
    Sleep(20);
  }
  EXPECT_EQ(left, 1u);
  std::uint8_t status[5] = {0x5B, 0x02, 0, 0, 0};
  const std::size_t before = keyboard.calls.size();
  staying.Query(status, sizeof status);
  EXPECT_EQ(keyboard.calls.size(), before + 1) << "the staying client still reaches the keyboard";
  staying.Close();
  server.Stop();
}

// An emulator that stops under its clients makes their calls fail, never hang.
TEST_P(EmulatorTransport, AStoppedServerFailsTheCallsOfItsClients) {
  testing::FakeDriver keyboard;
  win32::DriverPipeServer server([&] { return std::make_unique<ForwardingDriver>(keyboard); },
                                 kDriverPipePath);
  ASSERT_TRUE(server.Start());
  win32::Win32Driver driver;
  Prepare(driver);
  ASSERT_TRUE(driver.Open());
  const DWORD before = GetTickCount();
  server.Stop();
  EXPECT_LT(GetTickCount() - before, 2000u) << "stopping waits for no client";
  std::uint8_t status[5] = {0x5B, 0x02, 0, 0, 0};
  EXPECT_FALSE(driver.Query(status, sizeof status));
  EXPECT_LT(GetTickCount() - before, 4000u);
  EXPECT_FALSE(driver.Send(status, sizeof status)) << "a broken connection stays closed";
}

TEST(DriverPipe, WithoutDriverOrEmulatorNothingOpens) {
  win32::Win32Driver driver;
  EXPECT_FALSE(driver.Open());
  std::uint8_t packet[5] = {0x5B, 0x05, 0, 0, 1};
  EXPECT_FALSE(driver.Send(packet, sizeof packet));
}

// Clients that come and go leave nothing behind in the server: finished connections are let
// go, so a long-running emulator serves any number of program starts.
TEST(DriverPipe, FinishedConnectionsAreLetGo) {
  testing::FakeDriver keyboard;
  win32::DriverPipeServer server([&] { return std::make_unique<ForwardingDriver>(keyboard); }, kDriverPipePath);
  ASSERT_TRUE(server.Start());
  for (int i = 0; i < 30; ++i) {
    win32::Win32Driver driver;
    ASSERT_TRUE(driver.Open()) << i;
    std::uint8_t status[5] = {0x5B, 0x02, 0, 0, 0};
    driver.Query(status, sizeof status);
    driver.Close();
  }
  std::size_t left = 0;
  for (int wait = 0; wait < 50; ++wait) {
    if ((left = server.ConnectionCount()) == 0) break;
    Sleep(20);
  }
  EXPECT_EQ(left, 0u);
  server.Stop();
}

}  // namespace
}  // namespace zuno
