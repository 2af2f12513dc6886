// A thread with a message queue that handles posted thread messages one at a time, as the
// service's worker and macro threads do.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

namespace zuno::monitor::win32 {

class MessageThread {
 public:
  using Handler = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;
  ~MessageThread() { QuitAndJoin(); }

  // Returns once the thread's queue exists, so posts made right after are not lost.
  void Start(Handler handler);
  bool Post(UINT message, WPARAM wParam, LPARAM lParam);
  // Posts WM_QUIT and waits for the thread to end (a running handler finishes first).
  void QuitAndJoin();
  DWORD Id() const { return id_; }

 private:
  std::thread thread_;
  std::atomic<DWORD> id_{0};
};

}  // namespace zuno::monitor::win32
