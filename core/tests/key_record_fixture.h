// Small helpers for tests of key records and their images.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/config_model.h"
#include "core/key_codes.h"

namespace zuno::testing {

using Bytes = std::vector<std::uint8_t>;

// `length` zero bytes starting with `start`.
inline Bytes Blank(std::size_t length, std::initializer_list<std::uint8_t> start) {
  Bytes bytes(length, 0);
  std::copy(start.begin(), start.end(), bytes.begin());
  return bytes;
}

// A macro record of key `key` with `eventCount` events of varied codes, actions and delays.
inline KeyRecord Macro(int key, int eventCount, const std::string& setName = "Set",
                       const std::string& macroName = "Macro") {
  KeyRecord record = DefaultKeyRecord(key);
  record.functionCode = kFunctionMacro;
  SetText(record.setName, setName.data(), setName.size());
  SetText(record.macroName, macroName.data(), macroName.size());
  record.eventCount = static_cast<std::uint16_t>(eventCount);
  for (int e = 0; e < eventCount && e < kMaxKeyEvents; ++e)
    record.events[e] = KeyEvent{static_cast<std::uint8_t>(0x04 + e % 26), static_cast<std::uint8_t>(1 + e % 2),
                                static_cast<std::uint16_t>(e * 257)};
  return record;
}

// A record with every byte set to `byte`, to see what a refused read leaves alone.
inline KeyRecord Filled(std::uint8_t byte) {
  KeyRecord record;
  std::memset(&record, byte, sizeof record);
  return record;
}

inline bool Same(const KeyRecord& a, const KeyRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Stores the image's checksum plus `offset`.
inline void SetChecksum(Bytes& image, int offset = 0) {
  std::uint16_t sum = static_cast<std::uint16_t>(offset);
  for (std::size_t i = 0; i + 2 < image.size(); ++i) sum = static_cast<std::uint16_t>(sum + image[i]);
  image[image.size() - 2] = static_cast<std::uint8_t>(sum);
  image[image.size() - 1] = static_cast<std::uint8_t>(sum >> 8);
}

}  // namespace zuno::testing
