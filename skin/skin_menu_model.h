// `SkinMenu`'s item list and the measuring and colour rules of its owner-drawn items, plus
// the small rules of the display-only pieces (`StateImage`, `QuickHelpBar`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "skin/skin_colours.h"

namespace zuno::skin {

// A menu described as data: each entry a command, a separator (identifier 0, no text) or a
// submenu; a highlighted entry's text shows in the highlight colour.
struct MenuEntry {
  unsigned id = 0;
  std::string text;
  bool highlighted = false;
  std::vector<MenuEntry> submenu;
};

// Appending this identifier makes a separator; so does identifier 0 with an empty text, the
// way the application's menus write their separators.
inline constexpr unsigned kMenuSeparatorId = 2048;
// Identifiers as the platform reports them when measuring: a separator measures as 0; items
// with identifier 1 are hidden.
inline constexpr unsigned kMeasureSeparatorId = 0;
inline constexpr unsigned kHiddenItemId = 1;
inline constexpr int kSeparatorHeight = 5;
inline constexpr int kSubmenuArrowIcon = 145;
// The state that draws an item's text in the highlight colour.
inline constexpr int kMenuStateHighlighted = 1;

enum class MenuItemKind { kItem, kSeparator, kSubmenu };

// What an appended item becomes.
MenuItemKind MenuItemKindOf(unsigned identifier, std::string_view text, bool hasSubmenu);

struct SkinMenuItem {
  std::string text;
  int index;
  unsigned identifier;
  int state;
  MenuItemKind kind;
};

struct MenuItemSize {
  int width;
  int height;
  friend bool operator==(const MenuItemSize&, const MenuItemSize&) = default;
};

class SkinMenuModel {
 public:
  // Platform colour values, 0x00BBGGRR.
  std::uint32_t normalText = 0xFFFFFF;
  std::uint32_t selectedText = 0xFFFFFF;
  std::uint32_t highlightText = kHighlightColour;
  std::uint32_t normalBackground = 0x000000;
  std::uint32_t selectedBackground = kAccentColour;
  std::uint32_t separatorColour = kAccentColour;
  int itemHeight = 16;
  int leftMargin = 0;
  int rightMargin = 0;

  // Adds the item and widens the menu to fit 8 pixels per character plus the margins.
  const SkinMenuItem& AppendItem(unsigned identifier, std::string_view text, bool hasSubmenu,
                                 int state);
  void SetMenuWidth(int width) { width_ = width; }
  int menuWidth() const { return width_; }
  const std::vector<SkinMenuItem>& items() const { return items_; }

  // The first item with the identifier: its text (empty when none) and state (−1 when none).
  std::string ItemText(unsigned identifier) const;
  int ItemState(unsigned identifier) const;

  MenuItemSize MeasureItem(unsigned identifier) const;
  std::uint32_t TextColour(int state, bool selected) const;
  std::uint32_t Background(bool selected) const {
    return selected ? selectedBackground : normalBackground;
  }

 private:
  int width_ = 0;
  std::vector<SkinMenuItem> items_;
};

// What the quick help bar writes: nothing at all while there is no help text.
std::string QuickHelpLine(std::string_view helpText);

// `StateImage` shows its first picture in state 0, the third in state 1, the second in state 2.
int StateImagePicture(int state);

}  // namespace zuno::skin
