/*
 * Checks the main window's control specs against one another by parsing each spec for its
 * rectangle. The page tabs must form one unbroken row that sits above the page area. Each profile
 * slot's layer buttons must lie in that slot's column, below the slot's name, and no two placed
 * controls may overlap.
 */
#include "option/settings/main_window_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/control_spec.h"

namespace zuno::option {
namespace {

skin::Rect RectOf(const std::string& spec) { return skin::ParseControlSpec(spec).rect; }

bool Overlap(const skin::Rect& a, const skin::Rect& b) {
  // The comparisons are strict, so two rectangles that only share an edge do not overlap: one
  // ending at right 100 and another starting at left 100 pass.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(MainWindowLayout, TabsAdjoinAboveThePageArea) {
  const skin::Rect area = RectOf(kPageArea);
  for (int page = 0; page < kMainPageCount; ++page) {
    SCOPED_TRACE(kTabSpecs[page]);
    const skin::Rect tab = RectOf(kTabSpecs[page]);
    EXPECT_LT(tab.left, tab.right);
    EXPECT_LE(tab.bottom, area.top);
    if (page > 0) {
      // Each tab starts exactly where the previous one ends.
      EXPECT_EQ(tab.left, RectOf(kTabSpecs[page - 1]).right);
    }
  }
}

TEST(MainWindowLayout, EachSlotsLayerButtonsSitInItsColumnUnderItsName) {
  std::vector<skin::Rect> placed;
  for (int slot = 0; slot < kProfileCount; ++slot) {
    SCOPED_TRACE(kSlotSpecs[slot]);
    const skin::Rect button = RectOf(kSlotSpecs[slot]);
    const skin::Rect name = RectOf(kProfileNameSpecs[slot]);
    // A slot's column runs from its button's left edge to the next slot's button's left edge; the
    // last slot's column ends at 800.
    const int columnEnd = slot + 1 < kProfileCount ? RectOf(kSlotSpecs[slot + 1]).left : 800;
    EXPECT_LE(button.bottom, name.top);
    placed.push_back(button);
    placed.push_back(name);
    const skin::Rect store = RectOf(kStoreTypeSpecs[slot]);
    // A rectangle with no width is left out of the overlap check.
    if (store.right > store.left) placed.push_back(store);  // only slot 5's is seen
    for (int layer = 0; layer < kLayerCount; ++layer) {
      const std::string spec = LayerButtonSpec(slot, layer);
      // Layer buttons are named from L1, one more than the zero-based layer.
      EXPECT_EQ(skin::ParseControlSpec(spec).name, "L" + std::to_string(layer + 1));
      const skin::Rect rect = RectOf(spec);
      EXPECT_GE(rect.left, button.left);
      EXPECT_LE(rect.right, columnEnd);
      EXPECT_GE(rect.top, name.bottom);
      placed.push_back(rect);
    }
  }
  // Every pair is compared once, so n placed rectangles make n(n-1)/2 checks.
  for (std::size_t a = 0; a < placed.size(); ++a)
    for (std::size_t b = a + 1; b < placed.size(); ++b)
      EXPECT_FALSE(Overlap(placed[a], placed[b])) << a << " and " << b;
  // A slot or layer one past the end yields an empty spec.
  EXPECT_EQ(LayerButtonSpec(kProfileCount, 0), "");
  EXPECT_EQ(LayerButtonSpec(0, kLayerCount), "");
}

}  // namespace
}  // namespace zuno::option
