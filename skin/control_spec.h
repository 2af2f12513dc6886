// Control spec strings: "name,x,y,w,h,tip", the way every control's position and help text
// are written down in the dialogs' code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "skin/geometry.h"

namespace zuno::skin {

inline constexpr std::size_t kControlNameMax = 39;
inline constexpr std::size_t kControlTipMax = 399;

struct ControlSpec {
  std::string name;  // at most kControlNameMax characters; only for reading the source
  Rect rect;         // (x, y, x + w, y + h) in the parent's client coordinates
  std::string tip;   // at most kControlTipMax characters; the quick help text
  friend bool operator==(const ControlSpec&, const ControlSpec&) = default;
};

// Never fails: numbers that are missing or not numeric read as 0, a tip with commas keeps
// only its last piece, and over-long names and tips are cut at their limits.
ControlSpec ParseControlSpec(std::string_view text);

}  // namespace zuno::skin
