// The firmware image as the updater sends it: the file named in its own config.ini, cut
// into 64-byte blocks (the last one completed with zeros), with the sum of each block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/loader_packets.h"

namespace zuno::update {

struct FirmwareImage {
  std::uint32_t length = 0;
  // The file's bytes, zero-filled to whole blocks.
  std::vector<std::uint8_t> data;
  // One sum per block, and one more when the length is a multiple of 64 (an all-zero block
  // whose sum is 0 and which is never sent).
  std::vector<std::uint16_t> blockSums;

  // The blocks that are sent.
  std::size_t BlockCount() const {
    return length / kLoaderBlockSize + (length % kLoaderBlockSize ? 1 : 0);
  }
  const std::uint8_t* Block(std::size_t index) const { return data.data() + index * kLoaderBlockSize; }
};

// The image's path: [Firmware] Name of config.ini in the updater's directory (with its
// trailing separator); a bare file name is in that directory.
std::string FirmwareImagePath(const std::string& updaterDirectory);

// The image from its bytes; none for an empty image or one larger than the loader takes
// (256,000 bytes): such an image is refused before anything is sent.
std::optional<FirmwareImage> MakeFirmwareImage(const std::uint8_t* bytes, std::size_t length);
// The image from its file; none when it cannot be read, or as above. A file too large is
// refused by its size, before any of it is read.
std::optional<FirmwareImage> LoadFirmwareImage(const std::string& path);

}  // namespace zuno::update
