// The keyboard's event words: the type in bits 31..16, a value in bits 15..0. The keyboard
// queues them and the service dispatches them.
#pragma once

#include <cstdint>

namespace zuno {

inline constexpr std::uint16_t kEventProfile = 0x0100;
inline constexpr std::uint16_t kEventLayer = 0x0200;
inline constexpr std::uint16_t kEventKey = 0x0300;
inline constexpr std::uint16_t kEventHostMode = 0x0500;
inline constexpr std::uint16_t kEventConfigure = 0x0600;
inline constexpr std::uint16_t kEventRecorded = 0x0700;
inline constexpr std::uint16_t kEventWinLock = 0x0900;
inline constexpr std::uint16_t kEventLight = 0x0A00;
inline constexpr std::uint16_t kEventPause = 0x0C00;
inline constexpr std::uint16_t kEventStop = 0x0D00;
inline constexpr std::uint16_t kEventPresence = 0x7000;
inline constexpr std::uint16_t kEventMedia = 0xF000;

constexpr std::uint32_t EventWord(std::uint16_t type, std::uint16_t value) {
  return static_cast<std::uint32_t>(type) << 16 | value;
}

}  // namespace zuno
