// ZunoOption.exe: the configuration application. One instance at a time; the service brings
// a running one to the front when the user asks for the configuration again.
#include <windows.h>
#include <ole2.h>

#include "core/process_links.h"
#include "core/program_directory.h"
#include "core/win32/handles.h"
#include "core/win32/start_probe.h"
#include "option/settings/win32/option_main_dialog.h"
#include "skin/win32/skin_menu.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  zuno::win32::StampStart(zuno::win32::StartStage::kEntered);
  zuno::UniqueHandle instance(CreateMutexA(nullptr, FALSE, zuno::kOptionInstanceMutex));
  if (!instance || GetLastError() == ERROR_ALREADY_EXISTS) return 0;

  // OLE for the controls the pages embed (the support pages' browser), and the popup menus'
  // frames.
  const bool ole = SUCCEEDED(OleInitialize(nullptr));
  zuno::skin::win32::CoolMenu::Install();
  zuno::win32::StampStart(zuno::win32::StartStage::kLibrariesReady);
  {
    zuno::option::win32::OptionMainDialog window(zuno::ProgramDirectory());
    window.RunModal(nullptr);
  }
  zuno::skin::win32::CoolMenu::Uninstall();
  if (ole) OleUninitialize();
  return 0;
}
