// The POP3 mail applet's check: log in, ask STAT for the message count, put it on the LCD,
// say QUIT. It runs on the applet's worker thread and blocks on the socket port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "applets/framework/lcd_sink.h"
#include "core/config_model.h"

namespace zuno::applets {

// One TCP connection to the mail server. The Win32 adapter waits with select().
class Pop3Socket {
 public:
  enum class Direction { kWritable, kReadable };
  virtual ~Pop3Socket() = default;
  // Called again after a failed attempt; the adapter starts afresh as it needs to.
  virtual bool Connect(const std::string& server, std::int32_t port) = 0;
  // Waits up to `timeoutMs` for the socket to become ready; false on time-out or error.
  virtual bool Wait(Direction direction, std::uint32_t timeoutMs) = 0;
  virtual bool Send(std::string_view data) = 0;
  // One receive of at most `size` bytes: the count received, 0 when the server closed the
  // connection, negative on error.
  virtual int Receive(char* buffer, std::size_t size) = 0;
};

// The account as the worker copies it from the options at the start of a check.
struct Pop3Account {
  std::string server;
  std::int32_t port = 0;
  std::string user;
  std::string password;
};
Pop3Account AccountFromOptions(const LcdOptions& options);

inline constexpr int kConnectAttempts = 3;
inline constexpr std::uint32_t kSocketWaitMs = 60000;
inline constexpr std::size_t kReplyBufferSize = 512;

// The timer period for a check interval in minutes. Below one minute counts as one minute
// (a period of 0 or less would mean no timer at all, or one firing without pause); a very
// long interval is held to the longest period a timer accepts.
std::uint32_t Pop3CheckPeriodMs(std::int32_t intervalMinutes);

// Reply rules.
bool IsPositiveReply(std::string_view reply);
// The number after the first blank or tab of a STAT reply, read as atoi does (leading
// white space, a sign, digits; held to the int range). 0 when there is no blank or tab.
int ParseStatCount(std::string_view reply);
// "INBOX: 0    " for counts below 2, "INBOX: 7   " from 2 on.
std::string InboxText(int count);

// How a check ended; the applet shows nothing for failures, but keeps them for diagnostics.
enum class Pop3Result {
  kSent,
  kConnectFailed,
  kGreetingFailed,
  kUserRefused,
  kPasswordRefused,
  kStatFailed
};
const char* Pop3ResultName(Pop3Result result);

class Pop3Exchange {
 public:
  Pop3Exchange(Pop3Socket& socket, Pop3Account account)
      : socket_(socket), account_(std::move(account)) {}

  Pop3Result LogIn();
  bool Stat();
  bool Quit();
  int MessageCount() const { return messageCount_; }

 private:
  bool SendCommand(std::string_view command);
  // Receives one reply into the buffer; false when the wait or the receive failed.
  bool ReceiveReply();
  bool ReceivePositiveReply() { return ReceiveReply() && IsPositiveReply(Reply()); }
  std::string_view Reply() const { return std::string_view(reply_, replyLength_); }

  Pop3Socket& socket_;
  Pop3Account account_;
  int messageCount_ = 0;
  char reply_[kReplyBufferSize] = {};
  std::size_t replyLength_ = 0;
};

// One whole check: on success the count line has been handed to the sink. QUIT follows
// STAT whatever it gave, but not a failed log-in.
Pop3Result RunPop3Check(Pop3Socket& socket, const Pop3Account& account, LcdSink& sink);

}  // namespace zuno::applets
