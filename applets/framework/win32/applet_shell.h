// The thin Win32 shell every applet runs in: one instance per session, one hidden tool
// window whose title is how the service finds it, a message loop, and the refresh and
// close messages. Each applet plugs its own work in through AppletHandler.
#pragma once

#include <windows.h>

#include <cstdint>

#include "applets/framework/applet_identity.h"

namespace zuno::applets::win32 {

class AppletHandler {
 public:
  virtual ~AppletHandler() = default;
  // After the single-instance check, before the window exists. False ends the applet.
  virtual bool Prepare() { return true; }
  // The window exists and carries the tool-window style: start timers, read options.
  virtual void OnStart(HWND window) = 0;
  virtual void OnTimer(UINT_PTR id) = 0;
  // UM_APPLY_ALL from the configuration application.
  virtual void OnApplyAll() {}
  // The window is going: stop timers and threads. The loop ends after this.
  virtual void OnStop() {}
  // Messages the applet takes before the shell does; true when handled, with `result`.
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    (void)message, (void)wParam, (void)lParam, (void)result;
    return false;
  }
};

struct AppletWindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Runs the applet until its window is closed. The exit code: `secondInstanceExitCode` when
// another copy already runs, 1 when the window could not be made, else 0.
int RunApplet(const AppletIdentity& identity, AppletHandler& handler,
              int secondInstanceExitCode = 1, AppletWindowPlacement placement = {});

// A timer period for the applet's periodic work. ZUNO_TIME_SCALE divides it, so the demo
// and the end-to-end tests need not wait 20 seconds for a tick.
UINT AppletPeriodMs(std::uint32_t periodMs);

}  // namespace zuno::applets::win32
