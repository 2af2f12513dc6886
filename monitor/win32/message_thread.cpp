/*
 * Runs a thread whose message loop passes each posted thread message to the handler. Start blocks
 * until the queue exists, and Post and QuitAndJoin reach the thread through its id.
 */
#include "message_thread.h"

#include "core/win32/unique_handle.h"

namespace zuno::monitor::win32 {

void MessageThread::Start(Handler handler) {
  zuno::win32::UniqueHandle ready(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  HANDLE readyEvent = ready.Get();
  thread_ = std::thread([this, handler = std::move(handler), readyEvent] {
    MSG message;
    PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // creates the queue
    id_ = GetCurrentThreadId();
    SetEvent(readyEvent);
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      try {
        if (message.hwnd == nullptr) handler(message.message, message.wParam, message.lParam);
      } catch (...) {
        // A job that fails must not take the service down; the next message is handled.
      }
    }
  });
  // id_ is set before the event, so Post works once Start returns; the event is closed only after
  // this wait.
  WaitForSingleObject(readyEvent, INFINITE);
}

bool MessageThread::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  return id_ != 0 && PostThreadMessageA(id_, message, wParam, lParam);
}

void MessageThread::QuitAndJoin() {
  if (!thread_.joinable()) return;
  PostThreadMessageA(id_, WM_QUIT, 0, 0);
  thread_.join();
  // Later posts fail instead of going to a thread that has ended.
  id_ = 0;
}

}  // namespace zuno::monitor::win32
