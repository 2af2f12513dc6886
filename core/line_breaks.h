// Finding line breaks fast: a profile file is megabytes of hexadecimal digits, and this scan
// is most of reading it. Shared by every reader of INI text, so all split lines alike.
#pragma once

#include <cstdint>
#include <cstring>

namespace zuno {

// The first CR, LF or NUL in [p, end), or `end`. Text is checked eight bytes at a time for
// any byte below 0x0E, which every one of the three is and no printable character is.
inline const char* FindBreakOrNul(const char* p, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (((word - kOnes * 0x0E) & ~word & kHighBits) != 0) break;
    p += 8;
  }
  for (; p < end; ++p)
    if (*p == '\r' || *p == '\n' || *p == '\0') return p;
  return end;
}

// The end of the line that starts at `p`: its first CR or LF, or `end`.
inline const char* FindBreak(const char* p, const char* end) {
  for (;;) {
    p = FindBreakOrNul(p, end);
    if (p == end || *p != '\0') return p;
    ++p;
  }
}

}  // namespace zuno
