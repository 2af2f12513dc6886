/*
 * Drives the keyboard through driver_. Opening registers an event semaphore and keeps the device
 * only when its firmware version is in range. A setting is written as a command whose acceptance
 * is confirmed by polling the status, and most are read by first sending a prepare command and
 * then querying the answer. Each locking method holds LockCommands for its whole run, and compound
 * calls such as SendAcknowledged, PreparedQuery and SendLcdImage call locking methods while
 * already holding it. A pending abort cuts status waits short and makes them fail.
 */
#include "core/device_link.h"

#include <algorithm>

#include "core/trace.h"

namespace zuno {
namespace {

// The keyboard is usable only with a firmware version in this range.
constexpr int kMinFirmwareVersion = 50;
constexpr int kMaxFirmwareVersion = 300;
// Sleeps are taken in steps of this length, so an abort is noticed within about 100 ms.
constexpr std::uint32_t kSleepStepMs = 100;

// The first poll waits the caller's delay, then 1 s, 2 s and 3 s for every later poll; for
// example, with a first delay of 200 the waits are 200, 1000, 2000, 3000, 3000 and so on.
std::uint32_t PollDelay(int poll, std::uint32_t firstDelayMs) {
  switch (poll) {
    case 0: return firstDelayMs;
    case 1: return 1000;
    case 2: return 2000;
    default: return 3000;
  }
}

}  // namespace

bool DeviceLink::OpenDevice(std::uint32_t eventSemaphore) {
  auto lock = LockCommands();
  if (!driver_.Open()) {
    Trace("g_hDevice == (HANDLE)INVALID_HANDLE_VALUE\n");
    open_ = false;
    return false;
  }
  Trace("OpenUSBDriver Success!\n");
  // On failure the driver is closed again, so no half-open handle remains.
  if (!driver_.RegisterSemaphore(eventSemaphore)) {
    driver_.Close();
    open_ = false;
    return false;
  }
  // Set before the version query because QueryCommand refuses to run while the link is closed.
  open_ = true;
  clock_.SleepMs(100);
  const std::optional<int> version = ReadFirmwareVersion();
  // Recorded even when the version is unreadable or out of range.
  openedVersion_ = version;
  // The range is inclusive: 50 and 300 are accepted, while 49 or a failed read unregisters, closes
  // and returns false.
  if (version && *version >= kMinFirmwareVersion && *version <= kMaxFirmwareVersion) return true;
  driver_.Unregister();
  driver_.Close();
  open_ = false;
  return false;
}

void DeviceLink::CloseDevice() {
  auto lock = LockCommands();
  // Closing twice is harmless; the second call returns here.
  if (!open_) return;
  driver_.Unregister();
  driver_.Close();
  open_ = false;
}

bool DeviceLink::SendCommand(const std::uint8_t* packet, std::size_t length) {
  auto lock = LockCommands();
  // The driver is not touched at all while the link is closed.
  return open_ && driver_.Send(packet, length);
}

bool DeviceLink::QueryCommand(std::uint8_t* buffer, std::size_t length) {
  auto lock = LockCommands();
  return open_ && driver_.Query(buffer, length);
}

void DeviceLink::AbortableSleep(std::uint32_t ms) {
  // For 250 ms it sleeps 100, 100, then 50; an abort skips the remaining time.
  while (ms > 0 && !AbortRequested()) {
    std::uint32_t step = std::min(ms, kSleepStepMs);
    clock_.SleepMs(step);
    ms -= step;
  }
}

bool DeviceLink::WaitReady(std::uint32_t firstDelayMs) {
  auto lock = LockCommands();
  // A failed poll keeps the status before it, so only a keyboard that was busy is polled
  // again after one.
  std::uint8_t status = 0;
  bool ready = false;
  for (int poll = 0; poll < kMaxStatusPolls; ++poll) {
    AbortableSleep(PollDelay(poll, firstDelayMs));
    // An abort after the sleep returns false without querying, whatever the keyboard's state.
    if (AbortRequested()) return false;
    Packet query = BuildQuery(kQueryStatus, kStatusLength);
    if (QueryCommand(query)) {
      status = query[0];
      ready = status == kStatusReady;
    } else {
      ready = false;
    }
    // Returns true only when the last completed poll read kStatusReady; running out of polls while
    // busy gives false.
    if (status != kStatusBusy) break;
  }
  return ready;
}

bool DeviceLink::SendAcknowledged(const Packet& packet, std::uint32_t firstDelayMs) {
  auto lock = LockCommands();
  // A failed send skips the status wait entirely.
  return SendCommand(packet) && WaitReady(firstDelayMs);
}

std::optional<int> DeviceLink::ReadFirmwareVersion() {
  Packet answer = BuildQuery(kQueryFirmwareVersion, kFirmwareVersionLength);
  if (!QueryCommand(answer)) return std::nullopt;
  // Two bytes, low byte first: 0x6B then 0x00 gives 107.
  return answer[0] | answer[1] << 8;
}

// Reads an event word only while the link is open.
bool DeviceLink::FetchEvent(std::uint32_t& eventWord) { return open_ && driver_.FetchEvent(eventWord); }

bool DeviceLink::PreparedQuery(const Packet& prepare, std::uint32_t firstDelayMs, Packet& answer) {
  auto lock = LockCommands();
  // The answer is queried only after the prepare command was acknowledged; a failed prepare sends
  // no query.
  return SendAcknowledged(prepare, firstDelayMs) && QueryCommand(answer);
}

bool DeviceLink::WriteGeneralSettings(const GlobalSettings& settings) {
  return SendAcknowledged(BuildGeneralSettings(settings), kDelayGeneralSettings);
}

std::optional<GeneralSettingsAnswer> DeviceLink::ReadGeneralSettings() {
  Packet answer = BuildQuery(kQueryGeneralSettings, kGeneralSettingsLength);
  if (!PreparedQuery(BuildShortCommand(kCmdPrepareSettings), kDelayPrepare, answer)) return std::nullopt;
  return ParseGeneralSettings(answer.data(), answer.size());
}

bool DeviceLink::WriteSelection(const Selection& selection) {
  return SendAcknowledged(BuildSelection(selection), kDelaySelection);
}

std::optional<SelectionAnswer> DeviceLink::ReadSelection() {
  Packet answer = BuildQuery(kQuerySelection, kSelectionLength);
  if (!PreparedQuery(BuildShortCommand(kCmdPrepareSettings), kDelayPrepare, answer)) return std::nullopt;
  return ParseSelection(answer.data(), answer.size());
}

bool DeviceLink::WriteEscSwitch(std::int32_t switchEscFlag) {
  return SendAcknowledged(BuildEscSwitch(switchEscFlag), kDelayEscSwitch);
}

bool DeviceLink::ReadEscSwitch(std::int32_t& switchEscFlag) {
  Packet answer = BuildQuery(kQueryEscSwitch, kShortCommandLength);
  if (!QueryCommand(answer)) return false;
  // The flag is the first byte of the answer.
  switchEscFlag = answer[0];
  return true;
}

bool DeviceLink::WriteStorageTypes(const StorageTypes& types) {
  return SendAcknowledged(BuildStorageTypes(types), kDelayStorageTypes);
}

std::optional<StorageTypes> DeviceLink::ReadStorageTypes() {
  Packet answer = BuildQuery(kQueryStorageTypes, kStorageTypesLength);
  if (!PreparedQuery(BuildShortCommand(kCmdPrepareStorageTypes), kDelayPrepare, answer)) return std::nullopt;
  return ParseStorageTypes(answer.data(), answer.size());
}

bool DeviceLink::WriteAccessCode(const HidAccessCode& code) {
  return SendAcknowledged(BuildAccessCode(code), kDelayAccessCode);
}

bool DeviceLink::ReadAccessCode(HidAccessCode& code) {
  Packet answer = BuildQuery(kQueryAccessCode, kAccessCodeLength);
  if (!PreparedQuery(BuildShortCommand(kCmdPrepareAccessCode), kDelayPrepare, answer)) return false;
  auto parsed = ParseAccessCode(answer.data(), answer.size());
  if (!parsed) return false;
  code = *parsed;
  return true;
}

bool DeviceLink::ReadKeyTable(int profile, int layer, std::uint8_t (&codes)[kKeyCount]) {
  const std::uint8_t selector = LayerSelector(profile, layer);
  Packet answer = BuildQuery(kQueryKeyTable, kKeyTableLength, selector, 0);
  if (!PreparedQuery(BuildShortCommand(kCmdPrepareKeyTable, selector, 0), kDelayPrepareKey, answer))
    return false;
  // Only the first kKeyCount bytes of the answer are used as key codes.
  std::copy(answer.begin(), answer.begin() + kKeyCount, codes);
  return true;
}

bool DeviceLink::SendLcdImage(const std::uint8_t (&image)[kLcdImageSize]) {
  auto lock = LockCommands();
  // The second frame goes out even when the first frame's wait failed, but the result is then
  // false.
  const bool first = SendAcknowledged(BuildLcdFrame1(image), kDelayLcdFrame);
  if (!SendCommand(BuildLcdFrame2(image))) return false;
  // A keyboard that did not take the first frame is not waited for a second time.
  return first && WaitReady(kDelayLcdFrame);
}

}  // namespace zuno
