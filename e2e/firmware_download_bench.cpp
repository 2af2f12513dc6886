// The updater's own cost per firmware block at real speed: a 100-block image downloaded
// into the emulated keyboard's loader through the driver pipe, as the updater's download
// thread does it. The loader dialogue waits 350 ms per block (100 after the header, 50
// before the data, 100 after it, 100 after the block); what a block takes beyond that is
// the updater's overhead (the goal: under 5 %).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

#include "core/loader_packets.h"
#include "core/win32/driver_win32.h"
#include "core/win32/system_clock.h"
#include "e2e/emulator_process.h"
#include "tools/bench/figures.h"
#include "update/firmware_download.h"
#include "update/firmware_image.h"

int main() {
  using namespace zuno;
  SetEnvironmentVariableA("ZUNO_TIME_SCALE", "1");
  constexpr int kBlocks = 100;
  constexpr double kFloorMs = 350.0;
  e2e::EmulatorProcess emulator;
  if (!emulator.Start()) {
    std::fprintf(stderr, "the emulator did not start\n");
    return 1;
  }
  win32::Win32Driver driver;
  win32::SystemClock clock;
  if (!driver.Open()) {
    std::fprintf(stderr, "the emulated keyboard did not open\n");
    return 1;
  }
  std::vector<std::uint8_t> bytes(kBlocks * kLoaderBlockSize);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  std::copy(kFirmwareImageMagic.begin(), kFirmwareImageMagic.end(), bytes.begin());
  bytes[4] = 107;
  bytes[5] = 0;
  const std::optional<update::FirmwareImage> image = update::MakeFirmwareImage(bytes.data(), bytes.size());
  std::atomic<bool> closing{false};
  update::FirmwareDownload download(driver, clock, closing);
  std::vector<double> doneMs;
  const bool ok = image && download.DownloadFirmware(
                               *image, [&](int) { doneMs.push_back(win32::StopwatchMs()); });
  driver.Close();
  if (!ok || doneMs.size() != kBlocks) {
    std::fprintf(stderr, "the download failed after %zu blocks\n", doneMs.size());
    return 1;
  }
  std::vector<double> perBlock;
  for (std::size_t i = 1; i < doneMs.size(); ++i) perBlock.push_back(doneMs[i] - doneMs[i - 1]);
  bench::Samples("firmware.block", perBlock, "ms");  // in the order the blocks went
  std::sort(perBlock.begin(), perBlock.end());
  const double mean = (doneMs.back() - doneMs.front()) / static_cast<double>(perBlock.size());
  const double median = perBlock[perBlock.size() / 2];
  const double p99 = perBlock[static_cast<std::size_t>(0.99 * static_cast<double>(perBlock.size() - 1))];
  const double overhead = 100.0 * (mean - kFloorMs) / kFloorMs;
  std::printf("%d blocks: %.2f ms per block on average (median %.2f, 99th percentile %.2f, max %.2f);\n", kBlocks,
              mean, median, p99, perBlock.back());
  std::printf("  the waits make %.0f ms: the updater's own overhead is %.2f ms per block (%.2f %%), goal under 5 %%: %s\n",
              kFloorMs, mean - kFloorMs, overhead, overhead < 5.0 ? "met" : "MISSED");
  bench::Figure("firmware.block.mean", mean, "ms", "firmware download: time per block, mean");
  bench::Figure("firmware.block.median", median, "ms", "firmware download: time per block, median");
  bench::Figure("firmware.block.p99", p99, "ms",
                "firmware download: time per block, 99th percentile");
  bench::Figure("firmware.block.floor", kFloorMs, "ms",
                "firmware download: the loader's waits per block");
  bench::Figure("firmware.overhead", overhead, "%",
                "firmware download: the updater's own cost beyond the waits (goal < 5)");
  return overhead < 5.0 ? 0 : 1;
}
