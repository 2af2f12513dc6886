#include "update/firmware_download.h"

#include <algorithm>

namespace zuno::update {
namespace {

// The waits before the 1st to 7th status request; 1,500 ms before every later one.
constexpr std::uint32_t kStatusWaitsMs[] = {100, 100, 200, 400, 600, 1500, 500};
constexpr std::uint32_t kLaterStatusWaitMs = 1500;
constexpr std::uint32_t kStepPauseMs = 500;
constexpr std::uint32_t kHeaderToDataMs = 50;
constexpr std::uint32_t kAfterBlockMs = 100;

}  // namespace

bool FirmwareDownload::Wait(std::uint32_t ms) {
  while (ms > 0 && !closing_) {
    const std::uint32_t step = std::min<std::uint32_t>(ms, 100);
    clock_.SleepMs(step);
    ms -= step;
  }
  return !closing_;
}

LoaderStatus FirmwareDownload::ReadLoaderStatus() {
  LoaderStatus result;
  for (int read = 0; read < kMaxLoaderStatusReads; ++read) {
    const std::uint32_t wait = read < static_cast<int>(std::size(kStatusWaitsMs)) ? kStatusWaitsMs[read]
                                                                                   : kLaterStatusWaitMs;
    if (!Wait(wait)) return LoaderStatus{false, result.status};
    Packet request = BuildLoaderStatusRequest();
    if (!driver_.Query(request.data(), request.size())) return LoaderStatus{false, result.status};
    result.status = request[0];
    if (result.status != kLoaderBusy) break;
  }
  result.accepted = result.status == kLoaderAccepted;
  return result;
}

bool FirmwareDownload::SendLoaderPacket(const Packet& packet, std::uint32_t pauseMs) {
  int attempt = 0;
  int resendRequests = 0;
  int status = 0;  // a send the driver rejects leaves the last status read as it was
  for (;;) {
    bool accepted = false;
    if (driver_.Send(packet.data(), packet.size())) {
      if (!Wait(pauseMs)) return false;
      const LoaderStatus read = ReadLoaderStatus();
      accepted = read.accepted;
      status = read.status;
    }
    if (status == kLoaderResend && resendRequests < kMaxResendRequests) {
      ++resendRequests;
      ++attempt;
      continue;
    }
    if (status == kLoaderError && attempt < kMaxErrorResends) {
      ++attempt;
      continue;
    }
    return accepted;
  }
}

bool FirmwareDownload::DownloadFirmware(const FirmwareImage& image,
                                        const std::function<void(int block)>& progress) {
  for (const Packet& packet : {BuildLoaderStart(), BuildLoaderSize(image.length), BuildLoaderPrepare()}) {
    if (!SendLoaderPacket(packet, kStepPauseMs)) return false;
    if (!Wait(kStepPauseMs)) return false;
  }
  bool result = false;
  for (std::size_t i = 0; i < image.BlockCount(); ++i) {
    const auto index = static_cast<std::uint16_t>(i);
    if (!SendLoaderPacket(BuildLoaderBlockHeader(index, image.blockSums[i]), 0)) return false;
    if (!Wait(kHeaderToDataMs)) return false;
    result = SendLoaderPacket(BuildLoaderBlockData(image.Block(i)), 0);
    if (!result) return false;
    if (progress) progress(static_cast<int>(i));
    if (!Wait(kAfterBlockMs)) return false;
  }
  return result;
}

}  // namespace zuno::update
