// FWUpdate\ZunoUpdate.exe: the firmware updater the service starts after its firmware
// check, with "0" (the keyboard's firmware is newer: a notice), "1" or "2" (ask, then
// update). Any other first character goes straight to the download.
#include <windows.h>

#include <string>

#include "core/process_links.h"
#include "core/program_directory.h"
#include "core/win32/handles.h"
#include "update/win32/updater_dialogs.h"

namespace {

using zuno::update::win32::DownloadDialog;
using zuno::update::win32::MessageDialog;

void CloseService() {
  if (HWND service = FindWindowA(nullptr, zuno::kMonitorWindowTitle)) PostMessageA(service, WM_CLOSE, 0, 0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  zuno::UniqueHandle mutex(CreateMutexA(nullptr, FALSE, zuno::kUpdaterInstanceMutex));
  if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return 0;

  while (commandLine != nullptr && *commandLine == ' ') ++commandLine;
  const char mode = commandLine != nullptr ? commandLine[0] : '\0';
  if (mode == '\0' || mode == '1' || mode == '2') {
    MessageDialog question(MessageDialog::Kind::kQuestion);
    if (question.RunModal(nullptr) != IDOK) {
      CloseService();
      return 0;
    }
  } else if (mode == '0') {
    MessageDialog notice(MessageDialog::Kind::kNotice);
    notice.RunModal(nullptr);
    CloseService();
    return 0;
  }
  // The updater lives in FWUpdate\ below the installation.
  const std::string updaterDirectory = zuno::ProgramDirectory();
  DownloadDialog download(updaterDirectory, zuno::ParentDirectory(updaterDirectory));
  download.RunModal(nullptr);
  return 0;
}
