// The image of a KeyRecord as it travels to and from the keyboard: a compact, checksummed
// form that carries only the first 16 bytes of each name and only the events in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/config_model.h"

namespace zuno {

// Image lengths: a record without events is 8 bytes, otherwise 44 + 4 per event. Lengths
// from the keyboard are taken from 8 up to, not including, 4000.
inline constexpr std::size_t kKeyImageShortLength = 8;
inline constexpr std::size_t kKeyImageHeaderLength = 42;  // bytes before the first event
inline constexpr std::size_t kKeyImageLengthLimit = 4000;
inline constexpr std::size_t kKeyImageNameLength = 16;

// The image length of a record with `eventCount` events.
constexpr std::size_t KeyRecordImageLength(std::size_t eventCount) {
  return eventCount == 0 ? kKeyImageShortLength : kKeyImageHeaderLength + 4 * eventCount + 2;
}

// The image of `record` for the given profile and layer (the key index is the record's own).
// A record claiming more than 500 events is corrupt; rather than send a macro cut short it
// gives no image.
std::optional<std::vector<std::uint8_t>> BuildKeyRecordImage(const KeyRecord& record, int profile,
                                                             int layer);

// Takes the image of `length` bytes read for (profile, layer, key) into `record`. The image is
// refused, and `record` left as it was, when its length is outside 8..3999, its checksum
// differs, it echoes another profile, layer or key, it is too short for its names and count
// (9..43 bytes), or its count is above 500 or needs more events than its length holds.
// Bytes between the last event and the checksum are allowed and ignored.
bool ParseKeyRecordImage(const std::uint8_t* image, std::size_t length, int profile, int layer,
                         int key, KeyRecord& record);

}  // namespace zuno
