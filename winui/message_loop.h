// The message loop of every user-interface thread of the suite, and the bounded pumps the
// GUI tests wait with. All of them route a message the same way (RouteMessage).
#pragma once

#include <windows.h>

namespace zuno::winui {

// Handles one message retrieved from the queue: a key-down is first offered to the window it
// is for and its ancestors (Window::OfferKeyBeforeDialog); then the dialog the window
// belongs to, if any, gets its keyboard navigation; then the message is translated and
// dispatched.
void RouteMessage(MSG& message);

// Runs until WM_QUIT; returns its exit code.
int RunMessageLoop();

// Handles every message already queued (timers included), then returns. A WM_QUIT met is
// posted again for the loop outside.
void PumpMessages();

// Handles messages for about the given time, as a user-interface thread would.
void PumpMessagesFor(DWORD milliseconds);

}  // namespace zuno::winui
