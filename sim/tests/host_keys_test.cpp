// The computer's keyboard standing in for the keyboard's keys, and the strip of the last
// packets and events the window shows.
#include "sim/host_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/device_packets.h"
#include "core/tests/virtual_clock.h"
#include "sim/activity_log.h"
#include "sim/control_command.h"
#include "sim/keyboard_engine.h"

namespace zuno::sim {
namespace {

using zuno::testing::VirtualClock;

constexpr unsigned kNoScan = 0;
constexpr unsigned kNoVirtualKey = 0;

// By position: scan codes for the typing rows (whatever the layout makes of them), virtual
// keys for the function keys; everything else stands for nothing.
TEST(HostKeys, EachRowStandsForItsKeys) {
  struct Case {
    unsigned scan, virtualKey;
    std::optional<int> key;
    const char* hint;
  };
  const Case cases[] = {
      {0x02, '1', 0, "1"},             // Row1 - M0
      {0x0B, '0', 9, "0"},             // Row1 - M9
      {0x0D, 0xBB, 11, "="},           // Row1 - M11
      {0x10, 'Q', 18, "Q"},            // Row2 - M0
      {0x10, 'A', 18, "Q"},            // the same place on a French keyboard
      {0x1B, 0xDD, 29, "]"},           // Row2 - M11
      {kNoScan, 0x7C, 12, "F13"},      // Row1 - M12
      {kNoScan, 0x81, 17, "F18"},      // Row1 - M17
      {kNoScan, 0x82, 30, "F19"},      // Row2 - M12
      {kNoScan, 0x87, 35, "F24"},      // Row2 - M17
      {0x3B, 0x70, 40, "F1"},          // M-1
      {0x3F, 0x74, 36, "F5"},          // M-5
      {0x40, 0x75, std::nullopt, ""},  // F6
      {0x01, 0x1B, std::nullopt, ""},  // Esc
      {0x0E, 0x08, std::nullopt, ""},  // Backspace, after "="
      {0x1E, 'A', std::nullopt, ""},   // the row below Q..]
      {kNoScan, 0x88, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyForHostKey(c.scan, c.virtualKey), c.key) << c.scan << "/" << c.virtualKey;
    if (c.key) {
      EXPECT_EQ(HostKeyHint(*c.key), c.hint) << *c.key;
    }
  }
  // Every key of the keyboard can be typed, and its hint names a distinct key.
  std::vector<std::string> hints;
  for (int key = 0; key < kKeyCount; ++key) {
    const std::string hint = HostKeyHint(key);
    ASSERT_FALSE(hint.empty()) << key;
    EXPECT_EQ(std::count(hints.begin(), hints.end(), hint), 0) << hint;
    hints.push_back(hint);
  }
  EXPECT_EQ(HostKeyHint(-1), "");
  EXPECT_EQ(HostKeyHint(kKeyCount), "");
}

// A key held down is one press however often the computer repeats it, and one release; the
// releases of keys still down come when the window loses the focus; unplugged, no key types.
TEST(HostKeys, AHeldKeyIsOnePressAndOneRelease) {
  VirtualClock clock;
  KeyboardEngine engine(clock);
  HostKeys keys;
  const Indicators plugged = engine.ShownIndicators();
  EXPECT_EQ(keys.Down(0x02, '1', plugged), "press Row1-M0");
  EXPECT_EQ(keys.Down(0x02, '1', plugged), "") << "the computer's auto-repeat";
  EXPECT_EQ(keys.Down(0x3B, 0x70, plugged), "press M-1");
  EXPECT_EQ(keys.DownKeys(), std::uint64_t{1} | std::uint64_t{1} << 40);
  EXPECT_EQ(keys.Up(0x02, '1'), "release Row1-M0");
  EXPECT_EQ(keys.Up(0x02, '1'), "") << "one release per press";
  EXPECT_EQ(keys.Up(0x11, 'W'), "") << "a key that went down elsewhere";
  EXPECT_EQ(keys.Down(0x20, 'D', plugged), "") << "stands for no key";
  EXPECT_EQ(keys.ReleaseAll(), (std::vector<std::string>{"release M-1"}));
  EXPECT_EQ(keys.DownKeys(), 0u);
  EXPECT_TRUE(keys.ReleaseAll().empty());

  ASSERT_TRUE(RunControlCommand(engine, "unplug").ok);
  EXPECT_EQ(keys.Down(0x02, '1', engine.ShownIndicators()), "");
  EXPECT_EQ(keys.DownKeys(), 0u);
}

TEST(ActivityLog, NewestFirstWithRunsFoldedAndTheOldestDropped) {
  ActivityLog log;
  log.Add(1000, "sent select profile");
  log.Add(1010, "asked status");
  log.Add(1020, "asked status");
  log.Add(1030, "asked status");
  log.Add(1500, "event key down Row1 - M0");
  EXPECT_EQ(log.Newest(3), (std::vector<ActivityLine>{{1500, "event key down Row1 - M0", 1},
                                                      {1030, "asked status", 3},
                                                      {1000, "sent select profile", 1}}));
  EXPECT_EQ(FormatActivity({1030, "asked status", 3}), "1.030  asked status  x3");
  EXPECT_EQ(FormatActivity({62005, "event pause key", 1}), "62.005  event pause key");
  for (std::size_t i = 0; i < kActivityCapacity + 5; ++i) log.Add(2000 + i, std::to_string(i));
  const auto all = log.Newest(1000);
  ASSERT_EQ(all.size(), kActivityCapacity);
  EXPECT_EQ(all.front().text, std::to_string(kActivityCapacity + 4));
  EXPECT_EQ(all.back().text, "5");
}

TEST(ActivityLog, EventWordsInWords) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0x03000001, "key down Row1 - M0"},
      {0x03000129, "key up M-1"},
      {0x01000003, "profile 3"},
      {0x02000004, "layer 4"},
      {0x0A000204, "light LCD 4"},
      {0x09000000, "Windows keys locked"},
      {0x09000001, "Windows keys enabled"},
      {0x05000001, "LCD host mode 1"},
      {0x06000001, "configuration key"},
      {0x0C000001, "pause key"},
      {0x0D000001, "stop key"},
      {0x70000002, "keyboard gone"},
      {0x70000001, "keyboard back"},
      {0xF0000010, "media Play/Pause"},
      {0x0B000001, "event 0x0B000001"},
  };
  for (const auto& [word, text] : cases)
    EXPECT_EQ(DescribeEventWord(word), text) << std::hex << word;
}

// The engine feeds the strip: a query once (its answer is not a line of its own), what was
// sent, and the event words queued, with times from the engine's start.
TEST(ActivityLog, TheEngineRecordsPacketsAndEvents) {
  VirtualClock clock;
  clock.SleepMs(5000);
  KeyboardEngine engine(clock);
  clock.SleepMs(1250);
  ASSERT_TRUE(RunControlCommand(engine, "press M-1").ok);
  std::uint8_t status[8] = {kPacketHeader, kQueryStatus, 0, 0, 0, 0, 0, 0};
  engine.Query(status, sizeof status);
  engine.Query(status, sizeof status);
  const auto lines = engine.RecentActivity(8);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].repeats, 2);
  EXPECT_EQ(lines[0].text.rfind("asked ", 0), 0u) << lines[0].text;
  EXPECT_EQ(lines[1], (ActivityLine{1250, "event key down M-1", 1}));
}

}  // namespace
}  // namespace zuno::sim
