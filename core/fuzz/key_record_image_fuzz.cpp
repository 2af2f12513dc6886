// Feeds arbitrary bytes to the key-record image parser as a keyboard answer. Byte 0 steers
// the harness: bit 0 repairs the checksum so the checks behind it are reached, bit 1 expects
// the profile, layer and key the image echoes rather than fixed ones. A refused image must
// leave the record untouched; an accepted one must hold its count within the record and,
// when it has the canonical form, rebuild to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/device_packets.h"
#include "core/key_record_image.h"

using zuno::KeyRecord;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t mode = data[0];
  std::vector<std::uint8_t> image(data + 1, data + size);
  const std::size_t length = image.size();
  if ((mode & 1) && length >= 2) {
    const std::uint16_t sum = zuno::Checksum16(image.data(), length - 2);
    image[length - 2] = static_cast<std::uint8_t>(sum);
    image[length - 1] = static_cast<std::uint8_t>(sum >> 8);
  }
  int profile = 1, layer = 2, key = 3;
  if ((mode & 2) && length >= 5) {
    profile = image[2];
    layer = image[3];
    key = image[4];
  }

  KeyRecord record;
  std::memset(&record, 0xA5, sizeof record);
  KeyRecord untouched = record;
  if (!zuno::ParseKeyRecordImage(image.data(), length, profile, layer, key, record)) {
    if (std::memcmp(&record, &untouched, sizeof record) != 0) std::abort();
    return 0;
  }
  if (record.eventCount > zuno::kMaxKeyEvents || record.keyIndex != key) std::abort();
  if (record.setName[19] != '\0' || record.macroName[19] != '\0') std::abort();

  // The image this record would be sent as equals the answer when the answer had that form:
  // its own length, the key repeated, no NUL in the names, nothing after the events.
  bool canonical = length == zuno::KeyRecordImageLength(record.eventCount) &&
                   (image[0] | image[1] << 8) == static_cast<int>(length);
  if (length > zuno::kKeyImageShortLength) {
    canonical = canonical && image[6] == key && image[7] == 0 &&
                std::memchr(image.data() + 8, 0, 32) == nullptr;
  }
  auto rebuilt = zuno::BuildKeyRecordImage(record, profile, layer);
  if (!rebuilt) std::abort();
  if (canonical && *rebuilt != image) std::abort();
  return 0;
}
