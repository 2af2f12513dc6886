/*
 * Checks SkinMenuModel's item list, width and height measuring and colour choices, and the free
 * helpers that classify items, build the quick help line and map states to pictures.
 */
#include "skin/skin_menu_model.h"

#include <gtest/gtest.h>

namespace zuno::skin {
namespace {

TEST(SkinMenu, WidthGrowsWithTheLongestText) {
  SkinMenuModel menu;
  menu.AppendItem(10, "0123456789", false, 0);
  menu.AppendItem(11, "0123456789012345678901234", false, 0);
  menu.AppendItem(12, "short", false, 0);
  // The expected widths fit eight pixels a character of the longest text plus both margins: 25 × 8
  // = 200 here, and 3 × 8 + 6 + 4 = 34 below.
  EXPECT_EQ(menu.menuWidth(), 200);

  SkinMenuModel margins;
  margins.leftMargin = 6;
  margins.rightMargin = 4;
  margins.AppendItem(10, "abc", false, 0);
  EXPECT_EQ(margins.menuWidth(), 34);
  margins.SetMenuWidth(20);
  // A width set by hand replaces the measured one in MeasureItem's result.
  EXPECT_EQ(margins.MeasureItem(10), (MenuItemSize{20, 18}));
}

TEST(SkinMenu, ItemsKindsAndLookups) {
  SkinMenuModel menu;
  menu.AppendItem(20, "Copy", false, 1);
  menu.AppendItem(kMenuSeparatorId, "", false, 0);
  menu.AppendItem(30, "More", true, 0);
  // A repeated identifier is still appended as a fourth item; lookups by identifier return its
  // first match, and an unknown one gives empty text and state -1.
  menu.AppendItem(20, "Second copy", false, 0);
  ASSERT_EQ(menu.items().size(), 4u);
  EXPECT_EQ(menu.items()[1].kind, MenuItemKind::kSeparator);
  EXPECT_EQ(menu.items()[2].kind, MenuItemKind::kSubmenu);
  EXPECT_EQ(menu.items()[3].index, 3);
  EXPECT_EQ(menu.ItemText(20), "Copy");  // the first with that identifier
  EXPECT_EQ(menu.ItemState(20), 1);
  EXPECT_EQ(menu.ItemText(99), "");
  EXPECT_EQ(menu.ItemState(99), -1);
}

TEST(SkinMenu, SeparatorsByIdentifier2048OrByIdentifier0WithoutText) {
  struct Case {
    unsigned identifier;
    const char* text;
    bool submenu;
    MenuItemKind kind;
  };
  // Identifier 0 is a separator only with no text and no submenu, while the separator identifier
  // stays a separator even with text.
  const Case cases[] = {
      {kMenuSeparatorId, "", false, MenuItemKind::kSeparator},
      {kMenuSeparatorId, "text", false, MenuItemKind::kSeparator},
      {0, "", false, MenuItemKind::kSeparator},
      {0, "Zero", false, MenuItemKind::kItem},
      {0, "", true, MenuItemKind::kSubmenu},
      {1030, "", false, MenuItemKind::kItem},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MenuItemKindOf(c.identifier, c.text, c.submenu), c.kind) << c.identifier << c.text;
}

TEST(SkinMenu, MeasuringAndColours) {
  SkinMenuModel menu;
  menu.AppendItem(40, "Item", false, 0);
  // The two special identifiers measure at the menu width with heights 5 and 0 instead of the item
  // height 18.
  EXPECT_EQ(menu.MeasureItem(kMeasureSeparatorId), (MenuItemSize{32, 5}));
  EXPECT_EQ(menu.MeasureItem(kHiddenItemId), (MenuItemSize{32, 0}));
  EXPECT_EQ(menu.MeasureItem(40), (MenuItemSize{32, 18}));

  menu.selectedText = 0x00FF00;
  // State 1 has its own text colour, selected or not; only state 0 when selected uses
  // selectedText.
  EXPECT_EQ(menu.TextColour(1, false), 0xFFBF44u);
  EXPECT_EQ(menu.TextColour(1, true), 0xFFBF44u);
  EXPECT_EQ(menu.TextColour(0, true), 0x00FF00u);
  EXPECT_EQ(menu.TextColour(2, false), 0xFFFFFFu);
  EXPECT_EQ(menu.Background(true), 0xDEA035u);
  EXPECT_EQ(menu.Background(false), 0x000000u);
}

TEST(SkinMenu, HelpBarLineAndStateImagePictures) {
  EXPECT_EQ(QuickHelpLine(""), "");
  EXPECT_EQ(QuickHelpLine("Adjust logo brightness"), "Quick Help : Adjust logo brightness");
  EXPECT_EQ(StateImagePicture(0), 0);
  // States 1 and 2 swap their picture numbers.
  EXPECT_EQ(StateImagePicture(1), 2);
  EXPECT_EQ(StateImagePicture(2), 1);
}

}  // namespace
}  // namespace zuno::skin
