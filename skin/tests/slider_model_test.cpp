/*
 * Checks SliderThumbModel's mapping between values and thumb positions, its press, drag and
 * release cycle with and without snapping, TrackClickValue, and the trace lines they post. The
 * fixture collects every trace line so tests can compare them.
 */
#include "skin/slider_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/trace.h"

namespace zuno::skin {
namespace {

class SliderTest : public ::testing::Test {
 protected:
  SliderTest() {
    SetTraceSink([this](std::string_view line) { traces.emplace_back(line); });
  }
  // The sink captures this, so it is removed before the traces member is destroyed.
  ~SliderTest() override { SetTraceSink({}); }
  std::vector<std::string> traces;
};

// Track 200 pixels from x 0, thumb 20 wide: the left edge travels 0..180.
SliderThumbModel Thumb(bool snap) {
  SliderThumbModel thumb(0, 200, 20);
  thumb.SetRange(0, 10);
  thumb.SetSnap(snap);
  thumb.SetDraggable(true);
  return thumb;
}

TEST_F(SliderTest, ValueToPosition) {
  SliderThumbModel thumb = Thumb(false);
  const struct {
    int value, stored, left;
  } cases[] = {{0, 0, 0}, {5, 5, 90}, {10, 10, 180}, {3, 3, 54}, {-4, 0, 0}, {12, 10, 180}};
  // The left edge is value × 180 / 10, so 3 gives 54; values outside 0..10 are clamped before they
  // are stored.
  for (const auto& c : cases) {
    thumb.SetValue(c.value);
    EXPECT_EQ(thumb.value(), c.stored) << c.value;
    EXPECT_EQ(thumb.left(), c.left) << c.value;
  }
  SliderThumbModel offsetTrack(30, 230, 20);
  offsetTrack.SetRange(5, 15);
  offsetTrack.SetValue(10);
  EXPECT_EQ(offsetTrack.left(), 120);  // 30 + 180 × 5 / 10
}

TEST_F(SliderTest, DragPostsTruncatedValuesAndSnapsOnRelease) {
  SliderThumbModel thumb = Thumb(true);
  thumb.SetValue(0);
  // Pressing 10 pixels into the thumb keeps that offset while dragging, so DragTo(100) puts the
  // left edge at 90.
  ASSERT_TRUE(thumb.Press(10));
  EXPECT_EQ(thumb.DragTo(100), 5);  // left 90: 90 × 10 / 180
  EXPECT_EQ(thumb.left(), 90);
  EXPECT_EQ(thumb.Release(), 5);
  EXPECT_EQ(thumb.left(), 90);
  // The whole press, drag and release cycle leaves one trace line.
  EXPECT_EQ(traces, (std::vector<std::string>{"CPHSlider=5.000000\n"}));

  // Pressing at 0 with the left edge at 90 gives a grab offset of -90, so DragTo(40) lands on 130.
  ASSERT_TRUE(thumb.Press(0));
  EXPECT_EQ(thumb.DragTo(40), 7);  // left 130: 1300 / 180 = 7.2
  EXPECT_EQ(thumb.Release(), 7);
  // Snapping moves the thumb to the released value's own place: 7 × 180 / 10 = 126.
  EXPECT_EQ(thumb.left(), 126);  // snapped to 7's place
  ASSERT_TRUE(thumb.Press(0));
  EXPECT_EQ(thumb.DragTo(500), 10);  // past the end: clamped to the track
  EXPECT_EQ(thumb.left(), 180);
  EXPECT_EQ(thumb.DragTo(-1000), 0);
  EXPECT_EQ(thumb.left(), 0);
  EXPECT_EQ(thumb.Release(), 0);
  EXPECT_EQ(thumb.Release(), std::nullopt);  // no drag running
}

TEST_F(SliderTest, ReleaseWithoutSnapTruncatesAndStays) {
  SliderThumbModel thumb = Thumb(false);
  ASSERT_TRUE(thumb.Press(0));
  thumb.DragTo(140);  // left 140: 7.78
  // Without snap the value is truncated, 7.78 to 7, and the thumb keeps its dragged place.
  EXPECT_EQ(thumb.Release(), 7);
  EXPECT_EQ(thumb.left(), 140);

  SliderThumbModel fixed = Thumb(false);
  fixed.SetDraggable(false);
  EXPECT_FALSE(fixed.Press(0));
  EXPECT_EQ(fixed.DragTo(50), std::nullopt);
}

TEST_F(SliderTest, TrackClicks) {
  const struct {
    int x;
    bool snap;
    int value;
  } cases[] = {{150, true, 8},  {150, false, 7}, {0, true, 0},  {200, false, 10},
               {-20, false, 0}, {260, true, 10}, {10, true, 1}, {9, true, 0}};
  // The click x is measured over the whole 200-pixel track: 150 gives 7.5, rounded to 8 with snap
  // and truncated to 7 without; with snap 10 and 9 give 0.5 and 0.45, rounding to 1 and 0.
  for (const auto& c : cases)
    EXPECT_EQ(TrackClickValue(c.x, 0, 200, 0, 10, c.snap), c.value) << c.x << c.snap;
  // Only the first case's line is checked; it carries the unrounded 7.5.
  EXPECT_EQ(traces.front(), "CclickHSlider=7.500000\n");
  EXPECT_EQ(TrackClickValue(120, 20, 220, 2, 4, false), 3);  // 100 × 2 / 200 + 2
}

TEST_F(SliderTest, ARangeOfOneValueDividesByNothing) {
  SliderThumbModel thumb = Thumb(true);
  thumb.SetRange(4, 4);
  thumb.SetValue(9);
  // Equal range ends pin the value to that end and the thumb to the track's left.
  EXPECT_EQ(thumb.value(), 4);
  EXPECT_EQ(thumb.left(), 0);
  ASSERT_TRUE(thumb.Press(0));
  EXPECT_EQ(thumb.DragTo(90), 4);
  EXPECT_EQ(thumb.Release(), 4);
  EXPECT_EQ(TrackClickValue(50, 0, 200, 4, 4, true), 4);

  // A track no wider than the thumb has nowhere to travel.
  SliderThumbModel narrow(0, 20, 20);
  narrow.SetDraggable(true);
  narrow.SetValue(5);
  EXPECT_EQ(narrow.left(), 0);
  ASSERT_TRUE(narrow.Press(0));
  EXPECT_EQ(narrow.DragTo(10), 0);
  EXPECT_EQ(narrow.Release(), 0);
  // A track whose ends coincide also gives the minimum.
  EXPECT_EQ(TrackClickValue(5, 7, 7, 0, 10, false), 0);
}

}  // namespace
}  // namespace zuno::skin
