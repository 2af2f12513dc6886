/*
 * Implements the POP3 check's rules and its exchange: the account copied from the options, the
 * timer period, reply tests, STAT parsing and the LCD text, then a Pop3Exchange that drives a
 * Pop3Socket through greeting, USER, PASS, STAT and QUIT. Each step waits on the socket before
 * sending or receiving, and each reply lands in the exchange's fixed buffer, which Reply() views
 * only up to the received length. RunPop3Check ties them together: log-in must succeed before
 * STAT, the count line goes to the sink only when STAT succeeded, and QUIT follows STAT either
 * way.
 */
#include "applets/pop3/pop3_check.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace zuno::applets {
namespace {

// Only a blank or tab ends a reply's first word, while IsSpace, the set isspace has in the C
// locale (blank, tab, newline, vertical tab, form feed, carriage return), is skipped before the
// number.
bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

Pop3Account AccountFromOptions(const LcdOptions& options) {
  Pop3Account account;
  // Each text field is copied up to TextEnd; the test with an unterminated password field expects
  // exactly its 100 bytes.
  account.server.assign(options.pop3Server, TextEnd(options.pop3Server));
  account.port = options.pop3Port;
  account.user.assign(options.pop3User, TextEnd(options.pop3User));
  account.password.assign(options.pop3Password, TextEnd(options.pop3Password));
  return account;
}

std::uint32_t Pop3CheckPeriodMs(std::int32_t intervalMinutes) {
  // Timers take periods up to 0x7FFFFFFF ms, a little under 25 days.
  constexpr std::int64_t kLongestPeriodMs = 0x7FFFFFFF;
  // Minutes widen to 64 bits before the multiply: 35791 minutes gives 2147460000 ms, just under
  // the cap, while 2147483647 minutes would overflow 32 bits and is held to 0x7FFFFFFF.
  const std::int64_t minutes = intervalMinutes < 1 ? 1 : intervalMinutes;
  const std::int64_t period = minutes * 60000;
  return static_cast<std::uint32_t>(period < kLongestPeriodMs ? period : kLongestPeriodMs);
}

bool IsPositiveReply(std::string_view reply) {
  // Only the first three bytes count and O and K may be either case: "+oK x" is positive, " +OK"
  // and "+0K" are not.
  if (reply.size() < 3 || reply[0] != '+') return false;
  return (reply[1] == 'O' || reply[1] == 'o') && (reply[2] == 'K' || reply[2] == 'k');
}

int ParseStatCount(std::string_view reply) {
  std::size_t i = 0;
  while (i < reply.size() && !IsBlankOrTab(reply[i])) ++i;
  // A reply with no blank or tab, such as "+OK\r\n", carries no count.
  if (i == reply.size()) return 0;
  while (i < reply.size() && IsSpace(reply[i])) ++i;
  bool negative = false;
  if (i < reply.size() && (reply[i] == '+' || reply[i] == '-')) negative = reply[i++] == '-';
  // Held just past INT_MAX so that a long run of digits cannot overflow.
  constexpr long long kCap = static_cast<long long>(INT_MAX) + 1;
  long long value = 0;
  for (; i < reply.size() && reply[i] >= '0' && reply[i] <= '9'; ++i) {
    value = value * 10 + (reply[i] - '0');
    // With "99999999999" the value stops at INT_MAX + 1, and the positive path below returns
    // INT_MAX; a negated cap is exactly INT_MIN, so the negative path needs no clamp.
    if (value > kCap) value = kCap;
  }
  if (negative) return static_cast<int>(-value);
  return static_cast<int>(value < INT_MAX ? value : INT_MAX);
}

std::string InboxText(int count) {
  char buffer[32];
  // The widest text, INT_MIN with four trailing blanks, is 22 characters, so the buffer holds all
  // snprintf reports; a negative return gives an empty string.
  const int length =
      std::snprintf(buffer, sizeof buffer, count < 2 ? "INBOX: %d    " : "INBOX: %d   ", count);
  return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

const char* Pop3ResultName(Pop3Result result) {
  switch (result) {
    case Pop3Result::kSent:
      return "sent";
    case Pop3Result::kConnectFailed:
      return "connection failed";
    case Pop3Result::kGreetingFailed:
      return "no positive greeting";
    case Pop3Result::kUserRefused:
      return "user refused";
    case Pop3Result::kPasswordRefused:
      return "password refused";
    case Pop3Result::kStatFailed:
      return "STAT failed";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

bool Pop3Exchange::SendCommand(std::string_view command) {
  // A failed wait or send both give false, which the caller turns into the result of the step it
  // was on.
  return socket_.Wait(Pop3Socket::Direction::kWritable, kSocketWaitMs) && socket_.Send(command);
}

bool Pop3Exchange::ReceiveReply() {
  // Cleared first so that a failed wait or receive leaves an empty reply rather than the previous
  // one.
  std::memset(reply_, 0, sizeof reply_);
  replyLength_ = 0;
  if (!socket_.Wait(Pop3Socket::Direction::kReadable, kSocketWaitMs)) return false;
  // A full buffer is a reply cut at its size; the rules read only the bytes received, so
  // a reply without a terminating zero is never read past the buffer.
  const int received = socket_.Receive(reply_, sizeof reply_);
  if (received <= 0) return false;
  // Clamped so replyLength_ never exceeds the buffer even if the port reports more than it was
  // offered.
  replyLength_ = static_cast<std::size_t>(received) < sizeof reply_
                     ? static_cast<std::size_t>(received)
                     : sizeof reply_;
  return true;
}

Pop3Result Pop3Exchange::LogIn() {
  bool connected = false;
  // Up to kConnectAttempts tries, stopping at the first that connects.
  for (int attempt = 0; attempt < kConnectAttempts && !connected; ++attempt)
    connected = socket_.Connect(account_.server, account_.port);
  if (!connected) return Pop3Result::kConnectFailed;
  if (!ReceivePositiveReply()) return Pop3Result::kGreetingFailed;
  if (!SendCommand("USER " + account_.user + "\r\n") || !ReceivePositiveReply())
    return Pop3Result::kUserRefused;
  if (!SendCommand("PASS " + account_.password + "\r\n") || !ReceivePositiveReply())
    return Pop3Result::kPasswordRefused;
  return Pop3Result::kSent;
}

bool Pop3Exchange::Stat() {
  if (!SendCommand("STAT\r\n") || !ReceivePositiveReply()) return false;
  // Only a positive reply updates messageCount_; a refused STAT leaves it as it was.
  messageCount_ = ParseStatCount(Reply());
  return true;
}

// Any received reply ends QUIT, positive or not, and RunPop3Check ignores the result.
bool Pop3Exchange::Quit() { return SendCommand("QUIT\r\n") && ReceiveReply(); }

Pop3Result RunPop3Check(Pop3Socket& socket, const Pop3Account& account, LcdSink& sink) {
  Pop3Exchange exchange(socket, account);
  // A failed log-in returns its own result at once, so no STAT or QUIT is sent.
  if (Pop3Result login = exchange.LogIn(); login != Pop3Result::kSent) return login;
  const bool counted = exchange.Stat();
  if (counted) sink.SendLcdLine(kLineMailCount, InboxText(exchange.MessageCount()));
  exchange.Quit();
  return counted ? Pop3Result::kSent : Pop3Result::kStatFailed;
}

}  // namespace zuno::applets
