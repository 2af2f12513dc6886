// The worker thread's device jobs (upload, keyboard reset, read-back, selection send,
// single-key read-back) and the firmware and access-code checks. Each runs synchronously on
// the calling thread; the shell calls RunJob on its worker thread, one job at a time.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "core/config_model.h"
#include "core/device_link.h"
#include "core/program_messages.h"
#include "monitor/companions.h"
#include "monitor/guarded_model.h"
#include "monitor/lcd_content.h"
#include "monitor/ports.h"
#include "monitor/service_state.h"

namespace zuno::monitor {

struct JobPorts {
  WindowPort& windows;
  SharedBlockPort& sharedBlock;
  ProgramLauncher& programs;
  ServiceShell& shell;
};

class DeviceJobs {
 public:
  DeviceJobs(GuardedModel& model, std::string directory, DeviceLink& link, ServiceState& state,
             LcdContent& lcd, Companions& companions, JobPorts ports);

  // Opens the keyboard through the link and stores the firmware version it read in
  // config.ini (also a version the host refuses).
  bool OpenDevice(std::uint32_t eventSemaphore);

  // TM_DEVICE_JOB: `job` 1..4 with its argument. Dropped while the device is closed or the
  // service is closing.
  void RunJob(unsigned job, std::uint32_t argument);
  // Ends the running job at its next wait or check; nothing when no job runs.
  void RequestAbort();

  // UM_APPLY_ALL from the configuration application (window thread).
  void OnApplyAll(ApplyMode mode);

  // Run where the keyboard appears (start-up, arrival, console connect, presence report).
  void CheckFirmware();
  void CheckAccessCode();

  // The jobs themselves; true when the job's work succeeded.
  bool Upload();
  bool ResetKeyboard();
  // The read-back; right after a firmware update (config.ini's RestoreAfterUpdate) the
  // saved configuration is written to the keyboard instead.
  bool ReadEverythingBack();
  bool RestoreAfterUpdate();
  bool SendSelection();
  bool ReadOneKeyBack(std::uint32_t eventValue);
  bool RenewAccessCode();

 private:
  // An abortable sleep; false when the job has to end because an abort was requested.
  bool Pause(std::uint32_t ms);
  // Reads the keyboard's firmware version and stores it in config.ini.
  std::optional<int> ReadFirmwareVersion();
  void NotifyApplyFinished(bool fromWorker);
  void PublishReadBack();
  // config.ini and the profile files from a copy taken under the lock.
  void SaveConfiguration();

  GuardedModel& model_;
  std::string directory_;
  DeviceLink& link_;
  ServiceState& state_;
  LcdContent& lcd_;
  Companions& companions_;
  JobPorts ports_;
  // Makes "busy" and the link's abort flag change together, so an abort requested as a job
  // ends cannot outlive it and fail the next check run on another thread.
  std::mutex flagLock_;
};

}  // namespace zuno::monitor
