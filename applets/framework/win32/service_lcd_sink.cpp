/*
 * Looks the service window up by title at every send. SendMessageA returns only after that window
 * has handled the copy.
 */
#include "applets/framework/win32/service_lcd_sink.h"

#include <windows.h>

namespace zuno::applets::win32 {

bool ServiceLcdSink::SendLcdLine(std::uint8_t type, std::string_view text) {
  HWND service = FindWindowA(nullptr, kMonitorWindowTitle);
  if (!service) return false;
  LcdLineRecord record = BuildLcdLine(type, text);
  COPYDATASTRUCT data{};
  data.dwData = 0;
  data.cbData = sizeof record;
  data.lpData = &record;
  SendMessageA(service, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  // Reports success once the window was found, whatever the message returned.
  return true;
}

}  // namespace zuno::applets::win32
