// Plain rectangle arithmetic shared by the toolkit's models, in the platform's convention:
// left and top inside, right and bottom just outside.
#pragma once

#include <cstdint>

namespace zuno::skin {

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline bool Contains(const Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace zuno::skin
