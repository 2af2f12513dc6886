/*
 * Builds the firmware loader's packets and checks the ones received. Each packet is zero-filled to
 * its command's fixed length. Bytes 0 to 2 hold the packet header, the loader header and the
 * command, and the payload starts at byte 4. Multi-byte numbers are little-endian.
 */
#include "core/loader_packets.h"

#include <algorithm>

namespace zuno {
namespace {

Packet LoaderPacket(std::uint8_t command, std::size_t length) {
  Packet packet(length, 0);
  packet[0] = kPacketHeader;
  packet[1] = kLoaderPacketHeader;
  packet[2] = command;
  return packet;
}

void PutU16(Packet& packet, std::size_t at, std::uint16_t value) {
  packet[at] = static_cast<std::uint8_t>(value & 0xFF);
  packet[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

std::optional<int> FirmwareImageVersion(const std::uint8_t* image, std::size_t length) {
  if (length < kFirmwareImageHeaderLength ||
      !std::equal(kFirmwareImageMagic.begin(), kFirmwareImageMagic.end(), image))
    return std::nullopt;
  // The version comes from bytes 4 and 5, low byte first, after the four magic bytes.
  return image[4] | image[5] << 8;
}

Packet BuildLoaderStart() {
  Packet packet = LoaderPacket(kLoaderStart, kLoaderStartLength);
  std::copy(kLoaderStartCode.begin(), kLoaderStartCode.end(), packet.begin() + 4);
  return packet;
}

Packet BuildLoaderSize(std::uint32_t imageLength) {
  Packet packet = LoaderPacket(kLoaderSize, kLoaderSizeLength);
  // The image length goes into bytes 4 to 7 as four little-endian bytes. The trailer code then
  // fills bytes 8 to 11, completing the 12-byte packet.
  for (int i = 0; i < 4; ++i) packet[4 + i] = static_cast<std::uint8_t>(imageLength >> (8 * i));
  std::copy(kLoaderTrailerCode.begin(), kLoaderTrailerCode.end(), packet.begin() + 8);
  return packet;
}

Packet BuildLoaderPrepare() {
  Packet packet = LoaderPacket(kLoaderPrepare, kLoaderPrepareLength);
  packet[4] = 0xEC;
  return packet;
}

Packet BuildLoaderBlockHeader(std::uint16_t blockIndex, std::uint16_t blockSum) {
  Packet packet = LoaderPacket(kLoaderBlockHeader, kLoaderBlockHeaderLength);
  // The index sits at byte 4, the sum at byte 6 and the trailer at byte 8, again making 12 bytes.
  PutU16(packet, 4, blockIndex);
  PutU16(packet, 6, blockSum);
  std::copy(kLoaderTrailerCode.begin(), kLoaderTrailerCode.end(), packet.begin() + 8);
  return packet;
}

Packet BuildLoaderBlockData(const std::uint8_t* block) {
  Packet packet = LoaderPacket(kLoaderBlockData, kLoaderBlockDataLength);
  std::copy(block, block + kLoaderBlockSize, packet.begin() + 4);
  return packet;
}

Packet BuildLoaderStatusRequest() { return LoaderPacket(0x00, kLoaderStatusLength); }

bool IsLoaderPacket(const std::uint8_t* packet, std::size_t length, std::uint8_t command) {
  static constexpr std::size_t kLengths[] = {kLoaderStartLength, kLoaderSizeLength, kLoaderPrepareLength,
                                             kLoaderBlockHeaderLength, kLoaderBlockDataLength};
  // The length table is indexed by command value, so its order must follow commands 0 to 4.
  // Commands above 4 are rejected before the table is indexed. A 5-byte packet with command 0x00,
  // such as the status request, does not match command 0.
  return command < std::size(kLengths) && length == kLengths[command] && packet[0] == kPacketHeader &&
         packet[1] == kLoaderPacketHeader && packet[2] == command;
}

}  // namespace zuno
