// The POP3 applet's worker thread: it owns the sockets and runs one check per request, in
// the order the requests came, so a slow server never blocks the applet's window.
#pragma once

// Winsock before <windows.h>, which would bring in the older socket header.
#include <winsock2.h>

#include <windows.h>

#include <mutex>

#include "applets/framework/lcd_sink.h"
#include "applets/pop3/pop3_check.h"
#include "winui/message_thread.h"

namespace zuno::applets::win32 {

// The worker thread's one message (PostThreadMessage): check the mailbox once.
inline constexpr unsigned TM_CHECK_MAIL = 1616;

class Pop3Worker {
 public:
  Pop3Worker(LcdSink& sink, double timeScale) : sink_(sink), timeScale_(timeScale) {}
  Pop3Worker(const Pop3Worker&) = delete;
  Pop3Worker& operator=(const Pop3Worker&) = delete;

  // Starts the thread and waits until it can take requests.
  bool Start();
  // The account of the next checks. The window thread sets it on a refresh while the
  // worker may be starting a check; each check copies it whole under the lock.
  void SetAccount(const Pop3Account& account);
  void RequestCheck();
  // Asks the thread to end after the check it runs and waits for it.
  void Stop() { thread_.QuitAndJoin(); }

 private:
  void Check();
  Pop3Account Account();

  LcdSink& sink_;
  double timeScale_;
  std::mutex accountLock_;
  Pop3Account account_;
  zuno::winui::MessageThread thread_;
};

}  // namespace zuno::applets::win32
