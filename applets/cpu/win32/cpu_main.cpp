// ZunoLCDCpu.exe: the processor and memory load on two LCD lines, every 20 seconds.
#include <windows.h>

#include "applets/cpu/load_meters.h"
#include "applets/cpu/win32/system_info_win32.h"
#include "applets/framework/win32/applet_shell.h"
#include "applets/framework/win32/service_lcd_sink.h"

namespace zuno::applets::win32 {
namespace {

// Keeps the meter between ticks, so each tick's load covers the time since the last successful
// sample.
class CpuRamApplet : public AppletHandler {
 public:
  void OnStart(HWND window) override {
    window_ = window;
    // Nothing is sent at start; the first lines come at the first tick and show the initial load,
    // because one sample gives no interval.
    SetTimer(window_, kAppletTimerId, AppletPeriodMs(kCpuRamPeriodMs), nullptr);
  }
  void OnTimer(UINT_PTR id) override {
    // Timer ids other than the applet's are ignored.
    if (id == kAppletTimerId) RunCpuRamTick(system_, cpu_, sink_);
  }
  void OnStop() override { KillTimer(window_, kAppletTimerId); }

 private:
  HWND window_ = nullptr;
  NativeSystemInfo system_;
  CpuLoadMeter cpu_;
  ServiceLcdSink sink_;
};

}  // namespace
}  // namespace zuno::applets::win32

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  zuno::applets::win32::CpuRamApplet applet;
  return zuno::applets::win32::RunApplet(zuno::applets::kCpuRamApplet, applet);
}
