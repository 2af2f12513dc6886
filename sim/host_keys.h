// The computer's own keyboard standing in for the keyboard's keys while the emulator's window
// has the focus, by position, so any layout types the same keys: the digit row is row 1's
// M0..M11, the row below it row 2's M0..M11, F13..F18 and F19..F24 the two rows' M12..M17,
// and F1..F5 the macro keys M-1..M-5. Knows nothing of windows: keys come as the scan code
// and virtual-key code the window's key messages carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/panel_model.h"

namespace zuno::sim {

// The programmable key (index 0..40) a key of the computer's keyboard stands for, or none.
// Function keys go by virtual-key code, which no layout moves; the typing rows by scan code.
std::optional<int> KeyForHostKey(unsigned scanCode, unsigned virtualKey);

// What to type for the key, as its cap shows it ("1", "Q", "F13", "F1"); empty when no key
// of the computer's keyboard stands for it.
std::string HostKeyHint(int keyIndex);

// The keys of the computer's keyboard held down as the keyboard's: each press runs the key's
// press command once, however long the computer repeats it, and its release the release.
class HostKeys {
 public:
  // The command for a key going down: empty when it stands for no key, is down already (the
  // computer repeating it) or the keyboard is unplugged, as a pressed key of it sends nothing.
  std::string Down(unsigned scanCode, unsigned virtualKey, const Indicators& keyboard);
  // The release of a key that went down here; empty for any other.
  std::string Up(unsigned scanCode, unsigned virtualKey);
  // The releases of every key still down, for when the window loses the focus.
  std::vector<std::string> ReleaseAll();
  // Bit k set while key k is down.
  std::uint64_t DownKeys() const { return down_; }

 private:
  std::uint64_t down_ = 0;
};

}  // namespace zuno::sim
