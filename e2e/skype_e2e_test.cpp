// ZunoLCDSkype.exe against a stand-in Skype client in this program: the attach protocol by
// registered messages, commands and notifications as copy-data, and the lines the applet
// hands to a stand-in service.
#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/process_links.h"
#include "e2e/applet_observers.h"
#include "e2e/installation.h"

namespace zuno {
namespace {

using e2e::LcdText;
using e2e::PumpFor;
using e2e::PumpUntil;

constexpr std::uint8_t kSkypeLine = 6;

// Skype's interface window: answers a discover broadcast with an attach success, records
// the commands it gets and answers some of them with notifications, as Skype does.
class SkypeStandIn : public winui::Window {
 public:
  SkypeStandIn() {
    attach_ = RegisterWindowMessageA("SkypeControlAPIAttach");
    discover_ = RegisterWindowMessageA("SkypeControlAPIDiscover");
    Create(winui::WindowClass{"ZunoSkypeStandIn"}, "Skype stand-in", WS_POPUP, 0, nullptr, {});
  }

  HWND Window() const { return hwnd_; }
  HWND Applet() const { return applet_; }
  const std::vector<std::string>& Commands() const { return commands_; }
  int Discovers() const { return discovers_; }
  // What the stand-in answers to a command.
  void Answer(const std::string& command, const std::string& notification) { answers_[command] = notification; }

  // Sends one notification to the applet now, from `from` (Skype's window by default);
  // then sends the answers it triggered, as Skype would a moment later.
  LRESULT Notify(const std::string& text, HWND from = nullptr) {
    const LRESULT result = SendText(text, from ? from : hwnd_);
    while (!pending_.empty()) {
      const std::string next = pending_.front();
      pending_.pop_front();
      SendText(next, hwnd_);
    }
    return result;
  }
  void PostAttach(LPARAM status) { PostMessageA(applet_, attach_, reinterpret_cast<WPARAM>(hwnd_), status); }

 private:
  LRESULT SendText(const std::string& text, HWND from) {
    COPYDATASTRUCT data{0, static_cast<DWORD>(text.size() + 1), const_cast<char*>(text.c_str())};
    return SendMessageA(applet_, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&data));
  }
  LRESULT OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Skype's discover broadcast, a registered message: the window asking is in wParam.
    if (message == discover_ && wParam != reinterpret_cast<WPARAM>(hwnd_)) {
      ++discovers_;
      applet_ = reinterpret_cast<HWND>(wParam);
      PostAttach(0);
      return 0;
    }
    return winui::Window::OnUserMessage(message, wParam, lParam);
  }
  LRESULT OnCopyData(HWND sender, const COPYDATASTRUCT& data) override {
    const std::string command(static_cast<const char*>(data.lpData));
    EXPECT_EQ(data.cbData, command.size() + 1) << "the terminating zero travels";
    EXPECT_EQ(sender, applet_);
    commands_.push_back(command);
    if (auto answer = answers_.find(command); answer != answers_.end()) pending_.push_back(answer->second);
    return TRUE;
  }

  UINT attach_ = 0;
  UINT discover_ = 0;
  HWND applet_ = nullptr;
  int discovers_ = 0;
  std::vector<std::string> commands_;
  std::map<std::string, std::string> answers_;
  std::deque<std::string> pending_;
};

TEST(SkypeE2e, AttachesOnceAndTurnsNotificationsIntoNotices) {
  e2e::Installation install;
  e2e::ServiceStandIn service;
  SkypeStandIn skype;
  SetEnvironmentVariableA("ZUNO_TIME_SCALE", "1");
  UniqueHandle applet = install.Start("Applets\\ZunoLCDSkype.exe");
  ASSERT_TRUE(applet);

  // Discover, attach, then the three start commands on the next attach tick.
  const std::vector<std::string> start{"PROTOCOL 99999", "GET SKYPEVERSION", "SEARCH FRIENDS"};
  ASSERT_TRUE(PumpUntil([&] { return skype.Commands().size() >= 3; }, 10000));
  EXPECT_EQ(skype.Commands(), start);
  EXPECT_EQ(skype.Applet(), FindWindowA(nullptr, kSkypeWindowTitle));
  // Wine's tick count runs from the host's boot, long over two minutes: the idle timer
  // clears the line once in the first second.
  ASSERT_TRUE(PumpUntil([&] { return !service.TextsOf(kSkypeLine).empty(); }, 5000));
  EXPECT_EQ(service.TextsOf(kSkypeLine), std::vector<std::string>{LcdText("")});

  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> answers;
    std::string notification;
    std::vector<std::string> commands;  // what the applet asks Skype, in order
    const char* line;                   // nullptr: no line
  };
  const Case cases[] = {
      {"a ringing incoming call shows its caller",
       {{"GET CALL 17 TYPE", "CALL 17 TYPE INCOMING_P2P"},
        {"GET CALL 17 PARTNER_HANDLE", "CALL 17 PARTNER_HANDLE alice.wonderland.rabbit"}},
       "CALL 17 STATUS RINGING",
       {"GET CALL 17 TYPE", "GET CALL 17 PARTNER_HANDLE"},
       "CALL:alice.wonde"},
      {"a chat message within a second of a call notice is not shown",
       {{"GET MESSAGE 5 PARTNER_HANDLE", "MESSAGE 5 PARTNER_HANDLE bob"}},
       "MESSAGE 5 STATUS RECEIVED",
       {"GET MESSAGE 5 PARTNER_HANDLE"},
       nullptr},
      {"a missed call",
       {{"GET CALL 18 TYPE", "CALL 18 TYPE INCOMING_PSTN"}},
       "CALL 18 STATUS MISSED",
       {"GET CALL 18 TYPE"},
       "CALL:Missed call"},
      {"a refused outgoing call",
       {{"GET CALL 19 TYPE", "CALL 19 TYPE OUTGOING_P2P"}},
       "CALL 19 STATUS REFUSED",
       {"GET CALL 19 TYPE"},
       "CALL:Refuse Call"},
      {"a status in lower case matches no rule", {}, "CALL 20 STATUS inprogress", {}, nullptr},
      {"a friends list asks for each friend's status, tokens cut at 127 characters",
       {},
       "USERS carol, " + std::string(200, 'd'),
       {"GET USER carol ONLINESTATUS", "GET USER " + std::string(127, 'd') + " ONLINESTATUS"},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [command, answer] : c.answers) skype.Answer(command, answer);
    const std::size_t commandsBefore = skype.Commands().size();
    const std::size_t linesBefore = service.TextsOf(kSkypeLine).size();
    EXPECT_EQ(skype.Notify(c.notification), TRUE);
    PumpFor(200);
    const std::vector<std::string> asked(skype.Commands().begin() + commandsBefore, skype.Commands().end());
    EXPECT_EQ(asked, c.commands);
    const auto lines = service.TextsOf(kSkypeLine);
    if (c.line) {
      ASSERT_EQ(lines.size(), linesBefore + 1);
      EXPECT_EQ(lines.back(), LcdText(c.line));
    } else {
      EXPECT_EQ(lines.size(), linesBefore);
    }
  }

  // Well after the last call notice, the same chat message is shown.
  PumpFor(1100);
  skype.Answer("GET MESSAGE 6 PARTNER_HANDLE", "MESSAGE 6 PARTNER_HANDLE bob");
  skype.Notify("MESSAGE 6 STATUS RECEIVED");
  PumpFor(200);
  EXPECT_EQ(service.TextsOf(kSkypeLine).back(), LcdText("MSG:bob"));

  // A notification of more than 256 tokens is cut: the friends after the 255th are not asked for.
  std::string many = "USERS";
  for (int i = 1; i <= 300; ++i) many += " f" + std::to_string(i);
  const std::size_t before = skype.Commands().size();
  skype.Notify(many);
  EXPECT_EQ(skype.Commands().size() - before, 255u);
  EXPECT_EQ(skype.Commands().back(), "GET USER f255 ONLINESTATUS");

  // Copy-data from any other window is not Skype's and is left to the default handling.
  const std::size_t linesBefore = service.Lines().size();
  EXPECT_EQ(skype.Notify("CONNSTATUS LOGGEDOUT", GetDesktopWindow()), FALSE);
  EXPECT_EQ(service.Lines().size(), linesBefore);
  // From Skype, a log-out clears the line.
  skype.Notify("CONNSTATUS LOGGEDOUT");
  EXPECT_EQ(service.TextsOf(kSkypeLine).back(), LcdText(""));

  // Skype announces its interface again: the applet discovers and attaches again, but the
  // start commands went out once.
  const int discovers = skype.Discovers();
  skype.PostAttach(0x8001);
  ASSERT_TRUE(PumpUntil([&] { return skype.Discovers() > discovers; }, 5000));
  PumpFor(2500);
  int starts = 0;
  for (const std::string& command : skype.Commands()) starts += command == "PROTOCOL 99999";
  EXPECT_EQ(starts, 1);

  EXPECT_TRUE(e2e::CloseProgramWindow(kSkypeWindowTitle));
}

}  // namespace
}  // namespace zuno
