#include "playback/macro_player.h"

#include <cstdio>

#include "core/trace.h"

namespace zuno::playback {
namespace {

struct MouseButton {
  unsigned down;
  unsigned up;
  unsigned data;
};

// Mouse event flags of the mouse key codes 0xF0..0xF4.
constexpr MouseButton kMouseButtons[] = {
    {0x0002, 0x0004, 0},  // left
    {0x0008, 0x0010, 0},  // right
    {0x0020, 0x0040, 0},  // middle
    {0x0080, 0x0100, 2},  // extra button 2
    {0x0080, 0x0100, 1},  // extra button 1
};

const MouseButton* MouseButtonOf(std::uint8_t code) {
  if (code < kKeyCodeMouseLeft || code > kKeyCodeMouseExtra1) return nullptr;
  return &kMouseButtons[code - kKeyCodeMouseLeft];
}

void TraceLine(const char* format, int a, int b, int c = 0) {
  char line[96];
  std::snprintf(line, sizeof line, format, a, b, c);
  Trace(line);
}

}  // namespace

// Deadlines counted from the first event of one playback: from when its input was sent,
// since the system may take a while with the first input of a thread.
class MacroEngine::Schedule {
 public:
  explicit Schedule(PlaybackClock& clock) : clock_(clock) {}
  void Wait(std::uint32_t ms) {
    if (!started_) {
      deadlineUs_ = clock_.NowUs();
      started_ = true;
    }
    deadlineUs_ += std::uint64_t{ms} * 1000;
    clock_.SleepUntilUs(deadlineUs_);
  }

 private:
  PlaybackClock& clock_;
  std::uint64_t deadlineUs_ = 0;
  bool started_ = false;
};

void MacroEngine::HeldKeys::Release(std::uint8_t code) {
  for (int i = count - 1; i >= 0; --i)
    if (codes[i] == code) {
      for (int j = i; j + 1 < count; ++j) codes[j] = codes[j + 1];
      --count;
      return;
    }
}

void MacroEngine::Start(const MacroBuffer& buffer) {
  if (buffer.eventCount <= 0) return;
  std::lock_guard hold(controlLock_);
  if (plays_ > 0) {
    // A macro key pressed during a playback only ends that playback.
    stopRequest_ = true;
    paused_ = false;
    return;
  }
  std::copy(std::begin(buffer.events), std::end(buffer.events), buffer_);
  count_ = buffer.eventCount < kMaxKeyEvents ? buffer.eventCount : kMaxKeyEvents;
  stopRequest_ = false;
  paused_ = false;
  position_ = 0;
  PostPlay();
}

void MacroEngine::PauseOrResume() {
  std::lock_guard hold(controlLock_);
  if (paused_) {
    paused_ = false;
    stopRequest_ = false;
    // A playback that has not yet taken the pause simply goes on (a queued one starts where
    // the last one left off); only after one that ended does the resume need a playback,
    // and only one: a resume after the first, while the pause still lets go of its keys,
    // finds the rest of the macro queued already.
    if (plays_ == 0 || (ending_ && plays_ == 1)) PostPlay();
  } else if (plays_ > 0) {
    paused_ = true;
    stopRequest_ = true;
  }
}

void MacroEngine::Stop() {
  std::lock_guard hold(controlLock_);
  if (plays_ > 0 || paused_) {
    stopRequest_ = true;
    paused_ = false;
  }
}

bool MacroEngine::Running() const {
  std::lock_guard hold(controlLock_);
  return plays_ > 0;
}

// A playback counts from the moment it is posted, so a second macro key pressed before the
// macro thread picks the first one up cannot load the buffer under it.
bool MacroEngine::PostPlay() {
  ++plays_;
  if (request_ && request_()) return true;
  --plays_;
  return false;
}

bool MacroEngine::StopRequested() {
  std::lock_guard hold(controlLock_);
  if (!stopRequest_) return false;
  ending_ = true;
  return true;
}

void MacroEngine::Play() {
  {
    std::lock_guard hold(controlLock_);
    ending_ = false;
  }
  const bool finished = PlayRange(position_, count_);
  std::lock_guard hold(controlLock_);
  if (plays_ > 0) --plays_;
  ending_ = false;
  if (finished) {
    // The macro is over. A pause that came during its last wait has nothing left to pause,
    // and no later resume or queued playback may replay its last event.
    position_ = count_.load();
    if (plays_ == 0) {
      paused_ = false;
      stopRequest_ = false;
    }
  }
}

void MacroEngine::SendPress(std::uint8_t code, std::uint8_t action) {
  if (const MouseButton* button = MouseButtonOf(code)) {
    if (action == 1) input_.SendMouseButton(button->down, button->data);
    if (action == 2) input_.SendMouseButton(button->up, button->data);
    return;
  }
  const unsigned virtualKey = FoldModifierVirtualKey(KeyCodeToVirtualKey(code, layout_));
  input_.SendKey(virtualKey, layout_.VirtualKeyToScan(virtualKey), action == 2 ? kKeyUp : 0);
}

void MacroEngine::SendRelease(std::uint8_t code) { SendPress(code, 2); }

bool MacroEngine::PlayRange(int start, int end) {
  if (end - start <= 0) return true;
  Schedule schedule(clock_);
  HeldKeys held;
  std::uint32_t remainingHold = 0;
  bool stopped = false;
  for (int i = start; i < end; ++i) {
    const KeyEvent event = buffer_[i];
    const std::uint32_t delay = PlannedWaitMs(event);
    position_ = i;
    if (StopRequested()) {
      stopped = true;
      break;
    }
    remainingHold = 0;

    if (event.action == 1) held.Press(event.keyCode);
    if (event.action == 2 && held.count > 0) held.Release(event.keyCode);

    SendPress(event.keyCode, event.action);
    if (MouseButtonOf(event.keyCode) != nullptr || event.action == 2 ||
        (event.action == 1 && delay <= kHoldBeforeRepeatMs)) {
      schedule.Wait(delay);
    } else if (event.action == 1) {
      // A long press: the key repeats as a held key would.
      schedule.Wait(kHoldBeforeRepeatMs);
      for (int left = static_cast<int>(delay - kHoldBeforeRepeatMs); left > 0;
           left -= kRepeatStepMs) {
        SendRelease(event.keyCode);
        SendPress(event.keyCode, 1);
        if (StopRequested()) {
          remainingHold = static_cast<std::uint32_t>(left);
          stopped = true;
          break;
        }
        // The last step waits only what is left, so the press lasts what the macro says.
        schedule.Wait(static_cast<std::uint32_t>(left) < kRepeatStepMs
                          ? static_cast<std::uint32_t>(left)
                          : kRepeatStepMs);
      }
      if (stopped) {
        // The pause took effect after this event, also when it was the last one: the
        // rewind below then has a slot for every key still held.
        position_ = i + 1;
        break;
      }
    }
  }

  const int position = position_;
  TraceLine("g_iCurAction= %d,start=%d,end=%d\n", position, start, end);
  // Every key the macro still holds is let go when a stop request ended it early.
  if (stopped && start < position && held.count > 0)
    ReleaseHeldKeys(start, held, remainingHold, schedule);
  return !stopped;
}

// Releases the held keys newest first and stores a press of each just before the
// interruption point, oldest at the lowest index; the newest key keeps its unfinished hold.
void MacroEngine::ReleaseHeldKeys(int start, HeldKeys& held, std::uint32_t& remainingHold,
                                  Schedule& schedule) {
  while (position_ > start) {
    const std::uint8_t code = held.codes[--held.count];
    TraceLine("g_iCurAction= %d,Map=%x\n", position_, code);
    std::uint32_t hold = kReleaseStepMs;
    if (remainingHold > 0) {
      hold = remainingHold;
      remainingHold = 0;
    }
    const int slot = position_ - 1;
    buffer_[slot] = KeyEvent{code, 1, static_cast<std::uint16_t>(hold)};
    position_ = slot;
    SendRelease(code);
    schedule.Wait(kReleaseStepMs);
    if (held.count == 0) break;
  }
}

}  // namespace zuno::playback
