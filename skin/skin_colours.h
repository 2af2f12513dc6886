// The skin's colours, written once for the code. Values are in the platform's order,
// 0x00BBGGRR (`COLORREF`): the accent blue #35A0DE is 0xDEA035. The artwork (art/) draws
// with the same colours.
#pragma once

#include <cstdint>

namespace zuno::skin {

// Selections, the checked state and frames.
inline constexpr std::uint32_t kAccentColour = 0xDEA035;
// Lit texts: a hovered menu item, the key hint.
inline constexpr std::uint32_t kHighlightColour = 0xFFBF44;
// The faces of windows and button bars.
inline constexpr std::uint32_t kFaceColour = 0x181818;
// The settings pages' background.
inline constexpr std::uint32_t kPageColour = 0x141414;
// Captions drawn over the faces.
inline constexpr std::uint32_t kCaptionColour = 0xE0E0E0;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBlack = 0x000000;

}  // namespace zuno::skin
