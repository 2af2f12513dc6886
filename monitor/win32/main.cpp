// ZunoMonitor.exe: the keyboard service. One instance per session; command line "1" opens
// the configuration application once the keyboard is ready.
#include <windows.h>
#include <objbase.h>

#include "core/process_links.h"
#include "core/win32/unique_handle.h"
#include "monitor/win32/monitor_window.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  zuno::win32::UniqueHandle instance(CreateMutexA(nullptr, FALSE, zuno::kMonitorInstanceMutex));
  if (!instance || GetLastError() == ERROR_ALREADY_EXISTS) return 0;
  CoInitialize(nullptr);
  const bool openConfiguration = commandLine && commandLine[0] == '1';
  int exitCode = 0;
  {
    zuno::monitor::win32::MonitorWindow monitor(openConfiguration);
    if (monitor.Create()) {
      MSG message;
      while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
      exitCode = static_cast<int>(message.wParam);
    }
  }
  CoUninitialize();
  return exitCode;
}
