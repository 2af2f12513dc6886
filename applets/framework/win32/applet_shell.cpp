#include "applets/framework/win32/applet_shell.h"

#include "core/process_links.h"
#include "core/trace.h"
#include "core/win32/system_clock.h"
#include "core/win32/unique_handle.h"

namespace zuno::applets::win32 {
namespace {

constexpr int kAppletIconId = 107;

class AppletWindow {
 public:
  explicit AppletWindow(AppletHandler& handler) : handler_(handler) {}

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<AppletWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self) return DefWindowProcA(window, message, wParam, lParam);
    try {
      return self->Handle(window, message, wParam, lParam);
    } catch (...) {
      Trace("Applet window: exception in a message handler\n");
      return DefWindowProcA(window, message, wParam, lParam);
    }
  }

 private:
  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (handler_.OnMessage(message, wParam, lParam, result)) return result;
    switch (message) {
      case WM_TIMER:
        handler_.OnTimer(wParam);
        return 0;
      case UM_APPLY_ALL:
        handler_.OnApplyAll();
        return 0;
      case WM_DESTROY:
        handler_.OnStop();
        // The object may already be gone when the last messages arrive.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        PostQuitMessage(0);
        return 0;
      default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
  }

  AppletHandler& handler_;
};

}  // namespace

int RunApplet(const AppletIdentity& identity, AppletHandler& handler, int secondInstanceExitCode,
              AppletWindowPlacement placement) {
  zuno::win32::UniqueHandle instance(CreateMutexA(nullptr, FALSE, identity.instanceMutex));
  if (!instance || GetLastError() == ERROR_ALREADY_EXISTS) return secondInstanceExitCode;
  if (!handler.Prepare()) return 1;

  HINSTANCE module = GetModuleHandleA(nullptr);
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &AppletWindow::WindowProc;
  windowClass.hInstance = module;
  windowClass.hIcon = LoadIconA(module, MAKEINTRESOURCEA(kAppletIconId));
  windowClass.hIconSm = windowClass.hIcon;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = identity.windowClass;
  if (!RegisterClassExA(&windowClass)) return 1;

  AppletWindow shell(handler);
  // A tool window is never listed in the task bar or the task switcher. It is one from
  // its creation, so nobody who finds it by its title sees it without the style.
  HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, identity.windowClass, identity.windowTitle,
                                WS_POPUP, placement.x, placement.y, placement.width,
                                placement.height, nullptr, nullptr, module, &shell);
  if (!window) return 1;
  handler.OnStart(window);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

UINT AppletPeriodMs(std::uint32_t periodMs) {
  static const zuno::win32::SystemClock clock;
  return clock.ScaledMs(periodMs);
}

}  // namespace zuno::applets::win32
