/*
 * Fills the update's service and settings ports for Windows. The keyboard service is closed
 * through its window, found by title, and started again from the installation's ZunoMonitor.EXE.
 * Settings are backed up under the current time and marked for restore in config.ini, and failures
 * are only traced.
 */
#include "update/win32/update_ports.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <ctime>

#include "core/config_store.h"
#include "core/process_links.h"
#include "core/trace.h"
#include "update/settings_backup.h"

namespace zuno::update::win32 {
namespace {

constexpr UINT kServiceCloseTimeoutMs = 15000;

}  // namespace

bool ServiceWindow::Close() {
  HWND service = FindWindowA(nullptr, kMonitorWindowTitle);
  if (service == nullptr) return false;
  DWORD_PTR result = 0;
  // The send's outcome is not checked: true means only that the window was found, even when the 15
  // s run out.
  SendMessageTimeoutA(service, WM_CLOSE, 0, 0, SMTO_NORMAL, kServiceCloseTimeoutMs, &result);
  return true;
}

void ServiceWindow::Start() {
  const std::string service = installDirectory_ + "ZunoMonitor.EXE";
  SHELLEXECUTEINFOA start{};
  start.cbSize = sizeof start;
  // The shell shows no error UI, so a failed start is only traced.
  start.fMask = SEE_MASK_FLAG_NO_UI;
  start.lpVerb = "open";
  start.lpFile = service.c_str();
  start.lpDirectory = installDirectory_.c_str();
  start.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExA(&start)) {
    char line[96];
    std::snprintf(line, sizeof line, "ZunoUpdate: the keyboard service did not start (error %lu)\n",
                  GetLastError());
    Trace(line);
  }
}

bool InstalledSettings::BackUp() {
  return BackUpSettings(installDirectory_, std::time(nullptr)).has_value();
}

void InstalledSettings::MarkForRestore() {
  // Without the mark the service reads the new firmware's keys back as they are; the saved
  // settings stay on disk for the user to apply again.
  if (!WriteRestoreAfterUpdate(installDirectory_, true))
    Trace("ZunoUpdate: config.ini could not be marked for the restore after the update\n");
}

}  // namespace zuno::update::win32
