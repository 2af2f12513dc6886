// ZunoMonitor.exe: the keyboard service. One instance per session; command line "1" opens
// the configuration application once the keyboard is ready.
#include <windows.h>
#include <objbase.h>

#include "core/process_links.h"
#include "core/win32/handles.h"
#include "monitor/win32/monitor_window.h"
#include "winui/message_loop.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  zuno::UniqueHandle instance(CreateMutexA(nullptr, FALSE, zuno::kMonitorInstanceMutex));
  if (!instance || GetLastError() == ERROR_ALREADY_EXISTS) return 0;
  CoInitialize(nullptr);
  const bool openConfiguration = commandLine && commandLine[0] == '1';
  int exitCode = 0;
  {
    zuno::monitor::win32::MonitorWindow monitor(openConfiguration);
    // The loop ends when the window has gone (its WM_DESTROY posts the quit).
    if (monitor.Create()) exitCode = zuno::winui::RunMessageLoop();
  }
  CoUninitialize();
  return exitCode;
}
