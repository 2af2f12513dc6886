// The CPU meter's system information from the native query of ntdll, looked up by name at
// every query, and the memory load from GlobalMemoryStatus.
#pragma once

#include "applets/cpu/load_meters.h"

namespace zuno::applets::win32 {

class NativeSystemInfo : public SystemInfoPort {
 public:
  bool QuerySystemInformation(std::uint32_t infoClass, void* buffer, std::size_t size) override;
  std::uint32_t MemoryLoad() override;
};

}  // namespace zuno::applets::win32
