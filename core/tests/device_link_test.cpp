/*
 * Drives DeviceLink against FakeDriver and VirtualClock, so every driver call is recorded and
 * every sleep advances virtual time instead of waiting. Rig wires the fake to answer the firmware
 * version query and hands any other query to a per-test handler. The tests check status polling
 * with growing delays, its abort and shutdown, the version check in OpenDevice, the LCD image's
 * two frames, behaviour without a driver, prepared reads that take only valid answers, and the
 * first four slots' storage types being forced to 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/device_link.h"
#include "core/ini_file.h"
#include "core/tests/fake_driver.h"
#include "core/tests/temp_dir.h"
#include "core/tests/virtual_clock.h"
#include "core/trace.h"

namespace zuno {
namespace {

using testing::FakeDriver;
using testing::TempDir;
using testing::VirtualClock;

// A keyboard that reports `version` and answers other queries through `answer`.
struct Rig {
  // link is given driver and clock, both declared before it, so they are constructed first.
  explicit Rig(int version = 107) : link(driver, clock) {
    // The version answer puts the low byte in b[0] and the high byte in b[1], over the query code;
    // 300 gives 0x2C then 0x01, and a negative version makes the query fail.
    driver.answer = [this, version](std::uint8_t* b, std::size_t n) {
      if (b[1] == kQueryFirmwareVersion && n == kFirmwareVersionLength) {
        if (version < 0) return false;
        b[0] = static_cast<std::uint8_t>(version & 0xFF);
        b[1] = static_cast<std::uint8_t>(version >> 8);
        return true;
      }
      // Any other query goes to other when a test set it, and fails otherwise.
      return other ? other(b, n) : false;
    };
  }
  bool Open() {
    bool ok = link.OpenDevice(0x1234);
    // Forgets the calls made while opening, so counts in a test start from its own requests.
    driver.calls.clear();
    return ok;
  }
  FakeDriver driver;
  VirtualClock clock;
  DeviceLink link;
  std::function<bool(std::uint8_t*, std::size_t)> other;
};

TEST(DeviceLink, WaitReadyPollsWithGrowingDelays) {
  struct Case {
    std::deque<int> statuses;  // -1: the status query fails
    bool ready;
    int polls;
    std::uint64_t sleptMs;
  };
  // A status of 1 is ready, 2 ends the wait at once and 3 is busy; a failed poll ends the wait
  // only when it is the first. One sleep comes before each poll: 500 as given, then 1000, 2000 and
  // 3000 each after, so the cap's polls sleep 500, 1000, 2000 and then 87 times 3000.
  const Case cases[] = {
      {{1}, true, 1, 500},
      {{3, 3, 3, 1}, true, 4, 500 + 1000 + 2000 + 3000},
      {{2}, false, 1, 500},
      {{-1}, false, 1, 500},            // a failed first poll: nothing was busy, stop
      {{3, -1, 1}, true, 3, 3500},      // a failed poll after busy keeps polling
      {{3, 3, -1, 4}, false, 4, 6500},
      {std::deque<int>(200, 3), false, kMaxStatusPolls, 500 + 1000 + 2000 + 87 * 3000},
  };
  for (const Case& c : cases) {
    Rig rig;
    ASSERT_TRUE(rig.Open());
    rig.driver.statuses = c.statuses;
    const std::uint64_t start = rig.clock.NowMs();
    EXPECT_EQ(rig.link.WaitReady(500), c.ready);
    EXPECT_EQ(rig.driver.CountQueries(kQueryStatus), c.polls);
    EXPECT_EQ(rig.clock.NowMs() - start, c.sleptMs);
  }
}

TEST(DeviceLink, AnAbortEndsAWaitWithinOneStep) {
  Rig rig;
  ASSERT_TRUE(rig.Open());
  rig.driver.statuses = std::deque<int>(200, 3);
  const std::uint64_t start = rig.clock.NowMs();
  // The abort falls 1550 ms into the fourth sleep, so only the three polls before it may have
  // happened.
  const std::uint64_t abortAt = start + 500 + 1000 + 2000 + 1550;  // inside a 3,000 ms wait
  // onSleep runs as virtual time advances, so the abort is requested from inside a sleep.
  rig.clock.onSleep = [&](std::uint64_t now) {
    if (now >= abortAt) rig.link.RequestAbort();
  };
  EXPECT_FALSE(rig.link.WaitReady(500));
  EXPECT_LE(rig.clock.NowMs() - abortAt, 100u);
  EXPECT_EQ(rig.driver.CountQueries(kQueryStatus), 3);

  // AbortableSleep returns at once while the flag stays set, and sleeps again once cleared.
  rig.link.AbortableSleep(5000);
  EXPECT_LE(rig.clock.NowMs() - abortAt, 100u);
  rig.link.ClearAbort();
  rig.clock.onSleep = nullptr;
  const std::uint64_t before = rig.clock.NowMs();
  rig.link.AbortableSleep(250);
  EXPECT_EQ(rig.clock.NowMs() - before, 250u);
}

TEST(DeviceLink, OpenChecksTheFirmwareVersionAndReportsIt) {
  struct Case {
    int version;  // -1: the version query fails
    bool usable;
    std::optional<int> reported;
  };
  // Versions 50 to 300 are usable; 49 and 301 are still reported but refused, and a failed read
  // reports nothing.
  const Case cases[] = {{107, true, 107}, {50, true, 50},   {300, true, 300},
                        {49, false, 49},  {301, false, 301}, {-1, false, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    Rig rig(c.version);
    EXPECT_EQ(rig.link.OpenDevice(0x1234), c.usable);
    EXPECT_EQ(rig.link.IsOpen(), c.usable);
    EXPECT_EQ(rig.driver.opened, c.usable);
    EXPECT_EQ(rig.driver.registeredSemaphore, 0x1234u);
    // The link only reports the version; storing it is the caller's.
    EXPECT_EQ(rig.link.openedFirmwareVersion(), c.reported);
    bool unregistered = false;
    for (const auto& call : rig.driver.calls) unregistered |= call.ioctl == kIoctlUnregister;
    // Only a refused device is unregistered, though the semaphore was registered in every case.
    EXPECT_EQ(unregistered, !c.usable);
    EXPECT_EQ(rig.clock.NowMs(), 100u) << "one 100 ms settle before the version read";
  }
}

// Closing the program ends every wait for good: a job's ClearAbort does not undo it.
TEST(DeviceLink, ShutdownEndsEveryLaterWait) {
  Rig rig;
  ASSERT_TRUE(rig.link.OpenDevice(1));
  // Every poll answers busy, so only the shutdown can end the waits within the 100 ms checked
  // below.
  rig.driver.defaultStatus = 3;  // stuck busy
  rig.link.Shutdown();
  // ClearAbort after Shutdown must not lower the flag.
  rig.link.ClearAbort();
  EXPECT_TRUE(rig.link.AbortRequested());
  const std::uint64_t before = rig.clock.NowMs();
  rig.link.AbortableSleep(70000);
  EXPECT_FALSE(rig.link.WaitReady(0));
  EXPECT_LE(rig.clock.NowMs() - before, 100u);
}

// The second frame's status wait follows only a first frame that the keyboard took: a keyboard
// stuck busy costs one full wait, not two.
TEST(DeviceLink, LcdImageWaitsForTheSecondFrameOnlyAfterAGoodFirstOne) {
  struct Case {
    int status;  // what every status poll answers
    bool sent;
    int polls;
  };
  // Status 1 gives two polls, one per frame; stuck at 3, the first frame's wait uses all
  // kMaxStatusPolls polls and the second frame is never waited for.
  const Case cases[] = {{1, true, 2}, {3, false, kMaxStatusPolls}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Rig rig;
    ASSERT_TRUE(rig.link.OpenDevice(1));
    rig.driver.calls.clear();
    rig.driver.defaultStatus = static_cast<std::uint8_t>(c.status);
    const std::uint8_t image[kLcdImageSize] = {};
    EXPECT_EQ(rig.link.SendLcdImage(image), c.sent);
    EXPECT_EQ(rig.driver.Sent().size(), 2u) << "both frames go out";
    EXPECT_EQ(rig.driver.CountQueries(kQueryStatus), c.polls);
  }
}

TEST(DeviceLink, AMissingDriverIsTracedAndNothingIsSent) {
  std::vector<std::string> lines;
  // Collects the link's trace lines; the sink is reset before the test ends so later tests do not
  // write into this vector.
  SetTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  Rig rig;
  rig.driver.present = false;
  EXPECT_FALSE(rig.link.OpenDevice(1));
  EXPECT_FALSE(rig.link.SendCommand(BuildEscSwitch(1)));
  Packet status = BuildQuery(kQueryStatus, kStatusLength);
  EXPECT_FALSE(rig.link.QueryCommand(status));
  EXPECT_FALSE(rig.link.WaitReady(0));
  // Without a driver not one call reaches it, not even a query.
  EXPECT_TRUE(rig.driver.calls.empty());

  rig.driver.present = true;
  EXPECT_TRUE(rig.link.OpenDevice(1));
  SetTraceSink(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"g_hDevice == (HANDLE)INVALID_HANDLE_VALUE\n",
                                             "OpenUSBDriver Success!\n"}));
}

TEST(DeviceLink, ReadsArePreparedAndTakeOnlyValidAnswers) {
  Rig rig;
  ASSERT_TRUE(rig.Open());
  int checksumDelta = 0;
  // Answers the settings query with 16 bytes from offset 4 of a packet built with logo brightness
  // 1; checksumDelta shifts byte 14 so the answer no longer validates.
  rig.other = [&](std::uint8_t* b, std::size_t n) {
    if (b[1] != kQueryGeneralSettings || n != kGeneralSettingsLength) return false;
    GlobalSettings s = DefaultGlobalSettings();
    s[Setting::LogoBrightness] = 1;
    Packet sent = BuildGeneralSettings(s);
    std::memset(b, 0, n);
    std::memcpy(b, sent.data() + 4, 16);
    b[14] = static_cast<std::uint8_t>(b[14] + checksumDelta);
    return true;
  };
  const std::optional<GeneralSettingsAnswer> answer = rig.link.ReadGeneralSettings();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->logoBrightness, 1);
  // One preparing command goes out before the read, and the clock shows the 100 ms open settle
  // plus a 500 ms wait.
  ASSERT_EQ(rig.driver.Sent(), (std::vector<std::vector<std::uint8_t>>{{0x5B, 0xAA, 0, 0, 0}}));
  EXPECT_EQ(rig.clock.NowMs(), 100u + 500u);

  checksumDelta = 1;
  EXPECT_FALSE(rig.link.ReadGeneralSettings());

  // A rejected preparation reads nothing.
  rig.driver.calls.clear();
  // rejectSends makes the fake refuse the send, so the preparation fails and neither a status poll
  // nor the settings query follows.
  rig.driver.rejectSends = 1;
  EXPECT_FALSE(rig.link.ReadGeneralSettings());
  EXPECT_EQ(rig.driver.CountQueries(kQueryGeneralSettings), 0);
  EXPECT_EQ(rig.driver.CountQueries(kQueryStatus), 0);
}

TEST(DeviceLink, StorageTypesOfTheFirstFourSlotsAreForcedToThePc) {
  Rig rig;
  ASSERT_TRUE(rig.Open());
  // Offsets 18 and 21 end up as layers 0 and 3 of slot 4, and the 2 at offset 22 reaches none of
  // slot 4's layers, as the expectations below show.
  rig.other = [](std::uint8_t* b, std::size_t n) {
    if (b[1] != kQueryStorageTypes) return false;
    std::memset(b, 0, n);
    b[18] = 1;
    b[21] = 1;
    b[22] = 2;
    return true;
  };
  auto model = std::make_unique<ConfigModel>();
  ClearConfig(*model);
  SetDefaultConfig(*model);
  // Set by hand so the test shows ApplyStorageTypes resetting a first-four slot to 0 whatever the
  // model held.
  model->profiles[1].layers[2].hddKeyboard = 1;
  const std::optional<StorageTypes> types = rig.link.ReadStorageTypes();
  ASSERT_TRUE(types);
  ApplyStorageTypes(*types, *model);
  EXPECT_EQ(model->profiles[1].layers[2].hddKeyboard, 0);
  const int expected[] = {1, 0, 0, 1};
  for (int l = 0; l < kLayerCount; ++l) EXPECT_EQ(model->profiles[4].layers[l].hddKeyboard, expected[l]);
  EXPECT_EQ(rig.driver.Sent().front(), (std::vector<std::uint8_t>{0x5B, 0xF0, 0, 0, 0}));
}

}  // namespace
}  // namespace zuno
