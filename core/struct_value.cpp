#include "struct_value.h"

#include <cstdint>

namespace zuno {
namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool DecodeByte(const char* digits, std::uint8_t& byte) {
  int high = HexDigitValue(digits[0]);
  int low = HexDigitValue(digits[1]);
  if (high < 0 || low < 0) return false;
  byte = static_cast<std::uint8_t>(high << 4 | low);
  return true;
}

}  // namespace

std::string EncodeStructValue(const void* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::string text(2 * (size + 1), '\0');
  unsigned sum = 0;
  for (std::size_t i = 0; i < size; ++i) {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    sum += bytes[i];
  }
  text[2 * size] = kDigits[(sum >> 4) & 0x0F];
  text[2 * size + 1] = kDigits[sum & 0x0F];
  return text;
}

bool DecodeStructValue(std::string_view text, void* destination, std::size_t size) {
  if (text.size() != 2 * (size + 1)) return false;
  // Validated completely before the first byte is stored: a damaged value must not leave
  // half a record behind.
  unsigned sum = 0;
  std::uint8_t byte = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (!DecodeByte(text.data() + 2 * i, byte)) return false;
    sum += byte;
  }
  std::uint8_t checksum = 0;
  if (!DecodeByte(text.data() + 2 * size, checksum)) return false;
  if (checksum != (sum & 0xFF)) return false;
  auto* out = static_cast<std::uint8_t*>(destination);
  for (std::size_t i = 0; i < size; ++i) DecodeByte(text.data() + 2 * i, out[i]);
  return true;
}

}  // namespace zuno
