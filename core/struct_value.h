// The INI encoding of a record: every byte as two upper-case hexadecimal digits in memory
// order, then two more digits holding the sum of all bytes modulo 256.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zuno {

std::string EncodeStructValue(const void* data, std::size_t size);
void AppendStructValue(std::string& out, const void* data, std::size_t size);

// Decodes a value of exactly 2 x (size + 1) hexadecimal digits (either case) whose checksum
// matches. On any failure the destination is left untouched.
bool DecodeStructValue(std::string_view text, void* destination, std::size_t size);

}  // namespace zuno
