/*
 * Reads a control spec string "name,x,y,w,h,tip" into a ControlSpec. The name is the text before
 * the first comma, the four numbers follow, and the tip is whatever follows the last comma.
 * ParseControlSpec relies on ReadInt for each number, Saturate to keep the results in 32 bits, and
 * Trim to strip blanks from the tip.
 */
#include "skin/control_spec.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zuno::skin {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Clamps a 64-bit sum or value into int32, so x + w near the limits ends at INT32_MAX instead of
// wrapping.
std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// One "%d": blanks skipped, an optional sign, at least one digit. Values beyond 32 bits
// saturate instead of overflowing.
bool ReadInt(std::string_view s, std::size_t& pos, std::int32_t& out) {
  std::size_t p = pos;
  while (p < s.size() && IsSpace(s[p])) ++p;
  bool negative = false;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
  if (p >= s.size() || !IsDigit(s[p])) return false;
  std::int64_t v = 0;
  // The cap of 2^40 stops v * 10 from overflowing int64 on long digit runs: "99999999999" caps at
  // 2^40, which Saturate turns into INT32_MAX.
  for (; p < s.size() && IsDigit(s[p]); ++p)
    v = std::min<std::int64_t>(v * 10 + (s[p] - '0'), std::int64_t{1} << 40);
  out = Saturate(negative ? -v : v);
  pos = p;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

ControlSpec ParseControlSpec(std::string_view text) {
  ControlSpec spec;
  std::string_view rest = text;
  // Without any comma the name stays empty and the whole text goes on to number reading; the name
  // is cut to 39 characters.
  if (std::size_t comma = text.find(','); comma != std::string_view::npos) {
    spec.name = std::string(text.substr(0, std::min(comma, kControlNameMax)));
    rest = text.substr(comma + 1);
  }

  // x, y, w, h as "%d,%d,%d,%d": reading stops at the first mismatch, the rest stay 0.
  std::int32_t values[4] = {0, 0, 0, 0};
  std::size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      // A blank before a comma ends reading here, since ReadInt skips blanks only before a number:
      // "1 ,2" gives x 1 and y 0.
      if (pos >= rest.size() || rest[pos] != ',') break;
      ++pos;
    }
    if (!ReadInt(rest, pos, values[i])) break;
  }
  // Width and height become right and bottom: "BUTTON_OK,20,70,55,28,…" gives (20, 70, 75, 98).
  spec.rect = {values[0], values[1], Saturate(std::int64_t{values[0]} + values[2]),
               Saturate(std::int64_t{values[1]} + values[3])};

  std::string_view tip = rest;
  // If rest holds no comma at all, the whole of rest is trimmed and kept as the tip.
  if (std::size_t last = rest.rfind(','); last != std::string_view::npos)
    tip = rest.substr(last + 1);
  tip = Trim(tip);
  spec.tip = std::string(tip.substr(0, std::min(tip.size(), kControlTipMax)));
  return spec;
}

}  // namespace zuno::skin
