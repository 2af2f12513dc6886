/*
 * Converts a `KeyRecord` to and from its keyboard image. Building writes the header, the two names
 * padded to 16 bytes, the event count and the events, then a little-endian 16-bit checksum of all
 * preceding bytes. Parsing checks the length, checksum, profile, layer, key echo and count before
 * it touches the record, and only then replaces the record as a whole.
 */
#include "core/key_record_image.h"

#include <cstring>

#include "core/device_packets.h"

namespace zuno {
namespace {

// Layout of a long image: the first name at 8..23, the second at 24..39, the count at 40..41 and
// the events from 42, four bytes each.
constexpr std::size_t kName1Offset = 8;
constexpr std::size_t kName2Offset = 24;
constexpr std::size_t kCountOffset = 40;
constexpr std::size_t kChecksumLength = 2;

// Only the first 16 of the 20 bytes travel, and each NUL among them is sent as a space.
void PutName(const char (&name)[20], std::uint8_t* out) {
  // The keyboard pads names with spaces; a NUL would end the name early in its display.
  for (std::size_t i = 0; i < kKeyImageNameLength; ++i)
    out[i] = name[i] == '\0' ? ' ' : static_cast<std::uint8_t>(name[i]);
}

// The text ends at the first NUL; the spaces that padded it are not part of the name.
void TakeName(const std::uint8_t* in, char (&name)[20]) {
  // Example: the bytes "Macro  " followed by a NUL give length 7, and trimming the trailing spaces
  // leaves 5.
  std::size_t length = 0;
  while (length < kKeyImageNameLength && in[length] != '\0') ++length;
  while (length > 0 && in[length - 1] == ' ') --length;
  SetText(name, reinterpret_cast<const char*>(in), length);
}

// Little-endian: bytes {0x34, 0x12} give 0x1234.
std::uint16_t Little16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> BuildKeyRecordImage(const KeyRecord& record, int profile,
                                                             int layer) {
  // A count above the limit gives no image instead of one cut short.
  const std::size_t count = record.eventCount;
  if (count > static_cast<std::size_t>(kMaxKeyEvents)) return std::nullopt;
  const std::size_t length = KeyRecordImageLength(count);
  std::vector<std::uint8_t> image(length, 0);
  // The total length is stored little-endian. For example, 2 events give 42 + 8 + 2 = 52, so byte
  // 0 is 52 and byte 1 is 0.
  image[0] = static_cast<std::uint8_t>(length & 0xFF);
  image[1] = static_cast<std::uint8_t>(length >> 8);
  image[2] = static_cast<std::uint8_t>(profile);
  image[3] = static_cast<std::uint8_t>(layer);
  image[4] = record.keyIndex;
  image[5] = record.functionCode;
  // A record without events is 8 bytes: six header bytes and the checksum, with no names.
  if (count > 0) {
    image[6] = record.keyIndex;
    image[7] = 0;
    PutName(record.setName, &image[kName1Offset]);
    PutName(record.macroName, &image[kName2Offset]);
    image[kCountOffset] = static_cast<std::uint8_t>(count & 0xFF);
    image[kCountOffset + 1] = static_cast<std::uint8_t>(count >> 8);
    std::uint8_t* out = &image[kKeyImageHeaderLength];
    for (std::size_t e = 0; e < count; ++e, out += 4) {
      const KeyEvent& event = record.events[e];
      out[0] = event.keyCode;
      out[1] = event.action;
      out[2] = static_cast<std::uint8_t>(event.delayMs & 0xFF);
      out[3] = static_cast<std::uint8_t>(event.delayMs >> 8);
    }
  }
  // The checksum covers every byte except its own last two.
  const std::uint16_t sum = Checksum16(image.data(), length - kChecksumLength);
  image[length - 2] = static_cast<std::uint8_t>(sum & 0xFF);
  image[length - 1] = static_cast<std::uint8_t>(sum >> 8);
  return image;
}

bool ParseKeyRecordImage(const std::uint8_t* image, std::size_t length, int profile, int layer,
                         int key, KeyRecord& record) {
  if (length < kKeyImageShortLength || length >= kKeyImageLengthLimit) return false;
  if (Checksum16(image, length - kChecksumLength) != Little16(image + length - kChecksumLength))
    return false;
  // Rejects an image that answers for another profile, layer or key.
  if (image[2] != profile || image[3] != layer || image[4] != key) return false;

  std::size_t count = 0;
  if (length > kKeyImageShortLength) {
    // Exactly 8 bytes is the short form, so lengths 9..43 cannot hold both names and the count and
    // are refused.
    if (length < kKeyImageHeaderLength + kChecksumLength) return false;
    count = Little16(image + kCountOffset);
    if (count > static_cast<std::size_t>(kMaxKeyEvents)) return false;
    // Example: a length of 60 allows 4 events (42 + 16 + 2). A count of 5 needs 64 bytes and is
    // refused.
    if (kKeyImageHeaderLength + 4 * count + kChecksumLength > length) return false;
  }

  // Everything is checked: from here on the record is replaced as a whole.
  record.keyIndex = image[4];
  record.functionCode = image[5];
  // Events are zeroed first so slots past the new count keep nothing from the old record.
  std::memset(record.events, 0, sizeof record.events);
  // The short form carries no names, so both are cleared along with the count.
  if (length == kKeyImageShortLength) {
    std::memset(record.setName, 0, sizeof record.setName);
    std::memset(record.macroName, 0, sizeof record.macroName);
    record.eventCount = 0;
    return true;
  }
  TakeName(image + kName1Offset, record.setName);
  TakeName(image + kName2Offset, record.macroName);
  record.eventCount = static_cast<std::uint16_t>(count);
  const std::uint8_t* in = image + kKeyImageHeaderLength;
  for (std::size_t e = 0; e < count; ++e, in += 4)
    record.events[e] = KeyEvent{in[0], in[1], Little16(in + 2)};
  return true;
}

}  // namespace zuno
