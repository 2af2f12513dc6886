// The firmware update from the service's close to its restart: the order of the steps, what
// counts as failure and what the user is told, a stop while the download runs, and the
// keyboard's return. The updater's window observes it. The download and the event reader run
// on threads of their own (Download, ReadEvent); every other call is made on the window's.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "core/clock.h"
#include "core/driver_port.h"
#include "update/firmware_download.h"
#include "update/firmware_image.h"

namespace zuno::update {

// The keyboard service holds the keyboard: it is closed before the update takes it, and
// started again once the update succeeded.
class ServicePort {
 public:
  virtual ~ServicePort() = default;
  // Asks a running service to close and waits until it took the request; false when no
  // service runs.
  virtual bool Close() = 0;
  virtual void Start() = 0;
};

// The user's settings around an update.
class SettingsPort {
 public:
  virtual ~SettingsPort() = default;
  // A copy of the settings beside them; false when it could not be made.
  virtual bool BackUp() = 0;
  // The new firmware may start with the keyboard's memory empty: the mark has the service's
  // next read-back write the saved configuration back instead of reading the empty one.
  virtual void MarkForRestore() = 0;
};

class UpdateObserver {
 public:
  virtual ~UpdateObserver() = default;

  // On the owner's thread.
  // The download begins with an image of `imageLength` bytes.
  virtual void DownloadStarting(std::uint32_t imageLength) = 0;
  // The update failed; `note` says more when it is not empty. Returns once the user was told.
  virtual void Failed(const std::string& note) = 0;
  // The new firmware is in. Returns once the user has left the news.
  virtual void Succeeded() = 0;
  // Whether to stop the download that runs; true stops it. The download's end may be handed
  // over while the question is open (FirmwareUpdate::OnDownloadEnded), which withdraws it.
  virtual bool AskToStop() = 0;
  virtual void WithdrawStopQuestion() = 0;
  // The user stopped the download: the owner wakes its threads and waits for them (for a
  // bounded time) before the user is told.
  virtual void DownloadStopped() = 0;

  // From the download's thread: the block just taken, and the download's end, which the owner
  // hands to FirmwareUpdate::OnDownloadEnded on its own thread.
  virtual void BlockSent(int block) = 0;
  virtual void DownloadEnded(bool done) = 0;
  // From the event reader's thread: the keyboard reported its return.
  virtual void KeyboardBack() = 0;
};

class FirmwareUpdate {
 public:
  // The notes the failure dialog shows under its own text.
  static constexpr const char* kBackUpFailedNote =
      "The settings could not be backed up. Nothing was sent to the keyboard.";
  static constexpr const char* kStoppedNote =
      "Stopped: the keyboard waits in its loader. Run the updater again to finish.";

  FirmwareUpdate(DriverPort& driver, Clock& clock, ServicePort& service, SettingsPort& settings,
                 UpdateObserver& observer, std::string imagePath);

  // Closes the service and gives it a moment to let go of the keyboard, then opens the driver
  // with `semaphore` (a handle value the driver releases once for every event it queues).
  void Begin(std::uint32_t semaphore);
  // Loads the image and backs the settings up; true when the download is to run now, on the
  // download's thread. A failure is reported.
  bool StartDownload();
  // The download's end as the download's thread reported it.
  void OnDownloadEnded(bool done);
  // The user asks to close the window: true when it may close now. While the download runs,
  // the user is asked first; stopped, the user learns how to finish.
  bool RequestClose();
  // A download ends at its next wait, the event reader at its next wake, and once this returns
  // the observer hears nothing more from either thread.
  void Stop();
  // The window closes with its threads stopped (`threadsEnded` false: one is held in a driver
  // call and holds the driver too, which is then left to the end of the process). Starts the
  // service again after a successful update.
  void Finish(bool threadsEnded);

  // On the download's thread: the download StartDownload prepared.
  void Download();
  // On the event reader's thread, each time the semaphore is released.
  void ReadEvent();

  bool Stopped() const { return stopped_; }
  // Set once the keyboard reported its return after the download began.
  const std::atomic<bool>& KeyboardIsBack() const { return keyboardBack_; }

 private:
  // A report from one of the threads, unless the update was stopped.
  template <typename Report>
  void FromThread(const Report& report);

  DriverPort& driver_;
  Clock& clock_;
  ServicePort& service_;
  SettingsPort& settings_;
  UpdateObserver& observer_;
  const std::string imagePath_;

  std::mutex reportLock_;  // the threads' reports against Stop
  std::atomic<bool> stopped_{false};
  std::atomic<bool> driverOpen_{false};
  std::atomic<bool> keyboardBack_{false};

  FirmwareDownload download_;
  // Written before the download's thread is told to start, only read after.
  FirmwareImage image_;

  // The owner's thread only.
  bool downloading_ = false;  // from the start until the download's end was heard
  bool asking_ = false;       // the stop question is open
  std::optional<bool> endedWhileAsking_;
  bool succeeded_ = false;
};

}  // namespace zuno::update
