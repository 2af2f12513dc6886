// The download of a firmware image into the keyboard's loader: the start, size and prepare
// packets, then a header and a data packet for every block, each acknowledged through the
// loader's status with its own polling schedule and resend rules. Runs on the updater's
// download thread; every wait ends early when the updater is closing.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "core/clock.h"
#include "core/driver_port.h"
#include "core/device_packets.h"
#include "update/firmware_image.h"

namespace zuno::update {

inline constexpr int kMaxLoaderStatusReads = 90;
// An answer of 2 allows three more sends of the packet.
inline constexpr int kMaxErrorResends = 3;
// An answer of 4 asks for the packet again. A loader that asks for ever would keep the
// updater sending for ever; after this many it counts as failed (a healthy loader asks
// again only after a disturbed transfer, once or twice).
inline constexpr int kMaxResendRequests = 16;

struct LoaderStatus {
  bool accepted = false;  // the last status read was 1
  int status = 0;         // the last status read, 0 when none was read
};

class FirmwareDownload {
 public:
  // `closing` is the updater's exit flag.
  FirmwareDownload(DriverPort& driver, Clock& clock, const std::atomic<bool>& closing)
      : driver_(driver), clock_(clock), closing_(closing) {}

  // Waits and asks for the status until it is no longer busy (at most 90 times).
  LoaderStatus ReadLoaderStatus();
  // Sends the packet, pauses, reads the status, and sends it again as the status asks.
  bool SendLoaderPacket(const Packet& packet, std::uint32_t pauseMs);
  // The whole dialogue; `progress` hears the index of every block sent.
  bool DownloadFirmware(const FirmwareImage& image, const std::function<void(int block)>& progress);

 private:
  // Sleeps in 100 ms steps; false when the updater is closing.
  bool Wait(std::uint32_t ms);

  DriverPort& driver_;
  Clock& clock_;
  const std::atomic<bool>& closing_;
};

}  // namespace zuno::update
