// The keyboard window's own resource numbers, written only here: the artwork's build reads
// them (art/CMakeLists.txt, zuno_keyboard_art).
#pragma once

namespace zuno::sim::win32 {

// The body without its keys, drawn for 100 % and for 150 % scaling.
inline constexpr int kBmpKeyboardBody = 100;
inline constexpr int kBmpKeyboardBody150 = 101;

}  // namespace zuno::sim::win32
