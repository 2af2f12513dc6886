// The service's process-wide flags, shared by the window, reader and worker threads. Each
// is one word read and written without a lock; the device link keeps the abort flag.
#pragma once

#include <atomic>

namespace zuno::monitor {

inline constexpr int kPresenceUnknown = 0;
inline constexpr int kPresencePresent = 1;
inline constexpr int kPresenceGone = 2;

inline constexpr int kLcdHostModeOff = 1;
inline constexpr int kLcdHostModeOn = 2;  // the LCD shows the host's texts

struct ServiceState {
  std::atomic<int> presence{kPresenceUnknown};  // last presence report of the keyboard
  std::atomic<int> lcdHostMode{kLcdHostModeOn};
  std::atomic<bool> workerBusy{false};
  // The keyboard's access code equals config.ini's: its key tables are this PC's.
  std::atomic<bool> accessCodeMatches{false};
  std::atomic<bool> openConfigurationAtStart{false};
  // The service is closing: waits of the reader end early and start nothing afterwards.
  std::atomic<bool> stopping{false};
};

}  // namespace zuno::monitor
