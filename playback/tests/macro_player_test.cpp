#include "playback/macro_player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/tests/us_layout.h"
#include "core/trace.h"

namespace zuno::playback {
namespace {

using zuno::testing::UsLayout;

std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

constexpr std::uint8_t kA = 0x04, kB = 0x05, kC = 0x06, kD = 0x07, kLeftShift = 0xE1;

// Virtual microseconds; actions scheduled at a moment run while a wait passes it. `lateUs`
// makes every wake-up late, as a real timer is.
class VirtualPlaybackClock : public PlaybackClock {
 public:
  std::uint64_t NowUs() override { return now; }
  void SleepUntilUs(std::uint64_t deadline) override {
    while (!actions.empty() && actions.begin()->first <= deadline) {
      auto action = actions.begin()->second;
      now = std::max(now, actions.begin()->first);
      actions.erase(actions.begin());
      action();
    }
    if (deadline + lateUs > now) now = deadline + lateUs;
  }
  void At(std::uint64_t ms, std::function<void()> action) {
    actions.emplace(ms * 1000, std::move(action));
  }

  std::uint64_t now = 0;
  std::uint64_t lateUs = 0;
  std::multimap<std::uint64_t, std::function<void()>> actions;
};

// Every synthetic input as "<ms> key <vk> [up]" or "<ms> mouse <flags> <data>".
class RecordedInput : public InputPort {
 public:
  explicit RecordedInput(VirtualPlaybackClock& clock) : clock_(clock) {}
  void SendKey(unsigned virtualKey, unsigned, unsigned flags) override {
    Note("key " + Hex(virtualKey) + (flags & kKeyUp ? " up" : ""));
  }
  void SendMouseButton(unsigned flags, unsigned data) override {
    Note("mouse " + Hex(flags) + " " + Hex(data));
  }
  std::vector<std::string> sent;
  std::vector<std::uint64_t> timesUs;

 private:
  void Note(const std::string& text) {
    sent.push_back(std::to_string(clock_.now / 1000) + " " + text);
    timesUs.push_back(clock_.now);
  }
  VirtualPlaybackClock& clock_;
};

MacroBuffer Macro(std::initializer_list<KeyEvent> events) {
  MacroBuffer buffer{};
  for (const KeyEvent& event : events) buffer.events[buffer.eventCount++] = event;
  return buffer;
}

class MacroPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTraceSink([this](std::string_view line) { traces.emplace_back(line); });
  }
  void TearDown() override { SetTraceSink({}); }

  // Runs the posted playbacks as the macro thread would, one after the other.
  void RunMacroThread(MacroEngine& engine) {
    while (posted > 0) {
      --posted;
      engine.Play();
    }
  }
  void RunMacroThread() { RunMacroThread(player); }

  // A new engine on the same input and clock, both started afresh, for one case of a table.
  MacroEngine& FreshEngine() {
    input.sent.clear();
    clock.now = 0;
    posted = 0;
    fresh.emplace(input, layout, clock, [this] {
      ++posted;
      return true;
    });
    return *fresh;
  }

  VirtualPlaybackClock clock;
  RecordedInput input{clock};
  UsLayout layout;
  int posted = 0;
  MacroEngine player{input, layout, clock, [this] {
                       ++posted;
                       return true;
                     }};
  std::vector<std::string> traces;
  std::optional<MacroEngine> fresh;
};

TEST_F(MacroPlayerTest, PressAndReleaseTakeTheirDelays) {
  player.Start(Macro({{kA, 1, 100}, {kA, 2, 100}}));
  RunMacroThread();
  EXPECT_EQ(input.sent, (std::vector<std::string>{"0 key 41", "100 key 41 up"}));
  EXPECT_EQ(clock.now, 200'000u);
  EXPECT_FALSE(player.Running());
  EXPECT_EQ(traces, (std::vector<std::string>{"g_iCurAction= 1,start=0,end=2\n"}));
}

TEST_F(MacroPlayerTest, LongPressRepeatsEvery33MsAfterHalfASecondAndLastsWhatItSays) {
  player.Start(Macro({{kLeftShift, 1, 1000}, {kLeftShift, 2, 10}}));
  RunMacroThread();
  std::vector<std::string> expected = {"0 key 10"};
  for (int i = 0; i < 16; ++i) {
    const std::string at = std::to_string(500 + 33 * i);
    expected.push_back(at + " key 10 up");
    expected.push_back(at + " key 10");
  }
  // Sixteen repeats take 528 ms; the last waits only the 5 ms left of the 1,000.
  expected.push_back("1000 key 10 up");
  EXPECT_EQ(input.sent, expected);
}

TEST_F(MacroPlayerTest, PauseReleasesHeldKeysAndResumePressesThemAgain) {
  player.Start(Macro({{kA, 1, 100}, {kB, 1, 1000}, {kB, 2, 10}, {kA, 2, 10}}));
  clock.At(700, [&] { player.PauseOrResume(); });
  RunMacroThread();

  // B repeats at 600, 633, 666, 699 and 732, where the pause is seen with 368 ms of its hold
  // left; then B and A are released 50 ms apart.
  ASSERT_GE(input.sent.size(), 4u);
  EXPECT_EQ(
      std::vector<std::string>(input.sent.end() - 4, input.sent.end()),
      (std::vector<std::string>{"732 key 42 up", "732 key 42", "732 key 42 up", "782 key 41 up"}));
  EXPECT_TRUE(player.Paused());
  EXPECT_FALSE(player.Running());
  EXPECT_EQ(player.Position(), 0);
  EXPECT_EQ(player.Event(0).keyCode, kA);
  EXPECT_EQ(player.Event(0).action, 1);
  EXPECT_EQ(player.Event(0).delayMs, 50);
  EXPECT_EQ(player.Event(1).keyCode, kB);
  EXPECT_EQ(player.Event(1).action, 1);
  EXPECT_EQ(player.Event(1).delayMs, 368);
  EXPECT_EQ(traces,
            (std::vector<std::string>{"g_iCurAction= 2,start=0,end=4\n", "g_iCurAction= 2,Map=5\n",
                                      "g_iCurAction= 1,Map=4\n"}));

  input.sent.clear();
  clock.now = 10'000'000;
  player.PauseOrResume();
  EXPECT_FALSE(player.Paused());
  RunMacroThread();
  EXPECT_EQ(input.sent, (std::vector<std::string>{"10000 key 41", "10050 key 42", "10418 key 42 up",
                                                  "10428 key 41 up"}));
}

TEST_F(MacroPlayerTest, StopWhilePausedEndsTheMacroForGood) {
  player.Start(Macro({{kA, 1, 100}, {kB, 1, 100}, {kB, 2, 10}}));
  clock.At(150, [&] { player.PauseOrResume(); });
  RunMacroThread();
  ASSERT_TRUE(player.Paused());

  player.Stop();
  EXPECT_FALSE(player.Paused());
  player.PauseOrResume();  // nothing left to resume
  EXPECT_EQ(posted, 0);

  input.sent.clear();
  player.Start(Macro({{kC, 1, 10}, {kC, 2, 10}}));
  RunMacroThread();
  EXPECT_EQ(input.sent.front().substr(input.sent.front().find(' ')), " key 43");
  EXPECT_EQ(input.sent.size(), 2u);
}

TEST_F(MacroPlayerTest, ANewMacroWhilePausedTakesThePausedOnesPlace) {
  player.Start(Macro({{kA, 1, 100}, {kB, 1, 100}, {kB, 2, 10}}));
  clock.At(150, [&] { player.PauseOrResume(); });
  RunMacroThread();
  ASSERT_TRUE(player.Paused());

  input.sent.clear();
  player.Start(Macro({{kC, 1, 10}, {kC, 2, 10}}));
  EXPECT_FALSE(player.Paused());
  RunMacroThread();
  ASSERT_EQ(input.sent.size(), 2u);
  EXPECT_EQ(input.sent[0].substr(input.sent[0].find(' ')), " key 43");
  EXPECT_EQ(input.sent[1].substr(input.sent[1].find(' ')), " key 43 up");
}

TEST_F(MacroPlayerTest, MacroKeyDuringPlaybackOnlyStopsIt) {
  player.Start(Macro({{kA, 1, 100}, {kB, 1, 100}, {kB, 2, 100}, {kA, 2, 100}}));
  clock.At(150, [&] { player.Start(Macro({{kC, 1, 10}, {kC, 2, 10}})); });
  RunMacroThread();
  // The playback ends at B's press; A and B are let go; C is never played.
  EXPECT_EQ(input.sent,
            (std::vector<std::string>{"0 key 41", "100 key 42", "200 key 42 up", "250 key 41 up"}));
  EXPECT_FALSE(player.Paused());
  EXPECT_EQ(posted, 0);
}

TEST_F(MacroPlayerTest, MacroKeyBeforeThePlaybackBeginsCannotReplaceIt) {
  player.Start(Macro({{kA, 1, 10}, {kA, 2, 10}}));
  player.Start(Macro({{kC, 1, 10}, {kC, 2, 10}}));
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(player.Event(0).keyCode, kA);
}

// The keys and mouse buttons the recorded input leaves down, as "key XX" and "mouse XX" (by
// the button's down flags).
std::set<std::string> LeftDown(const std::vector<std::string>& sent) {
  static const std::map<std::string, std::string> kUpToDown = {
      {"4", "2"}, {"10", "8"}, {"40", "20"}, {"100", "80"}};
  std::set<std::string> down;
  for (const std::string& line : sent) {
    const std::string what = line.substr(line.find(' ') + 1);
    if (what.rfind("key ", 0) == 0) {
      const std::string key = what.substr(0, 6);
      if (what.size() > 6)
        down.erase(key);
      else
        down.insert(key);
    } else {
      const std::string flags = what.substr(6, what.find(' ', 6) - 6);
      if (auto up = kUpToDown.find(flags); up != kUpToDown.end())
        down.erase("mouse " + up->second);
      else
        down.insert("mouse " + flags);
    }
  }
  return down;
}

// Whatever the order of pause, resume, stop and new macro keys, each event of a playback is
// sent at most once and in order: a resume that comes before the playback noticed the pause
// lets it go on instead of starting a second one.
TEST_F(MacroPlayerTest, ControlsInAnyOrderNeverSendAnEventTwice) {
  struct Case {
    const char* name;
    std::vector<std::function<void(MacroEngine&)>> controls;  // at 150, 160, 170 ms
    std::vector<std::string> sent;
  };
  auto pause = [](MacroEngine& p) { p.PauseOrResume(); };
  auto stop = [](MacroEngine& p) { p.Stop(); };
  auto macroKey = [](MacroEngine& p) { p.Start(Macro({{kC, 1, 10}, {kC, 2, 10}})); };
  const std::vector<std::string> whole = {"0 key 41", "100 key 41 up", "200 key 42",
                                          "300 key 42 up"};
  const std::vector<std::string> cut = {"0 key 41", "100 key 41 up"};
  const Case cases[] = {
      {"pause, resume", {pause, pause}, whole},
      {"pause, resume, macro key", {pause, pause, macroKey}, cut},
      {"pause, resume, pause", {pause, pause, pause}, cut},
      {"pause, stop, resume", {pause, stop, pause}, cut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MacroEngine& engine = FreshEngine();
    engine.Start(Macro({{kA, 1, 100}, {kA, 2, 100}, {kB, 1, 100}, {kB, 2, 100}}));
    for (std::size_t i = 0; i < c.controls.size(); ++i)
      clock.At(150 + 10 * i, [&engine, control = c.controls[i]] { control(engine); });
    RunMacroThread(engine);
    EXPECT_EQ(input.sent, c.sent);
    EXPECT_FALSE(engine.Running());
  }
}

// Controls that come while a paused playback lets go of its keys: the first resume queues
// the rest of the macro, and a pause and resume after it must not queue a second one, which
// would replay the last event.
TEST_F(MacroPlayerTest, ResumesWhileAPauseReleasesKeysQueueOnePlayback) {
  player.Start(Macro({{kC, 1, 100}, {kD, 1, 100}, {kD, 2, 100}, {kC, 2, 100}}));
  auto control = [this] { player.PauseOrResume(); };
  clock.At(150, control);  // taken at 200: D and C are let go, 50 ms apart
  clock.At(210, control);  // resume
  clock.At(220, control);  // pause before the queued playback began
  clock.At(230, control);  // resume
  RunMacroThread();
  EXPECT_EQ(input.sent, (std::vector<std::string>{"0 key 43", "100 key 44", "200 key 44 up",
                                                  "250 key 43 up", "300 key 43", "350 key 44",
                                                  "400 key 44 up", "500 key 43 up"}));
  EXPECT_FALSE(player.Running());
}

// A pause during the last event's wait comes too late: the macro ends, and a resume after
// it plays nothing again.
TEST_F(MacroPlayerTest, APauseDuringTheLastWaitEndsWithTheMacro) {
  player.Start(Macro({{kA, 1, 100}, {kA, 2, 100}}));
  clock.At(150, [this] { player.PauseOrResume(); });
  RunMacroThread();
  EXPECT_FALSE(player.Paused());
  player.PauseOrResume();
  RunMacroThread();
  EXPECT_EQ(input.sent, (std::vector<std::string>{"0 key 41", "100 key 41 up"}));
  EXPECT_FALSE(player.Running());
}

// However a playback ends early, no key and no mouse button stays down: also a key in its
// auto-repeat hold, and a key pressed by the last event. A macro that ends by itself leaves
// its keys as it left them.
TEST_F(MacroPlayerTest, AnEarlyEndLetsGoOfEveryKeyAndButton) {
  struct Case {
    const char* name;
    std::function<void(MacroEngine&)> end;
  };
  const Case cases[] = {
      {"stop key", [](MacroEngine& p) { p.Stop(); }},
      {"new macro key",
       [](MacroEngine& p) {
         p.Start(Macro({{kC, 1, 10}}));
       }},
      {"pause", [](MacroEngine& p) { p.PauseOrResume(); }},
  };
  const MacroBuffer macros[] = {
      // A, the left button, then B held in its repeat while the end comes.
      Macro({{kA, 1, 100}, {0xF0, 1, 100}, {kB, 1, 1000}, {kB, 2, 10}, {0xF0, 2, 10}, {kA, 2, 10}}),
      // The key in its repeat is the last event.
      Macro({{kA, 1, 100}, {0xF0, 1, 100}, {kB, 1, 1000}}),
  };
  for (const MacroBuffer& macro : macros) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(macro.eventCount) + " events");
      MacroEngine& engine = FreshEngine();
      engine.Start(macro);
      clock.At(800, [&engine, end = c.end] { end(engine); });
      RunMacroThread(engine);
      EXPECT_EQ(LeftDown(input.sent), std::set<std::string>{});
    }
  }
  // Played to its end, the second macro leaves A, the button and B down.
  input.sent.clear();
  player.Start(macros[1]);
  RunMacroThread();
  EXPECT_EQ(LeftDown(input.sent), (std::set<std::string>{"key 41", "key 42", "mouse 2"}));
}

TEST_F(MacroPlayerTest, HeldKeysFollowPressesAndReleases) {
  struct Case {
    const char* name;
    MacroBuffer macro;
    std::vector<std::uint8_t> rewritten;  // the presses stored before the interruption point
  };
  const Case cases[] = {
      {"release of a key not held changes nothing",
       Macro({{kA, 1, 10}, {kB, 2, 10}, {kC, 1, 10}, {kD, 1, 1000}, {kD, 2, 10}}),
       {kA, kC, kD}},
      {"a release removes the newest press of its key",
       Macro({{kA, 1, 10}, {kB, 1, 10}, {kA, 1, 10}, {kA, 2, 10}, {kD, 1, 1000}, {kD, 2, 10}}),
       {kA, kB, kD}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MacroEngine player(input, layout, clock, [] { return true; });
    clock.now = 0;
    clock.At(800, [&] { player.PauseOrResume(); });
    player.Start(c.macro);
    player.Play();
    ASSERT_TRUE(player.Paused());
    const int first = player.Position();
    std::vector<std::uint8_t> pressed;
    for (int i = first; pressed.size() < c.rewritten.size(); ++i) {
      EXPECT_EQ(player.Event(i).action, 1);
      pressed.push_back(player.Event(i).keyCode);
    }
    EXPECT_EQ(pressed, c.rewritten);
  }
}

TEST_F(MacroPlayerTest, MouseButtonsSendTheirFlagsAndWait) {
  player.Start(Macro({{0xF0, 1, 5},
                      {0xF0, 2, 5},
                      {0xF1, 1, 5},
                      {0xF1, 2, 5},
                      {0xF2, 1, 5},
                      {0xF2, 2, 5},
                      {0xF3, 1, 5},
                      {0xF3, 2, 5},
                      {0xF4, 1, 5},
                      {0xF4, 2, 5},
                      {0xF4, 3, 5}}));
  RunMacroThread();
  EXPECT_EQ(input.sent,
            (std::vector<std::string>{"0 mouse 2 0", "5 mouse 4 0", "10 mouse 8 0", "15 mouse 10 0",
                                      "20 mouse 20 0", "25 mouse 40 0", "30 mouse 80 2",
                                      "35 mouse 100 2", "40 mouse 80 1", "45 mouse 100 1"}));
  // The last event, of another action, sends nothing but still waits.
  EXPECT_EQ(clock.now, 55'000u);
}

TEST_F(MacroPlayerTest, OddActionsAndZeroDelays) {
  // Another action presses without waiting; a delay of 0 waits 1 ms.
  player.Start(Macro({{kA, 3, 100}, {kB, 1, 0}, {kB, 2, 0}}));
  RunMacroThread();
  EXPECT_EQ(input.sent, (std::vector<std::string>{"0 key 41", "0 key 42", "1 key 42 up"}));
  EXPECT_EQ(clock.now, 2'000u);
}

TEST_F(MacroPlayerTest, EmptyMacroAndFailedPostDoNothing) {
  player.Start(MacroBuffer{});
  EXPECT_EQ(posted, 0);
  EXPECT_FALSE(player.Running());

  MacroEngine refused(input, layout, clock, [] { return false; });
  refused.Start(Macro({{kA, 1, 10}}));
  EXPECT_FALSE(refused.Running());  // a later macro key can still start
  player.PauseOrResume();
  player.Stop();
  EXPECT_EQ(posted, 0);
  EXPECT_TRUE(input.sent.empty());
}

TEST_F(MacroPlayerTest, LateWakeUpsDoNotAccumulate) {
  // Each wait wakes 700 us late, yet every event stays within that of its scheduled moment.
  clock.lateUs = 700;
  MacroBuffer macro{};
  std::uint64_t scheduled = 0;
  std::vector<std::uint64_t> expected;
  for (int i = 0; i < 200; ++i) {
    const std::uint16_t delay = static_cast<std::uint16_t>(1 + (i * 37) % 50);
    macro.events[macro.eventCount++] =
        KeyEvent{kA, static_cast<std::uint8_t>(i % 2 == 0 ? 1 : 2), delay};
    expected.push_back(scheduled);
    scheduled += delay * 1000u;
  }
  player.Start(macro);
  RunMacroThread();
  ASSERT_EQ(input.timesUs.size(), expected.size());
  for (std::size_t i = 1; i < expected.size(); ++i)
    EXPECT_EQ(input.timesUs[i], expected[i] + 700) << "event " << i;
}

}  // namespace
}  // namespace zuno::playback
