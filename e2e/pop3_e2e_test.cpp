// ZunoLCDPOP3.EXE against real POP3 servers on loopback: Debian's dovecot started beside
// this program by with_dovecot.sh, and a scripted server in this program for the failures.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/config_store.h"
#include "core/ini_file.h"
#include "core/process_links.h"
#include "e2e/applet_observers.h"
#include "e2e/emulator_process.h"
#include "e2e/installation.h"
#include "sim/win32/control_client.h"

namespace zuno {
namespace {

using e2e::CloseProgramWindow;
using e2e::PumpUntil;

constexpr std::uint8_t kMailLine = 5;

// An unset variable gives an empty string, so callers test for absence with empty().
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Starts from the default options; snprintf cuts each string to its field and always terminates
// it. The ASSERT_TRUE failing ends only this helper, not the calling test.
void WriteAccount(const std::string& directory, const std::string& server, int port, const std::string& user,
                  const std::string& password, int intervalMinutes) {
  LcdOptions options = DefaultLcdOptions();
  std::snprintf(options.pop3Server, sizeof options.pop3Server, "%s", server.c_str());
  options.pop3Port = port;
  std::snprintf(options.pop3User, sizeof options.pop3User, "%s", user.c_str());
  std::snprintf(options.pop3Password, sizeof options.pop3Password, "%s", password.c_str());
  options.mailIntervalMinutes = intervalMinutes;
  ASSERT_TRUE(WriteLcdOptions(directory, options, /*fromApplet=*/false));
}

class Pop3E2e : public ::testing::Test {
 protected:
  // Winsock must be started before the scripted server's socket calls; once per suite is enough.
  static void SetUpTestSuite() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  void TearDown() override {
    CloseProgramWindow(kPop3WindowTitle);
    CloseProgramWindow(kMonitorWindowTitle, 15000);
    CloseProgramWindow(kOsdWindowTitle);
  }
  e2e::Installation install;
};

TEST_F(Pop3E2e, TheMailboxCountOfADovecotServerReachesTheLcd) {
  const std::string port = Environment("ZUNO_E2E_POP3_PORT");
  ASSERT_FALSE(port.empty()) << "run through e2e/with_dovecot.sh";
  const std::string messages = Environment("ZUNO_E2E_POP3_MESSAGES");
  WriteAccount(install.Directory(), "127.0.0.1", std::atoi(port.c_str()), Environment("ZUNO_E2E_POP3_USER"),
               Environment("ZUNO_E2E_POP3_PASSWORD"), 1);
  IniFile config(ConfigIniPath(install.Directory()));
  // Slot 0 gets the mail item and every other slot 255, so the mail line is the one expected at
  // the start of the LCD text.
  for (int i = 0; i < kLcdSlotCount; ++i) {
    const LcdItemPair pair{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i == 0 ? kMailLine : 255)};
    config.WriteStruct("LCDInfoSetting", "LCD" + std::to_string(i), &pair, sizeof pair);
  }
  e2e::EmulatorProcess emulator;
  ASSERT_TRUE(emulator.Start());
  // Set before the service is started.
  SetEnvironmentVariableA("ZUNO_TIME_SCALE", "50");
  UniqueHandle service = install.Start("ZunoMonitor.exe");
  ASSERT_TRUE(PumpUntil([] { return FindWindowA(nullptr, kPop3WindowTitle) != nullptr; }, 30000))
      << "the service starts the mail applet for slot 0";

  // With ZUNO_E2E_POP3_MESSAGES = "3" this is "|INBOX: 3        |", and it must match the start of
  // the LCD text.
  const std::string wanted = "|INBOX: " + messages + "        |";
  std::string lcd;
  // Each round asks the applet to check, waits, asks the monitor to apply, waits, then reads the
  // emulator's LCD; rounds repeat for up to 40 s, and lcd keeps the last text for the failure
  // message.
  const bool shown = PumpUntil(
      [&] {
        PostMessageA(FindWindowA(nullptr, kPop3WindowTitle), UM_APPLY_ALL, 0, 0);
        Sleep(1000);
        PostMessageA(FindWindowA(nullptr, kMonitorWindowTitle), UM_APPLY_ALL, 0, 0);
        Sleep(1000);
        auto answer = sim::SendControlCommand("lcd");
        lcd = answer && answer->ok ? answer->text : "";
        return lcd.rfind(wanted, 0) == 0;
      },
      40000);
  EXPECT_TRUE(shown) << lcd << " wanted " << wanted;
}

// A POP3 server that plays one script per connection and records what the client said.
class ScriptedPop3Server {
 public:
  // With greet false the client gets no greeting at all. A reply is chosen by the text before the
  // first space of a line, so "PASS p" looks up "PASS".
  struct Script {
    bool greet = true;
    std::string greeting = "+OK ready\r\n";
    std::map<std::string, std::string> replies;  // by command word; "+OK\r\n" otherwise
  };

  // The address is zeroed, so port 0 is bound and the system picks a free loopback port, read back
  // through getsockname.
  ScriptedPop3Server() {
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 4);
    int length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  // The session is joined before the listener closes, because Run may still be waiting up to 30 s
  // in select on that socket.
  ~ScriptedPop3Server() {
    if (session_.joinable()) session_.join();
    closesocket(listener_);
  }
  int Port() const { return port_; }

  // Serves the next connection with `script` on a thread of its own.
  void Serve(Script script) {
    // Only one session runs at a time; done_ and the command list are reset before the new thread
    // starts, so Done() and Commands() refer to this connection only.
    if (session_.joinable()) session_.join();
    done_ = false;
    {
      std::lock_guard lock(lock_);
      commands_.clear();
    }
    session_ = std::thread([this, script = std::move(script)] { Run(script); });
  }
  bool Done() const { return done_; }
  std::vector<std::string> Commands() {
    std::lock_guard lock(lock_);
    return commands_;
  }
  // From the connection to the client's close.
  DWORD SessionMs() const { return sessionMs_; }

 private:
  void Run(const Script& script) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(listener_, &set);
    timeval wait{30, 0};
    // No connection within 30 s ends the session as done with no commands recorded.
    if (select(0, &set, nullptr, nullptr, &wait) != 1) {
      done_ = true;
      return;
    }
    SOCKET client = accept(listener_, nullptr, nullptr);
    const DWORD start = GetTickCount();
    if (script.greet) send(client, script.greeting.data(), static_cast<int>(script.greeting.size()), 0);
    std::string pending;
    char buffer[1024];
    // Reads until the client closes or recv fails; a line cut across reads waits in pending until
    // its CRLF arrives.
    for (int received; (received = recv(client, buffer, sizeof buffer, 0)) > 0;) {
      pending.append(buffer, static_cast<std::size_t>(received));
      for (std::size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        {
          std::lock_guard lock(lock_);
          commands_.push_back(line);
        }
        // Every complete line is recorded before it is answered, and each line gets exactly one
        // reply.
        auto reply = script.replies.find(line.substr(0, line.find(' ')));
        const std::string answer = reply != script.replies.end() ? reply->second : "+OK\r\n";
        send(client, answer.data(), static_cast<int>(answer.size()), 0);
      }
    }
    // Measured from the accepted connection, after the greeting, to the client's close.
    sessionMs_ = GetTickCount() - start;
    closesocket(client);
    done_ = true;
  }

  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::thread session_;
  std::atomic<bool> done_{false};
  std::atomic<DWORD> sessionMs_{0};
  std::mutex lock_;
  std::vector<std::string> commands_;
};

TEST_F(Pop3E2e, AFailedCheckSendsNoLineAndTheLastCountStays) {
  ScriptedPop3Server server;
  // Checks run only on request here; the socket waits of 60 s take one second.
  WriteAccount(install.Directory(), "127.0.0.1", server.Port(), "u", "p", 100000);
  e2e::ServiceStandIn service;
  SetEnvironmentVariableA("ZUNO_TIME_SCALE", "60");
  UniqueHandle applet = install.Start("Applets\\ZunoLCDPOP3.EXE");
  ASSERT_TRUE(PumpUntil([] { return FindWindowA(nullptr, kPop3WindowTitle) != nullptr; }));
  HWND window = FindWindowA(nullptr, kPop3WindowTitle);
  EXPECT_TRUE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);

  using Commands = std::vector<std::string>;
  // The whole exchange of a successful check, in the order the client sends it.
  const Commands all{"USER u", "PASS p", "STAT", "QUIT"};
  struct Case {
    const char* name;
    ScriptedPop3Server::Script script;
    Commands commands;
    std::vector<std::string> lines;  // every mail line sent so far
  };
  const std::string four = e2e::LcdText("INBOX: 4   ");
  // The cases share one applet and run in order: only the first gives a count of 4, later ones
  // check that no new line follows a failure, and the last expects a second line, INBOX: 0.
  const Case cases[] = {
      {"a lower-case greeting and a count of 4", {true, "+ok hello\r\n", {{"STAT", "+OK 4 4096\r\n"}}}, all, {four}},
      {"a greeting never sent", {false, "", {}}, {}, {four}},
      {"-ERR on PASS", {true, "+OK\r\n", {{"PASS", "-ERR wrong password\r\n"}}}, {"USER u", "PASS p"}, {four}},
      {"a negative STAT", {true, "+OK\r\n", {{"STAT", "-ERR locked\r\n"}}}, all, {four}},
      {"a greeting longer than the reply buffer", {true, "+OK " + std::string(1500, 'x') + "\r\n", {}},
       {"USER u"}, {four}},
      {"a STAT reply without a count", {true, "+OK\r\n", {{"STAT", "+OK\r\n"}}}, all,
       {four, e2e::LcdText("INBOX: 0    ")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The server waits for a connection before the check is requested, so the applet's connection
    // is never refused.
    server.Serve(c.script);
    PostMessageA(window, UM_APPLY_ALL, 0, 0);
    // Done also covers the 30 s no-connection case, so a check that never connects fails on the
    // commands, not on this wait.
    ASSERT_TRUE(PumpUntil([&] { return server.Done(); }, 20000));
    e2e::PumpFor(300);  // a line would have arrived by now
    EXPECT_EQ(server.Commands(), c.commands);
    EXPECT_EQ(service.TextsOf(kMailLine), c.lines);
    if (!c.script.greet) {
      EXPECT_GE(server.SessionMs(), 900u) << "the check waits its (shortened) 60 s";
      EXPECT_LT(server.SessionMs(), 10000u);
    }
  }

  // A server that cannot be reached: the check gives up after its three attempts.
  SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  int length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  closesocket(probe);  // nobody listens on this port now
  WriteAccount(install.Directory(), "127.0.0.1", ntohs(address.sin_port), "u", "p", 100000);
  const std::size_t linesBefore = service.Lines().size();
  PostMessageA(window, UM_APPLY_ALL, 0, 0);
  e2e::PumpFor(2000);
  EXPECT_EQ(service.Lines().size(), linesBefore);
  // A zero wait that times out means the applet process has not ended.
  EXPECT_EQ(WaitForSingleObject(applet.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "still running";
  EXPECT_TRUE(CloseProgramWindow(kPop3WindowTitle)) << "ends on WM_CLOSE with its worker";
}

}  // namespace
}  // namespace zuno
