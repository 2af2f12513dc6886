// A thread with a message queue: the service's worker and macro threads, the mail applet's
// worker, and the threads that keep a window or a hook for a test. Thread messages go to a
// handler one at a time; window messages of windows made on the thread are dispatched.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

#include "core/win32/handles.h"

namespace zuno::winui {

class MessageThread {
 public:
  using Handler = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;
  struct Hooks {
    // Runs on the thread before its loop (to make its windows, hooks or sockets); false ends
    // the thread at once and Start reports the failure.
    std::function<bool()> setUp;
    // Runs on the thread after its loop, before the thread ends.
    std::function<void()> tearDown;
  };

  MessageThread() = default;
  ~MessageThread() { QuitAndJoin(); }
  MessageThread(const MessageThread&) = delete;
  MessageThread& operator=(const MessageThread&) = delete;

  // Returns once the thread's queue exists and its set-up has run, so posts made right after
  // are not lost. `stackSize` 0 takes the program's default. False when the thread could not
  // start or its set-up failed. An exception thrown by the handler ends only that message.
  bool Start(Handler handler, Hooks hooks = {}, SIZE_T stackSize = 0);
  bool Post(UINT message, WPARAM wParam, LPARAM lParam);
  // Posts WM_QUIT and waits for the thread to end (a running handler finishes first).
  void QuitAndJoin();
  DWORD Id() const { return id_; }

 private:
  static DWORD WINAPI ThreadMain(void* self);
  void Run();

  Handler handler_;
  Hooks hooks_;
  UniqueHandle thread_;
  UniqueHandle ready_;
  std::atomic<DWORD> id_{0};
  std::atomic<bool> setUpOk_{false};
};

}  // namespace zuno::winui
