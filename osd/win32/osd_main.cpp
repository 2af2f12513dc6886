// ZunoOSD.exe: profile, layer and macro names over the desktop for two seconds, on the
// service's request.
#include <windows.h>

#include "core/process_links.h"
#include "core/program_directory.h"
#include "core/win32/handles.h"
#include "osd/win32/osd_window.h"
#include "winui/message_loop.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  zuno::UniqueHandle instance(CreateMutexA(nullptr, FALSE, zuno::kOsdInstanceMutex));
  if (!instance || GetLastError() == ERROR_ALREADY_EXISTS) return 1;
  zuno::osd::win32::OsdWindow osd(zuno::ProgramDirectory(), zuno::osd::win32::MeasureTaskbarHeight());
  if (!osd.Create()) return 1;
  zuno::winui::RunMessageLoop();
  return 0;
}
