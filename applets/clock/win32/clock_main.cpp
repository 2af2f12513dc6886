// ZunoLCDClock.exe: the local date and time on one LCD line, every 20 seconds and at once
// when the configuration application applies new formats.
#include <windows.h>

#include "applets/clock/clock_line.h"
#include "applets/framework/win32/applet_shell.h"
#include "applets/framework/win32/service_lcd_sink.h"
#include "core/config_store.h"
#include "core/program_directory.h"

namespace zuno::applets::win32 {
namespace {

LocalTime LocalNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
}

class ClockApplet : public AppletHandler {
 public:
  void OnStart(HWND window) override {
    window_ = window;
    SetTimer(window_, kAppletTimerId, AppletPeriodMs(kClockPeriodMs), nullptr);
    ReadOptions();
  }
  void OnTimer(UINT_PTR id) override {
    if (id == kAppletTimerId) SendClockLine(sink_, LocalNow(), options_);
  }
  void OnApplyAll() override {
    ReadOptions();
    SendClockLine(sink_, LocalNow(), options_);
  }
  void OnStop() override { KillTimer(window_, kAppletTimerId); }

 private:
  // A missing or damaged value keeps the formats read before (zeros at start).
  void ReadOptions() { ReadLcdOptions(ProgramDirectory(), options_, /*fromApplet=*/true); }

  HWND window_ = nullptr;
  LcdOptions options_{};
  ServiceLcdSink sink_;
};

}  // namespace
}  // namespace zuno::applets::win32

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  zuno::applets::win32::ClockApplet clock;
  return zuno::applets::win32::RunApplet(zuno::applets::kClockApplet, clock);
}
