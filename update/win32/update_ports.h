// The update's ports as the Windows program fills them: the keyboard service found by its
// window's title and started from the installation, and the settings of the installation.
#pragma once

#include <string>
#include <utility>

#include "update/firmware_update.h"

namespace zuno::update::win32 {

class ServiceWindow : public ServicePort {
 public:
  // `installDirectory` ends with its separator.
  explicit ServiceWindow(std::string installDirectory)
      : installDirectory_(std::move(installDirectory)) {}
  // WM_CLOSE to the service's window, waiting up to 15 s for the service to take it.
  bool Close() override;
  // ZunoMonitor.EXE of the installation.
  void Start() override;

 private:
  std::string installDirectory_;
};

class InstalledSettings : public SettingsPort {
 public:
  // `installDirectory` ends with its separator.
  explicit InstalledSettings(std::string installDirectory)
      : installDirectory_(std::move(installDirectory)) {}
  // Into a new dated folder below config\.
  bool BackUp() override;
  // [Setting] RestoreAfterUpdate.
  void MarkForRestore() override;

 private:
  std::string installDirectory_;
};

}  // namespace zuno::update::win32
