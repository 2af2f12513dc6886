// Control spec strings are parsed from fixed texts today, but the parser promises to read
// any text safely: cut fields, numbers that saturate, no read outside the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "skin/control_spec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zuno::skin::ControlSpec spec =
      zuno::skin::ParseControlSpec({reinterpret_cast<const char*>(data), size});
  if (spec.name.size() > zuno::skin::kControlNameMax) __builtin_trap();
  if (spec.tip.size() > zuno::skin::kControlTipMax) __builtin_trap();
  return 0;
}
