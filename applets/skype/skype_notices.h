// The Skype applet: attaching to the Skype client's application interface, turning its
// notifications into call and chat notices on the LCD, and clearing the line two minutes
// after the last one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "applets/framework/lcd_sink.h"

namespace zuno::applets {

// Notifications split at commas, blanks, tabs and newlines. A notification is cut after
// this many tokens and each token after this many characters: Skype's handles and
// identifiers are far shorter, and a longer one must not overflow anything.
inline constexpr std::size_t kMaxSkypeTokens = 256;
inline constexpr std::size_t kMaxSkypeTokenLength = 127;
std::vector<std::string> SplitSkypeNotification(std::string_view text);

// Commands longer than this are cut before they are sent.
inline constexpr std::size_t kMaxSkypeCommandLength = 1023;

// Skype's interface window as the platform names it; 0 is none.
using SkypeWindow = std::uintptr_t;

class SkypePort {
 public:
  virtual ~SkypePort() = default;
  // Sends the discover message to all top-level windows.
  virtual void BroadcastDiscover() = 0;
  virtual bool WindowExists(SkypeWindow window) = 0;
  // One command as copy-data, the terminating zero included.
  virtual void SendCommand(SkypeWindow window, std::string_view command) = 0;
};

inline constexpr unsigned kSkypeIdleTimerId = 500;
inline constexpr unsigned kSkypeAttachTimerId = 501;
inline constexpr std::uint32_t kSkypeTimerPeriodMs = 1000;
// A notice stays this long before the line is cleared.
inline constexpr std::uint32_t kSkypeNoticeLifetimeMs = 120000;
// A chat message this soon after a call notice would hide it, so it is not shown.
inline constexpr std::uint32_t kSkypeCallNoticeGuardMs = 1000;

// Attach replies (lParam of the attach message).
inline constexpr std::uint32_t kSkypeAttachSuccess = 0;
inline constexpr std::uint32_t kSkypeApiAvailable = 0x8001;

// Times are the platform's milliseconds since system start, which wrap after 49.7 days;
// every comparison is of differences, so the wrap does no harm.
class SkypeNotices {
 public:
  SkypeNotices(SkypePort& skype, LcdSink& sink) : skype_(skype), sink_(sink) {}

  // After the two messages were registered: look for Skype.
  void Start() { skype_.BroadcastDiscover(); }

  void OnAttach(std::uint32_t status, SkypeWindow window);
  // The attach timer; false once the start commands went out and the timer should stop.
  bool OnAttachTimer();
  void OnIdleTimer(std::uint32_t now);
  // Copy-data from `sender`; false when it is not from Skype and gets default handling.
  bool OnCopyData(SkypeWindow sender, std::string_view data, std::uint32_t now);
  // One notification text (a zero byte ends it, as in any C string Skype sends).
  void ProcessNotification(std::string_view text, std::uint32_t now);

  SkypeWindow Window() const { return window_; }
  const std::string& LastCallStatus() const { return lastCallStatus_; }
  bool LineCleared() const { return lineCleared_; }

 private:
  void SendCommand(std::string_view command);
  void SendLine(std::string_view text, std::uint32_t now);
  void ClearLine(std::uint32_t now);
  void ShowCallNotice(std::string_view text, std::uint32_t now);
  void OnCall(const std::vector<std::string>& tokens, std::uint32_t now);

  SkypePort& skype_;
  LcdSink& sink_;
  SkypeWindow window_ = 0;
  std::string lastCallStatus_;
  std::uint32_t lastCallNoticeTime_ = 0;
  std::uint32_t lastLineTime_ = 0;
  bool lineCleared_ = false;
};

}  // namespace zuno::applets
