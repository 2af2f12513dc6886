#include "core/struct_value.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace zuno {
namespace {

// Digit values by character, -1 for anything that is no hexadecimal digit.
struct HexTable {
  std::int8_t value[256];
  constexpr HexTable() : value() {
    for (int c = 0; c < 256; ++c) value[c] = -1;
    for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<std::int8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) value[c] = static_cast<std::int8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) value[c] = static_cast<std::int8_t>(c - 'a' + 10);
  }
};
constexpr HexTable kHex;

// The byte of two digits, or -1 when either is no digit.
int DecodeByte(const char* digits) {
  int high = kHex.value[static_cast<unsigned char>(digits[0])];
  int low = kHex.value[static_cast<unsigned char>(digits[1])];
  return (high | low) < 0 ? -1 : (high << 4 | low);
}

}  // namespace

void AppendStructValue(std::string& out, const void* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  const std::size_t start = out.size();
  out.resize(start + 2 * (size + 1));
  char* digits = out.data() + start;
  unsigned sum = 0;
  for (std::size_t i = 0; i < size; ++i) {
    *digits++ = kDigits[bytes[i] >> 4];
    *digits++ = kDigits[bytes[i] & 0x0F];
    sum += bytes[i];
  }
  *digits++ = kDigits[(sum >> 4) & 0x0F];
  *digits = kDigits[sum & 0x0F];
}

std::string EncodeStructValue(const void* data, std::size_t size) {
  std::string text;
  AppendStructValue(text, data, size);
  return text;
}

bool DecodeStructValue(std::string_view text, void* destination, std::size_t size) {
  if (text.size() != 2 * (size + 1)) return false;
  // Decoded aside and stored only when the whole value is good: a damaged value must not
  // leave half a record behind. Records up to 4 KiB decode on the stack.
  std::uint8_t local[4096];
  std::vector<std::uint8_t> large(size > sizeof local ? size : 0);
  std::uint8_t* bytes = size > sizeof local ? large.data() : local;
  const char* digits = text.data();
  unsigned sum = 0;
  int invalid = 0;
  for (std::size_t i = 0; i < size; ++i) {
    int byte = DecodeByte(digits + 2 * i);
    invalid |= byte;
    bytes[i] = static_cast<std::uint8_t>(byte);
    sum += bytes[i];
  }
  int checksum = DecodeByte(digits + 2 * size);
  if (invalid < 0 || checksum < 0 || static_cast<unsigned>(checksum) != (sum & 0xFF)) return false;
  if (size > 0) std::memcpy(destination, bytes, size);
  return true;
}

}  // namespace zuno
