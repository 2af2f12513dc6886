#include "update/firmware_image.h"

#include <algorithm>
#include <fstream>

#include "core/config_store.h"
#include "core/program_directory.h"

namespace zuno::update {

std::string FirmwareImagePath(const std::string& updaterDirectory) {
  std::string name = ReadUpdaterImageName(updaterDirectory);
  if (name.size() > 259) name.resize(259);
  if (name.find(kPathSeparator) == std::string::npos) return updaterDirectory + name;
  return name;
}

std::optional<FirmwareImage> MakeFirmwareImage(const std::uint8_t* bytes, std::size_t length) {
  if (length == 0 || length > kMaxFirmwareImageLength) return std::nullopt;
  FirmwareImage image;
  image.length = static_cast<std::uint32_t>(length);
  const std::size_t sums = length / kLoaderBlockSize + 1;
  image.data.assign(sums * kLoaderBlockSize, 0);
  std::copy(bytes, bytes + length, image.data.begin());
  image.blockSums.resize(sums);
  for (std::size_t j = 0; j < sums; ++j) {
    unsigned sum = 0;
    for (std::size_t k = 0; k < kLoaderBlockSize; ++k) sum += image.data[j * kLoaderBlockSize + k];
    image.blockSums[j] = static_cast<std::uint16_t>(sum);
  }
  return image;
}

std::optional<FirmwareImage> LoadFirmwareImage(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  // The file's size decides before a byte is read, so a file of any size costs no more
  // memory than the loader's room.
  file.seekg(0, std::ios::end);
  const std::streamoff length = file.tellg();
  if (length <= 0 || length > static_cast<std::streamoff>(kMaxFirmwareImageLength)) return std::nullopt;
  file.seekg(0);
  // One byte more than the size said: a file that grew meanwhile is refused as well.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length) + 1);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (file.bad() || file.gcount() != length) return std::nullopt;
  return MakeFirmwareImage(bytes.data(), static_cast<std::size_t>(length));
}

}  // namespace zuno::update
