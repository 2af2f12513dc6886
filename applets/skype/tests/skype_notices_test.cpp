/*
 * Exercises SkypeNotices through a fake port that records what would be sent to Skype and a
 * RecordingSink that collects the LCD lines. The tests cover tokenising, a table of single
 * notifications each applied after an optional earlier call status, a ringing call delivered as
 * copy-data, the clearing of the line after a notice's lifetime and across a tick-count wrap, and
 * the attach handshake that must come before any command is sent.
 */
#include "applets/skype/skype_notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "applets/framework/tests/recording_sink.h"

namespace zuno::applets {
namespace {

using testing::RecordingSink;

// WindowExists answers true only for liveWindow, so a test can attach to another id and see it
// treated as gone. SendCommand also fails the test if a command targets any other window.
class FakeSkype : public SkypePort {
 public:
  void BroadcastDiscover() override { ++discovers; }
  bool WindowExists(SkypeWindow window) override { return window == liveWindow; }
  void SendCommand(SkypeWindow window, std::string_view command) override {
    EXPECT_EQ(window, liveWindow);
    commands.emplace_back(command);
  }
  int discovers = 0;
  SkypeWindow liveWindow = 0x5C;
  std::vector<std::string> commands;
};

constexpr SkypeWindow kSkype = 0x5C;
// Well after system start, so that neither guard time is still running from zero.
constexpr std::uint32_t kNow = 10'000'000;

// Reaches the attached state by reporting a successful attach for kSkype, then drops any commands
// sent so far so each test sees only its own. The members are declared fake, sink, notices, so
// notices is built after the two objects it is given.
struct Attached {
  Attached() {
    notices.OnAttach(kSkypeAttachSuccess, kSkype);
    skype.commands.clear();
  }
  FakeSkype skype;
  RecordingSink sink;
  SkypeNotices notices{skype, sink};
};

TEST(SkypeTokens, SplitAtSeparatorRunsAndCut) {
  EXPECT_EQ(SplitSkypeNotification("CALL 12 STATUS RINGING\n"),
            (std::vector<std::string>{"CALL", "12", "STATUS", "RINGING"}));
  // Runs of spaces, commas, tabs and newlines count as one separator, and leading or trailing ones
  // give no empty token.
  EXPECT_EQ(SplitSkypeNotification(" ,USERS a, b,\t\tc\n\n"),
            (std::vector<std::string>{"USERS", "a", "b", "c"}));
  EXPECT_TRUE(SplitSkypeNotification(", \t\n").empty());
  // A CR is no separator: it stays in the token.
  EXPECT_EQ(SplitSkypeNotification("A\r\n").at(0), "A\r");

  std::string many;
  // This builds 300 tokens, t0 to t299. Only the first kMaxSkypeTokens survive, and the last being
  // t255 puts that limit at 256.
  for (int i = 0; i < 300; ++i) many += "t" + std::to_string(i) + " ";
  const auto tokens = SplitSkypeNotification(many);
  ASSERT_EQ(tokens.size(), kMaxSkypeTokens);
  EXPECT_EQ(tokens.back(), "t255");

  // An overlong token is cut to kMaxSkypeTokenLength rather than split, so the 300 h's stay one
  // token and Y is still the third.
  const auto cut = SplitSkypeNotification("X " + std::string(300, 'h') + " Y");
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[1], std::string(kMaxSkypeTokenLength, 'h'));
  EXPECT_EQ(cut[2], "Y");
}

// Each case: the call status left by an earlier notification, one notification, and the
// commands and line it gives.
TEST(SkypeRules, Table) {
  struct Case {
    const char* previousStatus;  // reached through a STATUS notification first
    const char* notification;
    std::vector<std::string> commands;
    const char* line;  // nullptr: no line
    const char* statusAfter;
  };
  // Read down the table. RINGING, REFUSED or MISSED with no earlier status asks for the call type.
  // INPROGRESS, ROUTING, EARLYMEDIA, ONHOLD and a lowercase inprogress leave RINGING in place,
  // while the ending statuses replace it. An incoming type asks for the partner only while
  // ringing, and a missed incoming or refused outgoing call shows its line at once. A partner
  // handle shows only while ringing, cut so "CALL:" plus the handle fills 16 characters. LOGGEDOUT
  // writes an empty line, and a lowercase call or a short notification does nothing.
  const std::vector<Case> cases = {
      {"", "USERSTATUS ONLINE", {}, nullptr, ""},
      {"",
       "USERS alice,bob",
       {"GET USER alice ONLINESTATUS", "GET USER bob ONLINESTATUS"},
       nullptr,
       ""},
      {"", "USER alice ONLINESTATUS ONLINE", {}, nullptr, ""},
      {"", "CURRENTUSERHANDLE me", {}, nullptr, ""},
      {"", "CALL 7 STATUS RINGING", {"GET CALL 7 TYPE"}, nullptr, "RINGING"},
      {"RINGING", "CALL 7 STATUS INPROGRESS", {}, nullptr, "RINGING"},
      {"RINGING", "CALL 7 STATUS ROUTING", {}, nullptr, "RINGING"},
      {"RINGING", "CALL 7 STATUS EARLYMEDIA", {}, nullptr, "RINGING"},
      {"RINGING", "CALL 7 STATUS ONHOLD", {}, nullptr, "RINGING"},
      {"RINGING", "CALL 7 STATUS inprogress", {}, nullptr, "RINGING"},
      {"RINGING", "CALL 7 STATUS UNPLACED", {}, nullptr, "UNPLACED"},
      {"RINGING", "CALL 7 STATUS FAILED", {}, nullptr, "FAILED"},
      {"RINGING", "CALL 7 STATUS BUSY", {}, nullptr, "BUSY"},
      {"RINGING", "CALL 7 STATUS CANCELLED", {}, nullptr, "CANCELLED"},
      {"RINGING", "CALL 7 STATUS FINISHED", {}, nullptr, "FINISHED"},
      {"", "CALL 7 STATUS REFUSED", {"GET CALL 7 TYPE"}, nullptr, "REFUSED"},
      {"", "CALL 7 STATUS MISSED", {"GET CALL 7 TYPE"}, nullptr, "MISSED"},
      {"RINGING", "CALL 7 TYPE INCOMING_P2P", {"GET CALL 7 PARTNER_HANDLE"}, nullptr, "RINGING"},
      {"RINGING", "CALL 7 TYPE INCOMING_PSTN", {"GET CALL 7 PARTNER_HANDLE"}, nullptr, "RINGING"},
      {"MISSED", "CALL 7 TYPE INCOMING_P2P", {}, "CALL:Missed call", "MISSED"},
      {"MISSED", "CALL 7 TYPE INCOMING_PSTN", {}, "CALL:Missed call", "MISSED"},
      {"FINISHED", "CALL 7 TYPE INCOMING_P2P", {}, nullptr, "FINISHED"},
      {"REFUSED", "CALL 7 TYPE OUTGOING_P2P", {}, "CALL:Refuse Call", "REFUSED"},
      {"REFUSED", "CALL 7 TYPE OUTGOING_PSTN", {}, "CALL:Refuse Call", "REFUSED"},
      {"MISSED", "CALL 7 TYPE OUTGOING_P2P", {}, nullptr, "MISSED"},
      {"REFUSED", "CALL 7 TYPE INCOMING_P2P", {}, nullptr, "REFUSED"},
      {"RINGING", "CALL 7 TYPE SKYPEOUT", {}, nullptr, "RINGING"},
      {"RINGING", "CALL 7 PARTNER_HANDLE alice", {}, "CALL:alice", "RINGING"},
      {"RINGING", "CALL 7 PARTNER_HANDLE averyverylonghandle", {}, "CALL:averyverylo", "RINGING"},
      {"MISSED", "CALL 7 PARTNER_HANDLE alice", {}, nullptr, "MISSED"},
      {"RINGING", "CALL 7 DURATION 12", {}, nullptr, "RINGING"},
      {"", "MESSAGE 44 STATUS RECEIVED", {"GET MESSAGE 44 PARTNER_HANDLE"}, nullptr, ""},
      {"", "MESSAGE 44 STATUS READ", {}, nullptr, ""},
      {"", "MESSAGE 44 PARTNER_HANDLE bob", {}, "MSG:bob", ""},
      {"", "CONNSTATUS LOGGEDOUT", {}, "", ""},
      {"", "CONNSTATUS ONLINE", {}, nullptr, ""},
      {"", "call 7 STATUS RINGING", {}, nullptr, ""},
      {"", "CHAT 1 STATUS", {}, nullptr, ""},
      {"", "CALL", {}, nullptr, ""},
      {"", "", {}, nullptr, ""},
  };
  // A fresh Attached for each case keeps one case's call status out of the next.
  for (const Case& c : cases) {
    Attached a;
    if (*c.previousStatus)
      a.notices.ProcessNotification(std::string("CALL 7 STATUS ") + c.previousStatus, kNow);
    // Whatever the priming notification sent or showed is cleared, so only the case's own
    // notification is checked.
    a.skype.commands.clear();
    a.sink.lines.clear();
    a.notices.ProcessNotification(c.notification, kNow + 5000);
    EXPECT_EQ(a.skype.commands, c.commands) << c.notification;
    if (c.line) {
      ASSERT_EQ(a.sink.lines.size(), 1u) << c.notification;
      EXPECT_EQ(a.sink.lines[0].type, kLineSkypeStatus);
      EXPECT_EQ(a.sink.lines[0].text, RecordingSink::Padded(c.line)) << c.notification;
    } else {
      EXPECT_TRUE(a.sink.lines.empty()) << c.notification;
    }
    EXPECT_EQ(a.notices.LastCallStatus(), c.statusAfter) << c.notification;
  }
}

// Drives a call through OnCopyData as Skype sends it: status, then type, then partner, each 100 ms
// after the last. The handle is cut so "CALL:caller.hand" fills exactly 16 characters.
TEST(SkypeNotices, RingingCallEndToEnd) {
  Attached a;
  std::uint32_t now = kNow;
  for (const char* reply : {"CALL 1501 STATUS RINGING", "CALL 1501 TYPE INCOMING_P2P",
                            "CALL 1501 PARTNER_HANDLE caller.handle.long"}) {
    const std::string data = std::string(reply) + '\0';  // Skype counts the terminator
    EXPECT_TRUE(a.notices.OnCopyData(kSkype, data, now += 100));
  }
  EXPECT_EQ(a.skype.commands,
            (std::vector<std::string>{"GET CALL 1501 TYPE", "GET CALL 1501 PARTNER_HANDLE"}));
  ASSERT_EQ(a.sink.lines.size(), 1u);
  EXPECT_EQ(a.sink.lines[0].text, "CALL:caller.hand");

  // A chat message within a second of the notice does not replace it; later it does.
  a.notices.ProcessNotification("MESSAGE 9 PARTNER_HANDLE bob", now + 1000);
  EXPECT_EQ(a.sink.lines.size(), 1u);
  a.notices.ProcessNotification("MESSAGE 9 PARTNER_HANDLE bob", now + 1001);
  ASSERT_EQ(a.sink.lines.size(), 2u);
  EXPECT_EQ(a.sink.lines[1].text, RecordingSink::Padded("MSG:bob"));

  // Copy-data from another window is not a notification.
  EXPECT_FALSE(a.notices.OnCopyData(0x77, "CALL 1 STATUS RINGING", now));
  // The status stays RINGING and no third command appears, so the rejected data was never
  // processed.
  EXPECT_EQ(a.notices.LastCallStatus(), "RINGING");
  EXPECT_EQ(a.skype.commands.size(), 2u);
}

// A notice stands for kSkypeNoticeLifetimeMs. The tick exactly that long after it clears nothing,
// and of the five later ticks only one writes the clearing line of sixteen NULs.
TEST(SkypeNotices, ClearsTheLineOnceTwoMinutesAfterTheLastNotice) {
  Attached a;
  a.notices.ProcessNotification("MESSAGE 9 PARTNER_HANDLE bob", kNow);
  a.notices.OnIdleTimer(kNow + kSkypeNoticeLifetimeMs);
  EXPECT_EQ(a.sink.lines.size(), 1u);
  for (std::uint32_t t = 1; t <= 5; ++t)
    a.notices.OnIdleTimer(kNow + kSkypeNoticeLifetimeMs + t * 1000);
  ASSERT_EQ(a.sink.lines.size(), 2u);
  EXPECT_EQ(a.sink.lines[1].text, std::string(16, '\0'));
  EXPECT_TRUE(a.notices.LineCleared());

  // A new notice, two minutes more, one more clearing line.
  const std::uint32_t later = kNow + 600000;
  a.notices.ProcessNotification("MESSAGE 9 PARTNER_HANDLE bob", later);
  EXPECT_FALSE(a.notices.LineCleared());
  // Notice at later, clear at later + lifetime + 1, nothing at + 2: four lines in all, notice,
  // clear, notice, clear.
  a.notices.OnIdleTimer(later + kSkypeNoticeLifetimeMs + 1);
  a.notices.OnIdleTimer(later + kSkypeNoticeLifetimeMs + 2);
  EXPECT_EQ(a.sink.lines.size(), 4u);
}

TEST(SkypeNotices, StartClearsOnceEvenWithoutServiceAndTimeWraps) {
  FakeSkype skype;
  RecordingSink sink;
  sink.serviceRunning = false;
  SkypeNotices notices(skype, sink);
  // The first idle tick clears once even with serviceRunning false; the tick a second later adds
  // nothing.
  notices.OnIdleTimer(kNow);
  notices.OnIdleTimer(kNow + 1000);
  EXPECT_EQ(sink.lines.size(), 1u);  // cleared counts even when the service was absent

  // A notice just before the tick count wraps still stands just after it.
  sink.serviceRunning = true;
  notices.OnAttach(kSkypeAttachSuccess, kSkype);
  // Trace: from 0xFFFFF000 to the wrapped 0x00010000 is 4096 + 65536 = 69632 ms in unsigned 32-bit
  // arithmetic, under the two-minute lifetime, so the count stays 2. The tick at 0xFFFFF000 plus
  // the lifetime plus 1, itself wrapped, clears.
  notices.ProcessNotification("MESSAGE 9 PARTNER_HANDLE bob", 0xFFFFF000u);
  notices.OnIdleTimer(0x00010000u);
  EXPECT_EQ(sink.lines.size(), 2u);
  notices.OnIdleTimer(0xFFFFF000u + kSkypeNoticeLifetimeMs + 1);
  EXPECT_EQ(sink.lines.size(), 3u);
}

// Walks the handshake. Start broadcasts one discover, and the attach timer keeps asking to be
// polled until a success names a window that still exists. Only then are the three startup
// commands seen. A later kSkypeApiAvailable broadcasts discover again without forgetting the
// attached window.
TEST(SkypeAttach, DiscoverAttachAndStartCommandsOnce) {
  FakeSkype skype;
  RecordingSink sink;
  SkypeNotices notices(skype, sink);
  notices.Start();
  EXPECT_EQ(skype.discovers, 1);
  EXPECT_TRUE(notices.OnAttachTimer());  // nothing known yet: keep polling
  notices.OnAttach(0x8001 + 1, kSkype);  // refused or pending: nothing learned
  EXPECT_EQ(notices.Window(), 0u);
  // Commands wait for a window.
  notices.ProcessNotification("USERS alice", kNow);
  EXPECT_TRUE(skype.commands.empty());

  // 0x99 is not FakeSkype's liveWindow, so WindowExists denies it and the timer returns true to
  // keep polling.
  notices.OnAttach(kSkypeAttachSuccess, 0x99);
  EXPECT_TRUE(notices.OnAttachTimer());  // that window is gone already
  notices.OnAttach(kSkypeAttachSuccess, kSkype);
  EXPECT_FALSE(notices.OnAttachTimer());
  EXPECT_EQ(skype.commands,
            (std::vector<std::string>{"PROTOCOL 99999", "GET SKYPEVERSION", "SEARCH FRIENDS"}));

  notices.OnAttach(kSkypeApiAvailable, 0);
  EXPECT_EQ(skype.discovers, 2);
  EXPECT_EQ(notices.Window(), kSkype);
}

}  // namespace
}  // namespace zuno::applets
