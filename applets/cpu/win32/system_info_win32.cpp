/*
 * Adapts SystemInfoPort to Win32: each query looks up NtQuerySystemInformation in the already
 * loaded ntdll and passes on the caller's buffer and size, and the memory load comes from
 * GlobalMemoryStatus.
 */
#include "applets/cpu/win32/system_info_win32.h"

#include <windows.h>

namespace zuno::applets::win32 {
namespace {

using NtQuerySystemInformationFunction = LONG(WINAPI*)(ULONG infoClass, PVOID buffer,
                                                       ULONG size, PULONG returned);

}  // namespace

bool NativeSystemInfo::QuerySystemInformation(std::uint32_t infoClass, void* buffer,
                                              std::size_t size) {
  HMODULE ntdll = GetModuleHandleA("ntdll");
  if (!ntdll) return false;
  auto query = reinterpret_cast<NtQuerySystemInformationFunction>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQuerySystemInformation")));
  if (!query) return false;
  // Only a status of zero counts as success. The returned-length pointer is null, so the byte
  // count written is not checked.
  return query(infoClass, buffer, static_cast<ULONG>(size), nullptr) == 0;
}

std::uint32_t NativeSystemInfo::MemoryLoad() {
  MEMORYSTATUS status{};
  // The length field is set before the call.
  status.dwLength = sizeof status;
  GlobalMemoryStatus(&status);
  return status.dwMemoryLoad;
}

}  // namespace zuno::applets::win32
