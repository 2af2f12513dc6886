// The main window's busy state around an apply: whether it waits for the service, what the
// help bar says, and when the wait ends without the service's answer. "Applied" is said only
// when every file was written and the service confirmed; otherwise the text says what failed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zuno::option {

// What an apply achieved.
struct ApplyReport {
  bool loaded = true;           // false: there was no configuration to apply, nothing written
  bool serviceRunning = false;  // the service's window was there
  bool serviceTold = false;     // the block took the working copy and the service was told
  std::string unsaved;          // what could not be written, empty when everything was
};

// The longest silence of a service at work: its progress reports come every few seconds
// and a keyboard reset takes 70 s, so a service that says nothing for this long is stuck.
inline constexpr std::uint64_t kApplySilenceLimitMs = 300000;

class ApplyProgress {
 public:
  // Starts watching an apply at `nowMs`; the text to show at once (the window is busy
  // afterwards only when the service was told).
  std::string Start(const ApplyReport& report, std::uint64_t nowMs);
  bool busy() const { return busy_; }

  // UM_APPLY_PROGRESS, key `done` of `total`: the text, or none when no apply waits or the
  // numbers fit no upload.
  std::optional<std::string> Progress(std::int64_t done, std::int64_t total, std::uint64_t nowMs);
  // UM_APPLY_DONE: the text, or none when no apply waits.
  std::optional<std::string> Done();
  // While busy, checked every little while: the text when the wait ends because the
  // service's window is gone or the service stayed silent too long; none while it may
  // still answer.
  std::optional<std::string> Check(std::uint64_t nowMs, bool serviceWindowThere);

 private:
  std::string Unconfirmed(const char* why);

  bool busy_ = false;
  std::uint64_t lastHeardMs_ = 0;
  std::string unsaved_;
};

}  // namespace zuno::option
