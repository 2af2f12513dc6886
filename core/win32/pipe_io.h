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

// Reads at least `least` bytes and at most `capacity`, taking whatever one message of the
// other side has already delivered in one call; the number read, or 0 when the pipe broke.
// Only for a request-and-answer exchange, where nothing beyond one message can be waiting.
inline std::size_t ReadAtLeast(HANDLE handle, std::uint8_t* data, std::size_t capacity, std::size_t least) {
  std::size_t total = 0;
  while (total < least) {
    DWORD read = 0;
    if (!ReadFile(handle, data + total, static_cast<DWORD>(capacity - total), &read, nullptr) || read == 0)
      return 0;
    total += read;
  }
  return total;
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
