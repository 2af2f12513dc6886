// The user-interface thread's message loop, and the bounded pumps the GUI tests wait with.
#pragma once

#include <windows.h>

namespace zuno::skin::win32 {

// Runs until WM_QUIT; keyboard navigation goes to the modeless dialog given, if any.
int RunMessageLoop(HWND modelessDialog = nullptr);

// Handles every message already queued (timers included), then returns.
void PumpMessages();

// Handles messages for about the given time, as a user-interface thread would.
void PumpMessagesFor(DWORD milliseconds);

}  // namespace zuno::skin::win32
