// Comparisons that ignore the case of ASCII letters, as file and program names are compared.
#pragma once

#include <algorithm>
#include <string_view>

namespace zuno {

inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

inline bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         }) != text.end();
}

}  // namespace zuno
