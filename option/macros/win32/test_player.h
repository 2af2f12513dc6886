// `TestPlayer`: the macro manager's test play. It plays a macro with the service's own player
// (playback::MacroEngine on its precise clock) into this program: every synthetic key and
// button event carries a mark with its event's number, and a low-level keyboard and mouse
// hook of our own, on a thread of its own, stamps the moment it sees each one and swallows
// it, so that no other window gets a key and the pointer clicks nothing. When the play ends
// (or Stop ends it at once, the player letting go of what it holds), the window that started
// it gets `doneMessage` and reads what was measured.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "core/config_model.h"
#include "option/macros/test_play_report.h"

namespace zuno::option::win32 {

// The mark of a test play's input: the upper half of its extra information; the lower half
// is the event's index.
inline constexpr std::uintptr_t kTestPlayInputMark = 0x54500000;  // "TP"
inline constexpr std::uintptr_t kTestPlayMarkMask = 0xFFFF0000;

class TestPlayer {
 public:
  TestPlayer();
  ~TestPlayer();
  TestPlayer(const TestPlayer&) = delete;
  TestPlayer& operator=(const TestPlayer&) = delete;

  // False when a play runs already, there is nothing to play or the hook was refused.
  bool Start(HWND window, UINT doneMessage, std::span<const KeyEvent> events);
  // Ends the play at once; the held keys are let go (and swallowed like the rest).
  void Stop();
  bool running() const { return running_; }
  // Where a play's time went, for the benchmark: the same measurement at the moments the
  // player sent each event's input, and the longest the system took to carry one input to
  // the hook (the player waits for that before it goes on).
  struct Delivery {
    TestPlayReport sent;
    double longestSendMs = 0;
  };
  // After `doneMessage`: the measurement of the play that ended.
  TestPlayReport Finish(Delivery* delivery = nullptr);

  // One play: what it plays, the player and what the hooks saw.
  struct Play;

 private:
  std::unique_ptr<Play> play_;
  std::thread thread_;
  std::atomic<bool> running_{false};
};

}  // namespace zuno::option::win32
