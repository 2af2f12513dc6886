/*
 * Runs POP3 checks on a MessageThread: Start gives the thread its own Winsock start-up and
 * clean-up and a handler that runs one check per TM_CHECK_MAIL message, and RequestCheck posts
 * that message from the window thread. SetAccount and Account pass the account between threads
 * under accountLock_.
 */
#include "applets/pop3/win32/pop3_worker.h"

#include "applets/pop3/win32/winsock_socket.h"
#include "core/trace.h"

namespace zuno::applets::win32 {
namespace {

// The thread needs little: one exchange with its 512-byte reply buffer.
constexpr SIZE_T kWorkerStackSize = 4096;

}  // namespace

bool Pop3Worker::Start() {
  winui::MessageThread::Hooks hooks;
  hooks.setUp = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  };
  hooks.tearDown = [] { WSACleanup(); };
  return thread_.Start(
      [this](UINT message, WPARAM, LPARAM) {
        if (message == TM_CHECK_MAIL) Check();
      },
      std::move(hooks), kWorkerStackSize);
}

void Pop3Worker::SetAccount(const Pop3Account& account) {
  std::lock_guard lock(accountLock_);
  account_ = account;
}

Pop3Account Pop3Worker::Account() {
  std::lock_guard lock(accountLock_);
  return account_;
}

void Pop3Worker::RequestCheck() { thread_.Post(TM_CHECK_MAIL, 0, 0); }

void Pop3Worker::Check() {
  WinsockPop3Socket socket(timeScale_);
  // Account() hands back a copy taken under the lock, so a SetAccount during the check does not
  // change the one in use; the socket is new for each check and closes when Check returns.
  const Pop3Result result = RunPop3Check(socket, Account(), sink_);
  Trace(std::string("ZunoLCDPOP3 check: ") + Pop3ResultName(result) + "\n");
}

}  // namespace zuno::applets::win32
