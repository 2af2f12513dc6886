/*
 * Tests the POP3 check's reply rules, LCD text, timer period and account copy directly, and the
 * whole exchange through ScriptedServer, a Pop3Socket that serves replies from a queue and records
 * every connect and every command sent. The scripted server advances a VirtualClock by the full
 * wait whenever a read is awaited with nothing queued, so each case checks both which commands
 * went out and how long the check waited. RecordingSink keeps the lines handed to the LCD,
 * compared against its Padded form of the expected text.
 */
#include "applets/pop3/pop3_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "applets/framework/tests/recording_sink.h"
#include "core/tests/virtual_clock.h"

namespace zuno::applets {
namespace {

// A mail server that answers each command with the next scripted reply; a missing reply is
// a server that stays silent, and the wait for it runs out on the virtual clock.
class ScriptedServer : public Pop3Socket {
 public:
  explicit ScriptedServer(zuno::testing::VirtualClock& clock) : clock_(clock) {}

  bool Connect(const std::string& server, std::int32_t port) override {
    connects.push_back(server + ":" + std::to_string(port));
    // The first refusedConnects calls fail: with 2 the third attempt connects, with 3 all of
    // LogIn's attempts fail.
    return static_cast<int>(connects.size()) > refusedConnects;
  }
  bool Wait(Direction direction, std::uint32_t timeoutMs) override {
    // Writing is always ready; reading is ready only with a reply queued, otherwise the clock
    // moves on by the whole time-out (kSocketWaitMs, 60000) and the wait fails, which is where the
    // 60000 in the cases below comes from.
    if (direction == Direction::kWritable || !replies.empty()) return true;
    clock_.SleepMs(timeoutMs);
    return false;
  }
  bool Send(std::string_view data) override {
    sent.emplace_back(data);
    return true;
  }
  int Receive(char* buffer, std::size_t size) override {
    // Receive follows only a successful readable wait, which needs a queued reply, so front() has
    // one.
    std::string reply = replies.front();
    replies.pop_front();
    if (reply.empty()) return -1;
    // A reply longer than the buffer is cut, and its rest is dropped with it rather than left for
    // the next receive.
    const std::size_t length = reply.size() < size ? reply.size() : size;
    reply.copy(buffer, length);
    return static_cast<int>(length);
  }

  int refusedConnects = 0;
  std::deque<std::string> replies;  // an empty reply is a receive error
  std::vector<std::string> connects;
  std::vector<std::string> sent;

 private:
  zuno::testing::VirtualClock& clock_;
};

const Pop3Account kAccount{"mail.example.org", 110, "anna", "secret"};

TEST(Pop3Texts, InboxCounts) {
  // Counts 0 and 1 get four trailing blanks, 2 and above three, whatever their width.
  const std::pair<int, const char*> cases[] = {
      {0, "INBOX: 0    "},  {1, "INBOX: 1    "},  {2, "INBOX: 2   "},      {9, "INBOX: 9   "},
      {10, "INBOX: 10   "}, {99, "INBOX: 99   "}, {1000, "INBOX: 1000   "}};
  for (auto [count, text] : cases) EXPECT_EQ(InboxText(count), text);
}

TEST(Pop3Replies, PositiveAndStatCount) {
  for (const char* reply : {"+OK", "+OK ready\r\n", "+ok", "+oK x", "+Ok"})
    EXPECT_TRUE(IsPositiveReply(reply)) << reply;
  for (const char* reply : {"", "+O", "-ERR", " +OK", "OK", "+0K"})
    EXPECT_FALSE(IsPositiveReply(reply)) << reply;

  // "+OK x 5" gives 0 because the first non-space after the blank is not a digit; "+OK 2abc" stops
  // at the first letter; eleven digits are held to INT_MAX.
  const std::pair<const char*, int> stat[] = {
      {"+OK 7 4096\r\n", 7}, {"+OK\t12 300", 12}, {"+OK\r\n", 0}, {"+OK", 0},
      {"+OK  3 1", 3},       {"+OK x 5", 0},      {"+OK 42", 42}, {"+OK 99999999999 1", 2147483647},
      {"+OK ", 0},           {"+OK 2abc", 2}};
  for (auto [reply, count] : stat) EXPECT_EQ(ParseStatCount(reply), count) << reply;
}

TEST(Pop3Period, IntervalInMinutes) {
  // 35791 minutes is the largest that fits under 0x7FFFFFFF: 35791 × 60000 = 2147460000, while
  // 35792 would give 2147520000.
  const std::pair<std::int32_t, std::uint32_t> cases[] = {
      {1, 60000},  {5, 300000},         {0, 60000},
      {-3, 60000}, {35791, 2147460000}, {2147483647, 0x7FFFFFFF}};
  for (auto [minutes, period] : cases) EXPECT_EQ(Pop3CheckPeriodMs(minutes), period) << minutes;
}

TEST(Pop3Check, CountsTheMailboxAndQuits) {
  zuno::testing::VirtualClock clock;
  ScriptedServer server(clock);
  // One reply each for the greeting (lower case, still positive), USER, PASS, STAT and QUIT.
  server.replies = {"+ok POP3 ready\r\n", "+OK\r\n", "+OK logged in\r\n", "+OK 7 4096\r\n",
                    "+OK bye\r\n"};
  testing::RecordingSink sink;
  EXPECT_EQ(RunPop3Check(server, kAccount, sink), Pop3Result::kSent);
  EXPECT_EQ(server.connects, std::vector<std::string>{"mail.example.org:110"});
  EXPECT_EQ(server.sent,
            (std::vector<std::string>{"USER anna\r\n", "PASS secret\r\n", "STAT\r\n", "QUIT\r\n"}));
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].type, kLineMailCount);
  EXPECT_EQ(sink.lines[0].text, testing::RecordingSink::Padded("INBOX: 7   "));
}

TEST(Pop3Check, FailuresSendNoLine) {
  struct Case {
    const char* name;
    int refusedConnects;
    std::deque<std::string> replies;
    Pop3Result result;
    std::vector<std::string> sent;
    std::uint64_t waitedMs;
  };
  // waitedMs is 60000 only where a read found the queue empty: the silent greeting, or the missing
  // answer to PASS after greeting and USER were answered.
  const std::vector<Case> cases = {
      {"three refused connections", 3, {}, Pop3Result::kConnectFailed, {}, 0},
      {"negative greeting", 0, {"-ERR busy"}, Pop3Result::kGreetingFailed, {}, 0},
      {"silent server", 0, {}, Pop3Result::kGreetingFailed, {}, 60000},
      {"closed at once", 0, {""}, Pop3Result::kGreetingFailed, {}, 0},
      {"user refused", 0, {"+OK", "-ERR who"}, Pop3Result::kUserRefused, {"USER anna\r\n"}, 0},
      {"password refused",
       0,
       {"+OK", "+OK", "-ERR no"},
       Pop3Result::kPasswordRefused,
       {"USER anna\r\n", "PASS secret\r\n"},
       0},
      {"no answer to the password",
       0,
       {"+OK", "+OK"},
       Pop3Result::kPasswordRefused,
       {"USER anna\r\n", "PASS secret\r\n"},
       60000},
      {"STAT refused, QUIT still sent",
       0,
       {"+OK", "+OK", "+OK", "-ERR", "+OK"},
       Pop3Result::kStatFailed,
       {"USER anna\r\n", "PASS secret\r\n", "STAT\r\n", "QUIT\r\n"},
       0},
  };
  for (const Case& c : cases) {
    zuno::testing::VirtualClock clock;
    ScriptedServer server(clock);
    server.refusedConnects = c.refusedConnects;
    server.replies = c.replies;
    testing::RecordingSink sink;
    EXPECT_EQ(RunPop3Check(server, kAccount, sink), c.result) << c.name;
    EXPECT_EQ(server.sent, c.sent) << c.name;
    EXPECT_EQ(clock.NowMs(), c.waitedMs) << c.name;
    EXPECT_TRUE(sink.lines.empty()) << c.name;
  }
}

TEST(Pop3Check, ThirdConnectionAttemptAndBareStat) {
  zuno::testing::VirtualClock clock;
  ScriptedServer server(clock);
  server.refusedConnects = 2;
  // STAT's "+OK\r\n" has no blank, so the count is 0; the check still succeeds although QUIT is
  // never answered.
  server.replies = {"+OK", "+OK", "+OK", "+OK\r\n"};  // QUIT gets no answer
  testing::RecordingSink sink;
  EXPECT_EQ(RunPop3Check(server, kAccount, sink), Pop3Result::kSent);
  EXPECT_EQ(server.connects.size(), 3u);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].text, testing::RecordingSink::Padded("INBOX: 0    "));
  EXPECT_EQ(clock.NowMs(), 60000u);  // the unanswered QUIT is waited for, then dropped
}

TEST(Pop3Check, ReplyFillingTheWholeBufferIsReadWithinIt) {
  zuno::testing::VirtualClock clock;
  ScriptedServer server(clock);
  // The 2000-byte greeting is cut to the 512-byte buffer and still starts with "+OK".
  std::string longGreeting = "+OK " + std::string(2000, 'x');
  // "+OK", 508 blanks and "9" make exactly 512 bytes, so the buffer has no terminating zero and
  // the 9 sits in its last byte.
  std::string longStat = "+OK" + std::string(kReplyBufferSize - 4, ' ') + "9";
  server.replies = {longGreeting, "+OK", "+OK", longStat, "+OK"};
  testing::RecordingSink sink;
  EXPECT_EQ(RunPop3Check(server, kAccount, sink), Pop3Result::kSent);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].text, testing::RecordingSink::Padded("INBOX: 9   "));
}

TEST(Pop3Account, CopiedFromTheOptionsWithinTheirFields) {
  LcdOptions options{};
  SetText(options.pop3Server, "pop.example.net", 15);
  options.pop3Port = 995;
  SetText(options.pop3User, "bob", 3);
  // The password field is filled to its size, 100 bytes, with no zero; the copy must stop at the
  // field's end.
  std::memset(options.pop3Password, 'p', sizeof options.pop3Password);  // no terminator
  const Pop3Account account = AccountFromOptions(options);
  EXPECT_EQ(account.server, "pop.example.net");
  EXPECT_EQ(account.port, 995);
  EXPECT_EQ(account.user, "bob");
  EXPECT_EQ(account.password, std::string(100, 'p'));
}

}  // namespace
}  // namespace zuno::applets
