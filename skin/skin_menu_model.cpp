/*
 * Keeps an owner-drawn menu's items with one shared width, and answers how each item is
 * classified, measured and coloured. AppendItem classifies through MenuItemKindOf and widens
 * width_, which MeasureItem gives to every item. Measuring after all appends therefore sees the
 * widest text.
 */
#include "skin/skin_menu_model.h"

#include <algorithm>

namespace zuno::skin {

// Order matters: kMenuSeparatorId is a separator even with a submenu, and a submenu wins over the
// rule for identifier 0 with empty text.
MenuItemKind MenuItemKindOf(unsigned identifier, std::string_view text, bool hasSubmenu) {
  if (identifier == kMenuSeparatorId) return MenuItemKind::kSeparator;
  if (hasSubmenu) return MenuItemKind::kSubmenu;
  if (identifier == 0 && text.empty()) return MenuItemKind::kSeparator;
  return MenuItemKind::kItem;
}

const SkinMenuItem& SkinMenuModel::AppendItem(unsigned identifier, std::string_view text,
                                              bool hasSubmenu, int state) {
  const MenuItemKind kind = MenuItemKindOf(identifier, text, hasSubmenu);
  items_.push_back({std::string(text), static_cast<int>(items_.size()), identifier, state, kind});
  // Ten characters with margins 4 and 4 want 88 pixels. The width only grows and is capped at
  // INT_MAX.
  const long long wanted = 8LL * static_cast<long long>(text.size()) + leftMargin + rightMargin;
  width_ = static_cast<int>(std::max<long long>(width_, std::min<long long>(wanted, 0x7FFFFFFF)));
  return items_.back();
}

std::string SkinMenuModel::ItemText(unsigned identifier) const {
  for (const SkinMenuItem& item : items_)
    if (item.identifier == identifier) return item.text;
  return {};
}

int SkinMenuModel::ItemState(unsigned identifier) const {
  for (const SkinMenuItem& item : items_)
    if (item.identifier == identifier) return item.state;
  return -1;
}

MenuItemSize SkinMenuModel::MeasureItem(unsigned identifier) const {
  if (identifier == kMeasureSeparatorId) return {width_, kSeparatorHeight};
  if (identifier == kHiddenItemId) return {width_, 0};
  // The default itemHeight of 16 measures 18.
  return {width_, itemHeight + 2};
}

std::uint32_t SkinMenuModel::TextColour(int state, bool selected) const {
  // The highlighted state overrides selection.
  if (state == kMenuStateHighlighted) return highlightText;
  return selected ? selectedText : normalText;
}

std::string QuickHelpLine(std::string_view helpText) {
  if (helpText.empty()) return {};
  return "Quick Help : " + std::string(helpText);
}

// Any state other than 1 or 2 shows the first picture.
int StateImagePicture(int state) {
  switch (state) {
    case 1:
      return 2;
    case 2:
      return 1;
    default:
      return 0;
  }
}

}  // namespace zuno::skin
