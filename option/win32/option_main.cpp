// ZunoOption.exe: the configuration application. One instance at a time; the service brings
// a running one to the front when the user asks for the configuration again.
#include <windows.h>

#include "core/process_links.h"
#include "core/program_directory.h"
#include "core/win32/handles.h"
#include "core/win32/start_probe.h"
#include "option/settings/win32/option_main_dialog.h"
#include "option/settings/win32/web_browser.h"
#include "skin/win32/skin_menu.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  zuno::win32::StampStart(zuno::win32::StartStage::kEntered);
  zuno::UniqueHandle instance(CreateMutexA(nullptr, FALSE, zuno::kOptionInstanceMutex));
  if (!instance || GetLastError() == ERROR_ALREADY_EXISTS) return 0;

  // The popup menus' frames. OLE comes with the support pages' browser, when first shown.
  zuno::skin::win32::CoolMenu::Install();
  zuno::win32::StampStart(zuno::win32::StartStage::kLibrariesReady);
  {
    zuno::option::win32::OptionMainDialog window(zuno::ProgramDirectory());
    window.RunModal(nullptr);
  }
  zuno::skin::win32::CoolMenu::Uninstall();
  zuno::option::win32::EndOle();
  return 0;
}
