#include "applets/framework/win32/applet_shell.h"

#include "core/process_links.h"
#include "core/trace.h"
#include "core/win32/handles.h"
#include "core/win32/system_clock.h"
#include "winui/message_loop.h"
#include "winui/window.h"

namespace zuno::applets::win32 {
namespace {

// The window icon's resource number; the artwork's build reads it from here.
constexpr int kAppletIconId = 107;

// The applet's hidden tool window: what the service finds by title and closes.
class AppletWindow : public winui::Window {
 public:
  explicit AppletWindow(AppletHandler& handler) : handler_(handler) {}

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The applet sees its own messages (registered ones, data from outside) first.
    LRESULT result = 0;
    if (handler_.OnMessage(message, wParam, lParam, result)) return result;
    return winui::Window::HandleMessage(message, wParam, lParam);
  }
  void OnTimer(UINT_PTR id) override { handler_.OnTimer(id); }
  LRESULT OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != UM_APPLY_ALL) return winui::Window::OnUserMessage(message, wParam, lParam);
    handler_.OnApplyAll();
    return 0;
  }
  void OnDestroy() override {
    handler_.OnStop();
    PostQuitMessage(0);
  }

 private:
  AppletHandler& handler_;
};

}  // namespace

int RunApplet(const AppletIdentity& identity, AppletHandler& handler, int secondInstanceExitCode,
              AppletWindowPlacement placement) {
  zuno::UniqueHandle instance(CreateMutexA(nullptr, FALSE, identity.instanceMutex));
  if (!instance || GetLastError() == ERROR_ALREADY_EXISTS) return secondInstanceExitCode;
  if (!handler.Prepare()) return 1;

  const winui::WindowClass windowClass{identity.windowClass, 0, MAKEINTRESOURCEA(kAppletIconId),
                                       MAKEINTRESOURCEA(kAppletIconId),
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)};
  AppletWindow shell(handler);
  // A tool window is never listed in the task bar or the task switcher. It is one from
  // its creation, so nobody who finds it by its title sees it without the style.
  const RECT rect{placement.x, placement.y, placement.x + placement.width,
                  placement.y + placement.height};
  if (!shell.Create(windowClass, identity.windowTitle, WS_POPUP, WS_EX_TOOLWINDOW, nullptr, rect))
    return 1;
  handler.OnStart(shell.hwnd());
  winui::RunMessageLoop();
  return 0;
}

UINT AppletPeriodMs(std::uint32_t periodMs) {
  static const zuno::win32::SystemClock clock;
  return clock.ScaledMs(periodMs);
}

}  // namespace zuno::applets::win32
