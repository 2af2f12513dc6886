// ZunoLCDPOP3.EXE: the number of messages in one POP3 mailbox on an LCD line, checked at
// the user's interval by a worker thread, and at once when settings are applied.
#include <winsock2.h>
#include <windows.h>

#include "applets/framework/win32/applet_shell.h"
#include "applets/framework/win32/service_lcd_sink.h"
#include "applets/pop3/pop3_check.h"
#include "applets/pop3/win32/pop3_worker.h"
#include "core/config_store.h"
#include "core/program_directory.h"
#include "core/win32/system_clock.h"

namespace zuno::applets::win32 {
namespace {

class Pop3Applet : public AppletHandler {
 public:
  ~Pop3Applet() override {
    if (socketsReady_) WSACleanup();
  }
  bool Prepare() override {
    WSADATA data;
    socketsReady_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    return socketsReady_;
  }
  void OnStart(HWND window) override {
    window_ = window;
    ReadOptions();
    worker_.Start();
    StartTimer();
  }
  void OnTimer(UINT_PTR id) override {
    if (id == kAppletTimerId) worker_.RequestCheck();
  }
  void OnApplyAll() override {
    ReadOptions();
    KillTimer(window_, kAppletTimerId);
    worker_.RequestCheck();
    StartTimer();
  }
  void OnStop() override {
    KillTimer(window_, kAppletTimerId);
    worker_.Stop();
  }

 private:
  void ReadOptions() {
    ReadLcdOptions(ProgramDirectory(), options_, /*fromApplet=*/true);
    worker_.SetAccount(AccountFromOptions(options_));
  }
  void StartTimer() {
    SetTimer(window_, kAppletTimerId,
             AppletPeriodMs(Pop3CheckPeriodMs(options_.mailIntervalMinutes)), nullptr);
  }

  HWND window_ = nullptr;
  bool socketsReady_ = false;
  LcdOptions options_{};
  ServiceLcdSink sink_;
  Pop3Worker worker_{sink_, zuno::win32::SystemClock().Scale()};
};

}  // namespace
}  // namespace zuno::applets::win32

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  zuno::applets::win32::Pop3Applet applet;
  // The POP3 applet's window sits off the origin with a size; like the others it is never shown.
  return zuno::applets::win32::RunApplet(zuno::applets::kPop3Applet, applet,
                                         /*secondInstanceExitCode=*/0, {100, 100, 100, 100});
}
