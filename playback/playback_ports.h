// What the macro player plays into and how it is driven: synthetic input as keybd_event and
// mouse_event take it, a macro's events ready for the player, and the player's controls.
#pragma once

#include "core/config_model.h"

namespace zuno::playback {

inline constexpr unsigned kKeyExtended = 0x1;  // KEYEVENTF_EXTENDEDKEY
inline constexpr unsigned kKeyUp = 0x2;        // KEYEVENTF_KEYUP

class InputPort {
 public:
  virtual ~InputPort() = default;
  virtual void SendKey(unsigned virtualKey, unsigned scanCode, unsigned flags) = 0;
  // A button event (MOUSEEVENTF_* flags, mouseData) without movement.
  virtual void SendMouseButton(unsigned flags, unsigned data) = 0;
};

// The events of one macro, ready for the macro thread: never more than the buffer holds.
struct MacroBuffer {
  KeyEvent events[kMaxKeyEvents];
  int eventCount;
};

// The macro thread's controls. Start is only called with at least one event.
class MacroPlayer {
 public:
  virtual ~MacroPlayer() = default;
  virtual void Start(const MacroBuffer& buffer) = 0;
  virtual void PauseOrResume() = 0;
  virtual void Stop() = 0;
};

}  // namespace zuno::playback
