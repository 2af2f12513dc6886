// Whole reads and writes on a byte-mode pipe, which may move fewer bytes per call.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace zuno::win32 {

inline bool ReadAll(HANDLE handle, std::uint8_t* data, std::size_t length) {
  while (length > 0) {
    DWORD read = 0;
    if (!ReadFile(handle, data, static_cast<DWORD>(length), &read, nullptr) || read == 0) return false;
    data += read;
    length -= read;
  }
  return true;
}

inline bool WriteAll(HANDLE handle, const std::uint8_t* data, std::size_t length) {
  while (length > 0) {
    DWORD written = 0;
    if (!WriteFile(handle, data, static_cast<DWORD>(length), &written, nullptr) || written == 0) return false;
    data += written;
    length -= written;
  }
  return true;
}

}  // namespace zuno::win32
