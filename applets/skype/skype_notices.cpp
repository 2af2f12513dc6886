/*
 * Implements the Skype applet's logic: SplitSkypeNotification turns a notification into bounded
 * tokens, and SkypeNotices reacts to attach replies, timers and copy-data from the attached
 * window. A notification either asks Skype for more through SendCommand (a user's online status, a
 * message's partner, a call's type or partner) or puts a call or chat notice on the LCD through
 * SendLine. A call notice takes several notifications in turn: STATUS sets lastCallStatus_, the
 * TYPE reply decides, and for a ringing call the PARTNER_HANDLE reply names the caller.
 * lastLineTime_ and lineCleared_ let the idle timer clear the line once.
 */
#include "applets/skype/skype_notices.h"

#include <initializer_list>

namespace zuno::applets {
namespace {

bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\n'; }

bool IsOneOf(const std::string& token, std::initializer_list<std::string_view> values) {
  for (std::string_view value : values)
    if (token == value) return true;
  return false;
}

// Missing tokens read as empty, which matches no rule that needs them.
const std::string& TokenAt(const std::vector<std::string>& tokens, std::size_t i) {
  // A function-local static, so the reference returned stays valid after the call.
  static const std::string kNone;
  return i < tokens.size() ? tokens[i] : kNone;
}

}  // namespace

std::vector<std::string> SplitSkypeNotification(std::string_view text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  // Tokens past kMaxSkypeTokens are ignored; a 300-character run gives one 127-character token,
  // and the scan then skips its rest up to the next separator instead of starting another token.
  while (tokens.size() < kMaxSkypeTokens) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    if (i == text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    const std::size_t length = i - start;
    tokens.emplace_back(
        text.substr(start, length < kMaxSkypeTokenLength ? length : kMaxSkypeTokenLength));
  }
  return tokens;
}

void SkypeNotices::OnAttach(std::uint32_t status, SkypeWindow window) {
  if (status == kSkypeAttachSuccess)
    window_ = window;
  else if (status == kSkypeApiAvailable)
    skype_.BroadcastDiscover();
}

bool SkypeNotices::OnAttachTimer() {
  // True keeps the attach timer running while no window is attached or the attached one is gone.
  if (window_ == 0 || !skype_.WindowExists(window_)) return true;
  for (std::string_view command : {"PROTOCOL 99999", "GET SKYPEVERSION", "SEARCH FRIENDS"})
    SendCommand(command);
  return false;
}

void SkypeNotices::OnIdleTimer(std::uint32_t now) {
  // Unsigned differences survive the wrap: a line at 0xFFFF0000 and now 0x0000FFFF differ by
  // 131071 ms, past the 120000 ms lifetime; lineCleared_ keeps the clear from repeating every
  // tick.
  if (now - lastLineTime_ <= kSkypeNoticeLifetimeMs || lineCleared_) return;
  ClearLine(now);
}

bool SkypeNotices::OnCopyData(SkypeWindow sender, std::string_view data, std::uint32_t now) {
  // Before an attach success window_ is 0, so every copy-data is left to default handling.
  if (window_ == 0 || sender != window_) return false;
  ProcessNotification(data, now);
  return true;
}

void SkypeNotices::SendCommand(std::string_view command) {
  if (window_ == 0) return;
  skype_.SendCommand(window_, command.substr(0, kMaxSkypeCommandLength));
}

void SkypeNotices::SendLine(std::string_view text, std::uint32_t now) {
  // lastLineTime_ moves only when the sink took the line, so a refused line does not restart the
  // lifetime.
  if (sink_.SendLcdLine(kLineSkypeStatus, text)) lastLineTime_ = now;
  lineCleared_ = false;
}

void SkypeNotices::ClearLine(std::uint32_t now) {
  SendLine({}, now);
  lineCleared_ = true;
}

void SkypeNotices::ShowCallNotice(std::string_view text, std::uint32_t now) {
  lastCallNoticeTime_ = now;
  SendLine(text, now);
}

void SkypeNotices::ProcessNotification(std::string_view text, std::uint32_t now) {
  // Bytes after the first zero are not part of the notification.
  if (std::size_t end = text.find('\0'); end != std::string_view::npos) text = text.substr(0, end);
  const std::vector<std::string> tokens = SplitSkypeNotification(text);
  if (tokens.empty()) return;
  auto token = [&tokens](std::size_t i) -> const std::string& { return TokenAt(tokens, i); };
  const std::string& kind = tokens[0];
  if (kind == "USERS") {
    for (std::size_t i = 1; i < tokens.size(); ++i)
      SendCommand("GET USER " + tokens[i] + " ONLINESTATUS");
  } else if (kind == "CALL") {
    OnCall(tokens, now);
  } else if (kind == "MESSAGE") {
    if (token(2) == "STATUS" && token(3) == "RECEIVED")
      SendCommand("GET MESSAGE " + token(1) + " PARTNER_HANDLE");
    else if (token(2) == "PARTNER_HANDLE" && now - lastCallNoticeTime_ > kSkypeCallNoticeGuardMs)
      SendLine("MSG:" + token(3), now);
  } else if (kind == "CONNSTATUS") {
    if (token(1) == "LOGGEDOUT") ClearLine(now);
  }
  // USERSTATUS, USER (online status replies), CURRENTUSERHANDLE and the rest: not shown.
}

void SkypeNotices::OnCall(const std::vector<std::string>& tokens, std::uint32_t now) {
  const std::string& call = TokenAt(tokens, 1);
  const std::string& property = TokenAt(tokens, 2);
  const std::string& value = TokenAt(tokens, 3);
  if (property == "STATUS") {
    // Statuses are compared exactly: "inprogress" in lower case is not Skype's and is ignored.
    if (value == "RINGING" || value == "REFUSED" || value == "MISSED") {
      lastCallStatus_ = value;
      SendCommand("GET CALL " + call + " TYPE");
    } else if (IsOneOf(value, {"UNPLACED", "FAILED", "BUSY", "CANCELLED", "FINISHED"})) {
      lastCallStatus_ = value;
    }
    // INPROGRESS, ROUTING, EARLYMEDIA, ONHOLD and others leave the status as it was.
  } else if (property == "TYPE") {
    if (IsOneOf(value, {"INCOMING_P2P", "INCOMING_PSTN"})) {
      // A ringing incoming call asks for the caller next; a missed one shows at once.
      if (lastCallStatus_ == "RINGING")
        SendCommand("GET CALL " + call + " PARTNER_HANDLE");
      else if (lastCallStatus_ == "MISSED")
        ShowCallNotice("CALL:Missed call", now);
    } else if (IsOneOf(value, {"OUTGOING_P2P", "OUTGOING_PSTN"})) {
      if (lastCallStatus_ == "REFUSED") ShowCallNotice("CALL:Refuse Call", now);
    }
  } else if (property == "PARTNER_HANDLE") {
    // The caller is shown only while the status is still RINGING: a FINISHED in between means no
    // notice.
    if (lastCallStatus_ == "RINGING") ShowCallNotice("CALL:" + value, now);
  }
}

}  // namespace zuno::applets
