// The macro player: replays a key record's events as synthetic keyboard and mouse input on
// the macro thread, holds long presses with an imitated auto-repeat, and can be paused or
// stopped from the keyboard. A pause releases every key still held and rewrites the buffer
// just before the interruption point so that a resume presses those keys again first.
//
// Every wait is kept against one schedule that starts with the playback: the deadline of an
// event is the sum of the delays before it, so waits neither drift nor round up to the
// system tick.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "core/config_model.h"
#include "core/key_codes.h"
#include "playback/playback_ports.h"

namespace zuno::playback {

// Time for playback, in microseconds of a monotonic clock.
class PlaybackClock {
 public:
  virtual ~PlaybackClock() = default;
  virtual std::uint64_t NowUs() = 0;
  // Returns at `deadlineUs` (at once when it has passed).
  virtual void SleepUntilUs(std::uint64_t deadlineUs) = 0;
};

// Posts the macro thread's play message; false when the post failed.
using PlayRequest = std::function<bool()>;

inline constexpr std::uint32_t kHoldBeforeRepeatMs = 500;
inline constexpr std::uint32_t kRepeatStepMs = 33;
inline constexpr std::uint32_t kReleaseStepMs = 50;

// How long the player waits after an event before the next: its delay, and 1 ms for none. A
// long press waits as long, repeating the key on the way.
inline std::uint32_t PlannedWaitMs(const KeyEvent& event) {
  return event.delayMs == 0 ? 1u : event.delayMs;
}

class MacroEngine : public MacroPlayer {
 public:
  MacroEngine(InputPort& input, KeyboardLayout& layout, PlaybackClock& clock, PlayRequest request)
      : input_(input), layout_(layout), clock_(clock), request_(std::move(request)) {}

  // Reader thread: the keyboard's controls.
  void Start(const MacroBuffer& buffer) override;
  void PauseOrResume() override;
  void Stop() override;

  // Macro thread: plays the buffer from the current position to the event count.
  void Play();

  // What the tests and traces look at.
  int Position() const { return position_; }
  int EventCount() const { return count_; }
  // A playback is posted or playing.
  bool Running() const;
  bool Paused() const { return paused_; }
  const KeyEvent& Event(int index) const { return buffer_[index]; }

 private:
  // The keys the macro pressed and has not yet released, in press order.
  struct HeldKeys {
    std::uint8_t codes[kMaxKeyEvents];
    int count = 0;
    void Press(std::uint8_t code) {
      if (count < kMaxKeyEvents) codes[count++] = code;
    }
    void Release(std::uint8_t code);
  };
  class Schedule;

  // Plays buffer events start..end-1; true when it ran to the end, false when a stop
  // request ended it early.
  bool PlayRange(int start, int end);
  // The playback's check for a stop request; once it answers yes the playback is ending, and
  // nothing the controls do can call it back.
  bool StopRequested();
  void ReleaseHeldKeys(int start, HeldKeys& held, std::uint32_t& remainingHold, Schedule& schedule);
  void SendPress(std::uint8_t code, std::uint8_t action);
  void SendRelease(std::uint8_t code);
  // Posts a playback; under controlLock_.
  bool PostPlay();

  InputPort& input_;
  KeyboardLayout& layout_;
  PlaybackClock& clock_;
  PlayRequest request_;

  // Shared by the reader thread and the macro thread. The buffer is loaded only while no
  // playback is posted or playing.
  KeyEvent buffer_[kMaxKeyEvents] = {};
  std::atomic<int> count_{0};
  std::atomic<int> position_{0};
  std::atomic<bool> stopRequest_{false};
  std::atomic<bool> paused_{false};
  // The controls and the playback's decision to stop agree under this lock, so a resume
  // that comes before the playback noticed the pause cannot start a second playback.
  mutable std::mutex controlLock_;
  int plays_ = 0;        // playbacks posted and not yet finished
  bool ending_ = false;  // the current playback has taken a stop request and is ending
};

}  // namespace zuno::playback
