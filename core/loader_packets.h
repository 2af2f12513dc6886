// The keyboard's firmware loader dialogue: the packets the updater sends and the statuses
// the loader answers. The start code and the trailer code are the loader's passwords; the
// updater sends them and the emulator's loader checks them, both from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/device_packets.h"

namespace zuno {

inline constexpr std::uint8_t kLoaderPacketHeader = 0x1E;  // after kPacketHeader
inline constexpr std::uint8_t kLoaderStart = 0x00;
inline constexpr std::uint8_t kLoaderSize = 0x01;
inline constexpr std::uint8_t kLoaderPrepare = 0x02;
inline constexpr std::uint8_t kLoaderBlockHeader = 0x03;
inline constexpr std::uint8_t kLoaderBlockData = 0x04;

inline constexpr std::array<std::uint8_t, 8> kLoaderStartCode = {'Z', 'U', 'N', 'O', 'L', 'D', 0x5A, 0xA5};
inline constexpr std::array<std::uint8_t, 4> kLoaderTrailerCode = {0xC3, 0x3C, 0x0F, 0xF0};

inline constexpr std::size_t kLoaderBlockSize = 64;
inline constexpr std::uint32_t kMaxFirmwareImageLength = 256000;
inline constexpr std::size_t kMaxFirmwareBlocks = kMaxFirmwareImageLength / kLoaderBlockSize;  // 4000

inline constexpr std::size_t kLoaderStartLength = 12;
inline constexpr std::size_t kLoaderSizeLength = 12;
inline constexpr std::size_t kLoaderPrepareLength = 5;
inline constexpr std::size_t kLoaderBlockHeaderLength = 12;
inline constexpr std::size_t kLoaderBlockDataLength = 4 + kLoaderBlockSize;
inline constexpr std::size_t kLoaderStatusLength = 5;

// What the loader answers in byte 0 of a status request.
inline constexpr std::uint8_t kLoaderAccepted = 1;
inline constexpr std::uint8_t kLoaderError = 2;   // the packet may be sent again
inline constexpr std::uint8_t kLoaderBusy = 3;    // ask again
inline constexpr std::uint8_t kLoaderResend = 4;  // the packet is to be sent again

// The firmware image format of this suite: "ZFW1", the firmware version as 16-bit
// little-endian, then the firmware itself. The keyboard reports the version after an update.
inline constexpr std::array<std::uint8_t, 4> kFirmwareImageMagic = {'Z', 'F', 'W', '1'};
inline constexpr std::size_t kFirmwareImageHeaderLength = 6;
std::optional<int> FirmwareImageVersion(const std::uint8_t* image, std::size_t length);

Packet BuildLoaderStart();
Packet BuildLoaderSize(std::uint32_t imageLength);
Packet BuildLoaderPrepare();
Packet BuildLoaderBlockHeader(std::uint16_t blockIndex, std::uint16_t blockSum);
Packet BuildLoaderBlockData(const std::uint8_t* block);  // 64 bytes
Packet BuildLoaderStatusRequest();

// Whether a packet is a loader packet of that command with the length it must have.
bool IsLoaderPacket(const std::uint8_t* packet, std::size_t length, std::uint8_t command);

}  // namespace zuno
