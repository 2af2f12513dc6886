/*
 * Runs a thread with its own queue, handing thread messages to one handler. Start waits on a
 * manual-reset event that the thread sets after set-up succeeds, or for the thread to end. The
 * thread's loop routes window messages and passes the rest to the handler. QuitAndJoin posts
 * WM_QUIT and waits.
 */
#include "winui/message_thread.h"

#include "core/trace.h"
#include "winui/message_loop.h"

namespace zuno::winui {

bool MessageThread::Start(Handler handler, Hooks hooks, SIZE_T stackSize) {
  if (thread_) return false;
  handler_ = std::move(handler);
  hooks_ = std::move(hooks);
  // Manual-reset, so setting it again after Run returns is harmless.
  ready_ = UniqueHandle(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (!ready_) return false;
  DWORD id = 0;
  thread_ = UniqueHandle(CreateThread(nullptr, stackSize, &MessageThread::ThreadMain, this, 0, &id));
  if (!thread_) return false;
  HANDLE waits[] = {ready_.Get(), thread_.Get()};
  // Wakes on whichever comes first: set-up signalling ready, or the thread ending.
  WaitForMultipleObjects(2, waits, FALSE, INFINITE);
  if (!setUpOk_) {
    // The failed thread is joined before its handle is dropped, so it never outlives the object.
    WaitForSingleObject(thread_.Get(), INFINITE);
    thread_.Reset();
    return false;
  }
  // Set only after set-up, so Post refuses while the id is 0.
  id_ = id;
  return true;
}

bool MessageThread::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD id = id_;
  return id != 0 && PostThreadMessageA(id, message, wParam, lParam);
}

void MessageThread::QuitAndJoin() {
  if (!thread_) return;
  PostThreadMessageA(id_, WM_QUIT, 0, 0);
  WaitForSingleObject(thread_.Get(), INFINITE);
  thread_.Reset();
  id_ = 0;
}

DWORD WINAPI MessageThread::ThreadMain(void* self) {
  auto* thread = static_cast<MessageThread*>(self);
  try {
    thread->Run();
  } catch (...) {
    // Nothing crosses the thread's entry point; Start learns of a failed set-up.
    Trace("winui: a message thread ended on an exception\n");
  }
  SetEvent(thread->ready_.Get());
  return 0;
}

void MessageThread::Run() {
  MSG message;
  // Peeking creates the queue before Start returns.
  PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // creates the queue
  if (hooks_.setUp && !hooks_.setUp()) return;
  setUpOk_ = true;
  SetEvent(ready_.Get());
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.hwnd) {
      RouteMessage(message);
      continue;
    }
    try {
      if (handler_) handler_(message.message, message.wParam, message.lParam);
    } catch (...) {
      // A job that fails must not take the thread down; the next message is handled.
      Trace("winui: a thread message handler threw\n");
    }
  }
  // Skipped when set-up failed, since Run returned early.
  if (hooks_.tearDown) hooks_.tearDown();
}

}  // namespace zuno::winui
