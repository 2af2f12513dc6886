// Protocol bytes built by the tests themselves, straight from the packet layouts, so that
// neither the engine nor the host's packet builders check themselves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace zuno::sim {

using Bytes = std::vector<std::uint8_t>;

// The checksum: the sum of the bytes, appended as 16 bits, little-endian.
inline Bytes Sealed(const Bytes& bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  Bytes sealed(bytes.size() + 2);
  std::copy(bytes.begin(), bytes.end(), sealed.begin());
  sealed[bytes.size()] = static_cast<std::uint8_t>(sum & 0xFF);
  sealed[bytes.size() + 1] = static_cast<std::uint8_t>(sum >> 8 & 0xFF);
  return sealed;
}

// Vectors are built at their final size and filled: GCC 12 warns falsely about inserting
// behind a brace-initialised vector.
inline Bytes Concat(const Bytes& a, const Bytes& b) {
  Bytes joined(a.size() + b.size());
  std::copy(a.begin(), a.end(), joined.begin());
  std::copy(b.begin(), b.end(), joined.begin() + static_cast<long>(a.size()));
  return joined;
}

inline Bytes Command(std::uint8_t command, const Bytes& payload, std::uint8_t a = 0,
                     std::uint8_t b = 0) {
  return Concat({0x5B, command, a, b}, payload);
}

inline Bytes Zeros(std::size_t n) { return Bytes(n, 0); }

// A key-record image with `events` events (none: the 8-byte form).
inline Bytes Image(int profile, int layer, int key, std::uint8_t code, int events) {
  auto p = static_cast<std::uint8_t>(profile), l = static_cast<std::uint8_t>(layer),
       k = static_cast<std::uint8_t>(key);
  if (events == 0) return Sealed({8, 0, p, l, k, code});
  const std::size_t length = 44 + 4 * static_cast<std::size_t>(events);
  Bytes image(length - 2, 0);
  const std::string names = "Games           Combo           ";
  image[0] = static_cast<std::uint8_t>(length & 0xFF);
  image[1] = static_cast<std::uint8_t>(length >> 8);
  image[2] = p;
  image[3] = l;
  image[4] = image[6] = k;
  image[5] = code;
  std::copy(names.begin(), names.end(), image.begin() + 8);
  image[40] = static_cast<std::uint8_t>(events);
  for (int i = 0; i < events; ++i) {
    image[42 + 4 * i] = static_cast<std::uint8_t>(0x04 + i);
    image[43 + 4 * i] = 1;
    image[44 + 4 * i] = 50;
  }
  return Sealed(image);
}

// The chunk frames of an image: 64 bytes each, the last one shorter.
inline std::vector<Bytes> Chunks(int selector, int key, const Bytes& image) {
  std::vector<Bytes> chunks;
  for (std::size_t at = 0, n = 1; at < image.size(); at += 64, ++n) {
    const Bytes part(image.begin() + static_cast<long>(at),
                     image.begin() + static_cast<long>(std::min(image.size(), at + 64)));
    chunks.push_back(Concat({static_cast<std::uint8_t>(n), 0x5A,
                             static_cast<std::uint8_t>(selector), static_cast<std::uint8_t>(key)},
                            part));
  }
  return chunks;
}

}  // namespace zuno::sim
