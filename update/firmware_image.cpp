#include "update/firmware_image.h"

#include <algorithm>

#include "core/file_io.h"
#include "core/ini_file.h"
#include "core/program_directory.h"

namespace zuno::update {

std::string FirmwareImagePath(const std::string& updaterDirectory) {
  std::string name = IniFile(updaterDirectory + "config.ini").ReadString("Firmware", "Name", "");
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
  const std::optional<std::string> file = ReadWholeFile(path);
  if (!file) return std::nullopt;
  return MakeFirmwareImage(reinterpret_cast<const std::uint8_t*>(file->data()), file->size());
}

}  // namespace zuno::update
