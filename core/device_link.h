// The link to the keyboard through its driver: opening and closing, commands with their
// status polling, reads with their preparation, and events. Every wait consults the abort
// flag; one lock keeps a command and its polling from interleaving with another thread's.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "core/clock.h"
#include "core/config_model.h"
#include "core/device_packets.h"
#include "core/driver_port.h"

namespace zuno {

// First delays of the status wait after each command (milliseconds).
inline constexpr std::uint32_t kDelayGeneralSettings = 500;
inline constexpr std::uint32_t kDelaySelection = 1000;
inline constexpr std::uint32_t kDelayEscSwitch = 500;
inline constexpr std::uint32_t kDelayAccessCode = 500;
inline constexpr std::uint32_t kDelayStorageTypes = 500;
inline constexpr std::uint32_t kDelayPrepare = 500;         // 0xAA, 0xEE, 0xF0
inline constexpr std::uint32_t kDelayPrepareKey = 2000;     // 0xBB, 0xDD
inline constexpr std::uint32_t kDelayLcdFrame = 100;
inline constexpr int kMaxStatusPolls = 90;

class DeviceLink {
 public:
  DeviceLink(DriverPort& driver, Clock& clock) : driver_(driver), clock_(clock) {}

  // Opens the driver, registers the event semaphore and checks that the firmware version is
  // one the host supports. The version read on the way is kept for the caller to store,
  // whether or not it was accepted.
  bool OpenDevice(std::uint32_t eventSemaphore);
  std::optional<int> openedFirmwareVersion() const { return openedVersion_; }
  void CloseDevice();
  bool IsOpen() const { return open_; }

  bool SendCommand(const std::uint8_t* packet, std::size_t length);
  bool SendCommand(const Packet& packet) { return SendCommand(packet.data(), packet.size()); }
  bool QueryCommand(std::uint8_t* buffer, std::size_t length);
  bool QueryCommand(Packet& buffer) { return QueryCommand(buffer.data(), buffer.size()); }
  // Polls the status until it is no longer busy; true when the keyboard reported ready.
  bool WaitReady(std::uint32_t firstDelayMs);
  // Sleeps in 100 ms steps; returns early once the abort flag is set.
  void AbortableSleep(std::uint32_t ms);
  // Send followed by WaitReady; false when the driver rejects the packet.
  bool SendAcknowledged(const Packet& packet, std::uint32_t firstDelayMs);
  std::optional<int> ReadFirmwareVersion();
  bool FetchEvent(std::uint32_t& eventWord);

  // The named readers and writers. They take and give values, never the configuration
  // itself: the caller copies out what it sends and stores what it read, so that nothing
  // holds the configuration while the keyboard is waited for. Readers give nothing without
  // a valid answer.
  bool WriteGeneralSettings(const GlobalSettings& settings);
  std::optional<GeneralSettingsAnswer> ReadGeneralSettings();
  bool WriteSelection(const Selection& selection);
  std::optional<SelectionAnswer> ReadSelection();
  bool WriteEscSwitch(std::int32_t switchEscFlag);
  bool ReadEscSwitch(std::int32_t& switchEscFlag);
  bool WriteStorageTypes(const StorageTypes& types);
  std::optional<StorageTypes> ReadStorageTypes();
  bool WriteAccessCode(const HidAccessCode& code);
  bool ReadAccessCode(HidAccessCode& code);
  // The function codes of keys 0..40 of one layer (prepared with 0xDD).
  bool ReadKeyTable(int profile, int layer, std::uint8_t (&codes)[kKeyCount]);
  bool SendLcdImage(const std::uint8_t (&image)[kLcdImageSize]);

  void RequestAbort() { abort_ = 1; }
  void ClearAbort() { abort_ = 0; }
  // The program is closing: every wait ends at once from now on, also those of jobs that
  // have not started yet (ClearAbort does not undo it).
  void Shutdown() { closing_ = true; }
  bool AbortRequested() const { return abort_ != 0 || closing_; }

  // Held around any sequence of commands that must not interleave with another thread's;
  // the methods above take it themselves, and it may be taken again by the same thread.
  std::unique_lock<std::recursive_mutex> LockCommands() {
    return std::unique_lock<std::recursive_mutex>(commandLock_);
  }

  Clock& GetClock() { return clock_; }

 private:
  // Prepare command, its wait, then the query; false without querying when the preparation
  // fails.
  bool PreparedQuery(const Packet& prepare, std::uint32_t firstDelayMs, Packet& answer);

  DriverPort& driver_;
  Clock& clock_;
  std::atomic<bool> open_{false};
  std::atomic<std::int32_t> abort_{0};
  std::atomic<bool> closing_{false};
  std::optional<int> openedVersion_;
  std::recursive_mutex commandLock_;
};

}  // namespace zuno
