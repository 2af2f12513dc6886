#include "applets/pop3/win32/pop3_worker.h"

#include "applets/pop3/win32/winsock_socket.h"
#include "core/trace.h"

namespace zuno::applets::win32 {
namespace {

// The thread needs little: one exchange with its 512-byte reply buffer.
constexpr SIZE_T kWorkerStackSize = 4096;

}  // namespace

bool Pop3Worker::Start() {
  ready_ = zuno::win32::UniqueHandle(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (!ready_) return false;
  thread_ = zuno::win32::UniqueHandle(
      CreateThread(nullptr, kWorkerStackSize, &Pop3Worker::ThreadMain, this, 0, &threadId_));
  if (!thread_) return false;
  // Requests posted before the thread has a message queue would be lost.
  HANDLE waits[] = {ready_.Get(), thread_.Get()};
  return WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0;
}

void Pop3Worker::SetAccount(const Pop3Account& account) {
  std::lock_guard lock(accountLock_);
  account_ = account;
}

Pop3Account Pop3Worker::Account() {
  std::lock_guard lock(accountLock_);
  return account_;
}

void Pop3Worker::RequestCheck() {
  if (thread_) PostThreadMessageA(threadId_, TM_CHECK_MAIL, 0, 0);
}

void Pop3Worker::Stop() {
  if (!thread_) return;
  PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
  WaitForSingleObject(thread_.Get(), INFINITE);
  thread_.Reset();
}

DWORD WINAPI Pop3Worker::ThreadMain(void* self) {
  try {
    static_cast<Pop3Worker*>(self)->Run();
  } catch (...) {
    Trace("ZunoLCDPOP3: the mail thread ended on an exception\n");
  }
  return 0;
}

void Pop3Worker::Run() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  MSG message;
  PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  SetEvent(ready_.Get());
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message != TM_CHECK_MAIL) continue;
    WinsockPop3Socket socket(timeScale_);
    const Pop3Result result = RunPop3Check(socket, Account(), sink_);
    Trace(std::string("ZunoLCDPOP3 check: ") + Pop3ResultName(result) + "\n");
  }
  WSACleanup();
}

}  // namespace zuno::applets::win32
