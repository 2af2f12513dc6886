/*
 * Each retrieved message gets the same routing: the key-down offer first, then the owning dialog's
 * navigation, then translate and dispatch. The full loop and both bounded pumps share that
 * routing.
 */
#include "winui/message_loop.h"

#include <cstring>

#include "winui/window.h"

namespace zuno::winui {
namespace {

// The top-level dialog a window belongs to, or null.
HWND DialogOf(HWND window) {
  if (!window) return nullptr;
  HWND root = GetAncestor(window, GA_ROOT);
  char className[8] = {};
  if (!root || !GetClassNameA(root, className, sizeof className)) return nullptr;
  // "#32770" is the system dialog class; its seven characters with the terminator fit the buffer,
  // and a truncated longer name cannot match.
  return std::strcmp(className, "#32770") == 0 ? root : nullptr;
}

}  // namespace

void RouteMessage(MSG& message) {
  if (Window::OfferKeyBeforeDialog(message)) return;
  if (HWND dialog = DialogOf(message.hwnd); dialog && IsDialogMessageA(dialog, &message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

int RunMessageLoop() {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) RouteMessage(message);
  // GetMessageA returns 0 on WM_QUIT, leaving its exit code in wParam.
  return static_cast<int>(message.wParam);
}

void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Posting it again leaves the quit for the outer loop; later messages stay queued.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    RouteMessage(message);
  }
}

void PumpMessagesFor(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    PumpMessages();
    // Unsigned subtraction stays correct across the tick counter's wraparound.
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= milliseconds) return;
    // Sleeps until input arrives or the rest of the time passes, instead of spinning.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
  }
}

}  // namespace zuno::winui
