/*
 * Implements the numeric entry rules: a filter on virtual keys, a filter on edit text, tenths
 * formatting and the spin box's stepping and Enter parsing. SpinBoxModel holds the value, range,
 * step and decimal flag. Up and Down step from the number the edit shows now, not from value_, so
 * a typed but unconfirmed number is the base of the step. Enter normalises the typed text, scales
 * whole units by ten in decimal display, clamps the result and reports an update only when
 * something changes.
 */
#include "skin/spin_box_model.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zuno::skin {
namespace {

constexpr std::string_view kNumericChars = "0123456789,.";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSeparator(char c) { return c == ',' || c == '.'; }

// atoi's reading of a number at the start of a text, saturated instead of overflowing:
// blanks, a sign, digits; anything else reads as 0.
int LeadingNumber(std::string_view s) {
  // Saturation example: "  -12x" reads -12, and "99999999999" stops growing at 2^40 and then
  // clamps to the int maximum.
  std::size_t p = 0;
  while (p < s.size() && (s[p] == ' ' || (s[p] >= '\t' && s[p] <= '\r'))) ++p;
  bool negative = false;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
  std::int64_t v = 0;
  for (; p < s.size() && IsDigit(s[p]); ++p)
    v = std::min<std::int64_t>(v * 10 + (s[p] - '0'), std::int64_t{1} << 40);
  if (negative) v = -v;
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

std::string Without(std::string_view s, std::string_view drop) {
  std::string out;
  for (char c : s)
    if (drop.find(c) == std::string_view::npos) out += c;
  return out;
}

// The sum is done in long long so that a number near the int limits plus the step cannot overflow
// before it is clamped.
long long StepFrom(int n, long long delta) { return static_cast<long long>(n) + delta; }

}  // namespace

// The codes are Windows virtual keys, where the main keyboard digits share their codes with the
// characters '0' to '9'.
bool IsNumericEditKey(unsigned vk) {
  if (vk >= '0' && vk <= '9') return true;    // main keyboard digits
  if (vk >= 0x60 && vk <= 0x69) return true;  // keypad digits
  switch (vk) {
    case 0x08:  // Backspace
    case 0x0D:  // Enter
    case 0x23:  // End
    case 0x24:  // Home
    case 0x25:  // Left
    case 0x27:  // Right
    case 0x2E:  // Delete
    case 0xBC:  // comma
    case 0xBE:  // period
      return true;
    default:
      return false;
  }
}

std::optional<std::string> FilterNumericText(std::string_view text) {
  // Empty text also yields none, because find_first_not_of finds nothing. For "1a2" the result is
  // "12".
  if (text.find_first_not_of(kNumericChars) == std::string_view::npos) return std::nullopt;
  std::string kept;
  for (char c : text)
    if (kNumericChars.find(c) != std::string_view::npos) kept += c;
  return kept;
}

std::string FormatSpinValue(int value, bool decimal, char separator) {
  std::string text = std::to_string(value);
  // The separator goes in front of the last character, so 0 formats as ",0".
  if (decimal) text.insert(text.size() - 1, 1, separator);
  return text;
}

// The value is stored unclamped and always formatted with the default comma.
std::string SpinBoxModel::SetValue(int v) {
  value_ = v;
  return FormatSpinValue(value_, decimal_);
}

int SpinBoxModel::ReadEditNumber(std::string_view editText) const {
  // A value shown with a period after Enter ("7.5") must read as 75 too, not as 7, or the
  // next arrow press would lose the tenths.
  return LeadingNumber(Without(editText, decimal_ ? ",." : ","));
}

// Above the maximum nothing happens. Exactly at the maximum the press still returns an update,
// with the value unchanged. Example: range 0..10, step 3, edit "9" gives 12, which is capped to
// 10.
std::optional<SpinUpdate> SpinBoxModel::Up(std::string_view editText) {
  const int n = ReadEditNumber(editText);
  if (n > maximum_) return std::nullopt;
  value_ = static_cast<int>(std::min<long long>(StepFrom(n, step_), maximum_));
  return SpinUpdate{value_, FormatSpinValue(value_, decimal_)};
}

std::optional<SpinUpdate> SpinBoxModel::Down(std::string_view editText) {
  const int n = ReadEditNumber(editText);
  // This mirrors Up: below the minimum nothing happens, and otherwise n minus the step is floored
  // at the minimum.
  if (n < minimum_) return std::nullopt;
  value_ =
      static_cast<int>(std::max<long long>(StepFrom(n, -static_cast<long long>(step_)), minimum_));
  return SpinUpdate{value_, FormatSpinValue(value_, decimal_)};
}

std::optional<SpinUpdate> SpinBoxModel::Enter(std::string_view editText) {
  // Leading zeros and anything before the first significant digit are dropped.
  std::string_view text = editText;
  // If the text has no digit from 1 to 9, it stays whole. "000" then reads 0 and is refused below.
  if (std::size_t first = text.find_first_of("123456789"); first != std::string_view::npos)
    text = text.substr(first);
  const std::string number = decimal_ ? Without(text, ",.") : std::string(text);
  // n is capped at the maximum before the ×10 scaling, and it is clamped again after the scaling.
  long long n = std::min(LeadingNumber(number), maximum_);

  // rebuilt keeps the digits and only the first separator. It drives both the whole-units test and
  // the no-change test.
  std::string rebuilt;
  bool separatorSeen = false;
  for (char c : text) {
    if (IsDigit(c)) {
      rebuilt += c;
    } else if (IsSeparator(c) && !separatorSeen) {
      rebuilt += c;
      separatorSeen = true;
    }
  }

  // Because n was already capped at the maximum, a maximum of zero or less makes every Enter
  // return none.
  if (n <= 0) return std::nullopt;
  if (decimal_) {
    const std::size_t sep = rebuilt.find_first_of(",.");
    // Whole units are 1 to 3 digits with no separator, or one or two digits followed by a trailing
    // separator. "7" becomes 70, "12," becomes 120, and "7,5" stays 75. Four digits such as "1234"
    // are not scaled.
    const bool wholeUnits =
        (sep == std::string::npos && rebuilt.size() >= 1 && rebuilt.size() <= 3) ||
        (sep == 1 && rebuilt.size() == 2) || (sep == 2 && rebuilt.size() == 3);
    if (wholeUnits) n *= 10;
  }
  const int clamped =
      static_cast<int>(std::max<long long>(minimum_, std::min<long long>(n, maximum_)));
  // In decimal display a typed tenth such as "7,5" never equals "75", so Enter on an unchanged
  // value still rewrites the text. "05" loses its zero above and counts as unchanged when the
  // value is 5.
  if (clamped == value_ && rebuilt == std::to_string(value_)) return std::nullopt;
  value_ = clamped;
  // The separator that was typed is kept for display: a period if one was typed, otherwise a
  // comma.
  const char separator = rebuilt.find('.') != std::string::npos ? '.' : ',';
  return SpinUpdate{value_, FormatSpinValue(value_, decimal_, separator)};
}

}  // namespace zuno::skin
