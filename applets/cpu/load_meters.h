// The CPU and RAM load applet: the processor load averaged between two samples of the
// system's idle time, the memory load as the platform reports it, and their LCD texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "applets/framework/lcd_sink.h"

namespace zuno::applets {

inline constexpr std::uint32_t kCpuRamPeriodMs = 20000;

// The platform's native system information query, as the CPU meter uses it. The Win32
// adapter looks the function up in ntdll at every query, so a missing function is a failure.
class SystemInfoPort {
 public:
  virtual ~SystemInfoPort() = default;
  // Fills `size` bytes of the information class; false on a missing function or an error.
  virtual bool QuerySystemInformation(std::uint32_t infoClass, void* buffer, std::size_t size) = 0;
  // Percent of physical memory in use.
  virtual std::uint32_t MemoryLoad() = 0;
};

// The three information classes and the fields taken from them.
inline constexpr std::uint32_t kBasicInformation = 0;  // 44 bytes, processors at byte 40
inline constexpr std::size_t kBasicInformationSize = 44;
inline constexpr std::size_t kProcessorCountOffset = 40;
inline constexpr std::uint32_t kTimeOfDayInformation = 3;  // 32 bytes, system time at 8
inline constexpr std::size_t kTimeOfDayInformationSize = 32;
inline constexpr std::size_t kSystemTimeOffset = 8;
inline constexpr std::uint32_t kPerformanceInformation = 2;  // 312 bytes, idle time at 0
inline constexpr std::size_t kPerformanceInformationSize = 312;
inline constexpr std::size_t kIdleTimeOffset = 0;

struct CpuSample {
  std::uint64_t idleTime;    // all processors' idle time, 100 ns units
  std::uint64_t systemTime;  // the system clock, 100 ns units
  std::uint8_t processors;
};

class CpuLoadMeter {
 public:
  // Until a second sample gives a load, the meter reports this guess.
  static constexpr int kInitialLoad = 40;

  int Load() const { return load_; }
  void AddSample(const CpuSample& sample);
  // Queries the three information classes and adds their sample; a failed query leaves the
  // meter as it was. False if any query failed.
  bool Sample(SystemInfoPort& system);

 private:
  int load_ = kInitialLoad;
  std::uint64_t previousIdle_ = 0;
  std::uint64_t previousSystem_ = 0;
};

// "CPU LOAD: 5%   " and "RAM LOAD: 5%   ": the line carries the first 16 characters.
std::string CpuLoadText(int load);
std::string RamLoadText(std::uint32_t load);

// One tick of the applet: sample both loads and send the CPU line, then the RAM line only
// when the service took the CPU line.
void RunCpuRamTick(SystemInfoPort& system, CpuLoadMeter& cpu, LcdSink& sink);

}  // namespace zuno::applets
