#include "applets/cpu/load_meters.h"

#include <cstdio>

namespace zuno::applets {
namespace {

std::uint64_t ReadU64(const unsigned char* bytes) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

std::string FormatLoad(const char* format, int load) {
  // The texts are formatted into a zero-filled buffer of this size before the record takes
  // its first 16 bytes.
  char buffer[100] = {};
  const int length = std::snprintf(buffer, sizeof buffer, format, load);
  if (length < 0) return {};
  return std::string(buffer, static_cast<std::size_t>(length) < sizeof buffer
                                 ? static_cast<std::size_t>(length)
                                 : sizeof buffer - 1);
}

}  // namespace

void CpuLoadMeter::AddSample(const CpuSample& sample) {
  // A zero processor count or a clock that did not advance leaves nothing to divide by:
  // the previous load stands. The samples are remembered either way.
  if (previousIdle_ != 0 && sample.processors != 0 && sample.systemTime > previousSystem_) {
    const double idleShare = static_cast<double>(sample.idleTime - previousIdle_) /
                             static_cast<double>(sample.systemTime - previousSystem_);
    double load = 100.0 - idleShare * 100.0 / sample.processors + 0.5;
    // Idle time sampled a moment after the clock can exceed the interval; a load outside
    // 0..100 means nothing, and converting it could overflow an int.
    if (load < 0.0) load = 0.0;
    if (load > 100.0) load = 100.0;
    load_ = static_cast<int>(load);
  }
  previousIdle_ = sample.idleTime;
  previousSystem_ = sample.systemTime;
}

bool CpuLoadMeter::Sample(SystemInfoPort& system) {
  unsigned char basic[kBasicInformationSize] = {};
  if (!system.QuerySystemInformation(kBasicInformation, basic, sizeof basic)) return false;
  unsigned char timeOfDay[kTimeOfDayInformationSize] = {};
  if (!system.QuerySystemInformation(kTimeOfDayInformation, timeOfDay, sizeof timeOfDay))
    return false;
  unsigned char performance[kPerformanceInformationSize] = {};
  if (!system.QuerySystemInformation(kPerformanceInformation, performance, sizeof performance))
    return false;
  AddSample({ReadU64(performance + kIdleTimeOffset), ReadU64(timeOfDay + kSystemTimeOffset),
             basic[kProcessorCountOffset]});
  return true;
}

std::string CpuLoadText(int load) { return FormatLoad("CPU LOAD: %d%%   ", load); }

std::string RamLoadText(std::uint32_t load) {
  return FormatLoad("RAM LOAD: %d%%   ", static_cast<int>(load));
}

void RunCpuRamTick(SystemInfoPort& system, CpuLoadMeter& cpu, LcdSink& sink) {
  cpu.Sample(system);
  const std::uint32_t memoryLoad = system.MemoryLoad();
  if (sink.SendLcdLine(kLineCpuLoad, CpuLoadText(cpu.Load())))
    sink.SendLcdLine(kLineRamLoad, RamLoadText(memoryLoad));
}

}  // namespace zuno::applets
