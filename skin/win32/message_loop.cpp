/*
 * Runs the thread's messages three ways: a blocking loop until WM_QUIT, a drain of what is queued,
 * and a timed pump that drains and then sleeps until input or the deadline.
 */
#include "skin/win32/message_loop.h"

namespace zuno::skin::win32 {
namespace {

void Handle(MSG& msg, HWND modelessDialog) {
  if (modelessDialog && IsDialogMessageA(modelessDialog, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

}  // namespace

int RunMessageLoop(HWND modelessDialog) {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) Handle(msg, modelessDialog);
  return static_cast<int>(msg.wParam);
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Taking WM_QUIT off the queue here would end no loop, so it is posted again for the
      // enclosing RunMessageLoop to see.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    Handle(msg, nullptr);
  }
}

void PumpMessagesFor(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    PumpMessages();
    // Unsigned subtraction stays right across the tick count's wraparound.
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= milliseconds) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
  }
}

}  // namespace zuno::skin::win32
