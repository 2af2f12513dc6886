/*
 * Checks ScrollBarModel: part geometry, hit-testing, the delay and repeat timers for held arrows
 * and page areas, thumb dragging and the tracking of the hot part. It also checks the mapping of
 * parts to skin images. Most tests start from Bar(), a vertical bar 280 long and 20 thick whose
 * position is set after its range and page.
 */
#include "skin/scroll_bar_model.h"

#include <gtest/gtest.h>

namespace zuno::skin {
namespace {

// Length 280, thickness 20, range 0..99, page 19: track 240, thumb 240 × 19 / 100 = 45.
ScrollBarModel Bar(int position = 0) {
  // The arguments are orientation (true for vertical), thickness and length, going by the
  // horizontal and stub bars below.
  ScrollBarModel bar(true, 20, 280);
  bar.SetRange(0, 99);
  bar.SetPage(19);
  // Positions above the last full page are cut back: Bar(95) gives 81 = 99 − 19 + 1.
  bar.SetPosition(position);
  return bar;
}

TEST(SkinScrollBar, Geometry) {
  const ScrollBarModel bar = Bar();
  // The track is the length minus both arrows: 280 − 2 × 20 = 240.
  EXPECT_EQ(bar.Track(), 240);
  EXPECT_EQ(bar.ThumbLength(), 45);
  using Span = ScrollBarModel::Span;
  EXPECT_EQ(bar.PartSpan(kScrollArrowBack), (Span{0, 20}));
  // At position 0 the page-back area is empty, starting and ending at the thumb's start.
  EXPECT_EQ(bar.PartSpan(kScrollPageBack), (Span{20, 20}));
  EXPECT_EQ(bar.PartSpan(kScrollThumb), (Span{20, 65}));
  EXPECT_EQ(bar.PartSpan(kScrollPageForward), (Span{65, 260}));
  EXPECT_EQ(bar.PartSpan(kScrollArrowForward), (Span{260, 280}));
  // A vertical PartRect spans the thickness across and the part's span along the bar.
  EXPECT_EQ(bar.PartRect(kScrollThumb), (Rect{0, 20, 20, 65}));

  // The thumb has 240 − 45 = 195 pixels of room over positions 0..81, and the offset is measured
  // after the 20-pixel arrow: 20 + 96 = 116.
  EXPECT_EQ(Bar(40).PartSpan(kScrollThumb), (Span{116, 161}));  // 195 × 40 / 81 = 96
  EXPECT_EQ(Bar(81).PartSpan(kScrollThumb), (Span{215, 260}));
  EXPECT_EQ(Bar(95).position(), 81);  // the highest position a page of 19 allows

  ScrollBarModel horizontal(false, 20, 280);
  horizontal.SetRange(0, 99);
  horizontal.SetPage(19);
  EXPECT_EQ(horizontal.PartRect(kScrollArrowForward), (Rect{260, 0, 280, 20}));

  ScrollBarModel shifted = Bar();
  shifted.SetRange(10, 109);
  shifted.SetPosition(10);
  EXPECT_EQ(shifted.ThumbOffset(), 0);  // positions count from the minimum

  ScrollBarModel stub(true, 20, 30);  // no room for two arrows: each takes half
  EXPECT_EQ(stub.PartSpan(kScrollArrowBack), (Span{0, 15}));
  EXPECT_EQ(stub.PartSpan(kScrollArrowForward), (Span{15, 30}));
}

TEST(SkinScrollBar, HitTest) {
  const struct {
    int position, along, part;
  } cases[] = {
      {0, -1, kScrollNoPart},       {0, 0, kScrollArrowBack},      {0, 19, kScrollArrowBack},
      {0, 20, kScrollThumb},        {0, 64, kScrollThumb},         {0, 65, kScrollPageForward},
      {0, 259, kScrollPageForward}, {0, 260, kScrollArrowForward}, {0, 400, kScrollArrowForward},
      {40, 100, kScrollPageBack},   {40, 116, kScrollThumb},       {40, 161, kScrollPageForward}};
  // Spans are half-open. Anything before 0 hits no part, while anything past the end still hits
  // the forward arrow.
  for (const auto& c : cases) EXPECT_EQ(Bar(c.position).HitTest(c.along), c.part) << c.along;
}

TEST(SkinScrollBar, NoThumbInAShortTrackOrWhenEverythingShows) {
  ScrollBarModel shortBar(true, 20, 45);  // track 5
  shortBar.SetRange(0, 99);
  shortBar.SetPage(19);
  EXPECT_EQ(shortBar.ThumbLength(), 0);
  // With no thumb drawn, the space after the arrow belongs to page forward.
  EXPECT_EQ(shortBar.HitTest(22), kScrollPageForward);
  EXPECT_EQ(shortBar.Press(22).notify, (ScrollNotify{kScrollPageForward, 0}));

  ScrollBarModel six(true, 20, 46);  // track 6: the thumb is at least 6
  six.SetRange(0, 99);
  six.SetPage(19);
  EXPECT_EQ(six.ThumbLength(), 6);

  ScrollBarModel all = Bar();
  all.SetRange(0, 18);  // page 19 shows everything
  EXPECT_EQ(all.ThumbLength(), 0);
  // When the page shows the whole range, the undrawn thumb sits in the middle of the track, yet
  // its hit length is the whole track.
  EXPECT_EQ(all.ThumbOffset(), 120);  // (240 − 0) / 2
  EXPECT_EQ(all.HitThumbLength(), 240);
  EXPECT_EQ(all.HitTest(30), kScrollThumb);  // undrawn, yet it answers to the mouse
  all.Press(30);
  EXPECT_EQ(all.DragTo(200), ScrollAction{});  // nowhere to go
}

TEST(SkinScrollBar, HoldingAnArrowRepeatsUntilTheEnd) {
  ScrollBarModel bar = Bar();
  ScrollAction press = bar.Press(270);
  // A press on an arrow notifies at once and starts the delay timer. The delay then swaps to the
  // repeat timer.
  EXPECT_EQ(press.notify, (ScrollNotify{kScrollArrowForward, 0}));
  EXPECT_TRUE(press.startDelayTimer);
  EXPECT_EQ(bar.pressedPart(), kScrollArrowForward);

  ScrollAction delay = bar.OnDelayTimer();
  EXPECT_TRUE(delay.stopTimers);
  EXPECT_TRUE(delay.startRepeatTimer);
  EXPECT_EQ(bar.OnRepeatTimer(270).notify, (ScrollNotify{kScrollArrowForward, 0}));
  bar.SetPosition(81);  // the parent scrolled to the end
  ScrollAction end = bar.OnRepeatTimer(270);
  // At the end of the range a repeat sends nothing and stops the timers.
  EXPECT_EQ(end.notify, std::nullopt);
  EXPECT_TRUE(end.stopTimers);

  ScrollAction release = bar.Release();
  EXPECT_TRUE(release.stopTimers);
  EXPECT_EQ(bar.pressedPart(), kScrollNoPart);

  ScrollBarModel up = Bar(3);
  up.Press(5);
  EXPECT_EQ(up.OnRepeatTimer(5).notify, (ScrollNotify{kScrollArrowBack, 0}));
  up.SetPosition(0);
  EXPECT_TRUE(up.OnRepeatTimer(5).stopTimers);
}

TEST(SkinScrollBar, PagingStopsUnderThePointer) {
  ScrollBarModel bar = Bar();
  EXPECT_EQ(bar.Press(200).notify, (ScrollNotify{kScrollPageForward, 0}));
  bar.SetPosition(40);  // thumb 116..161
  EXPECT_EQ(bar.OnRepeatTimer(200).notify, (ScrollNotify{kScrollPageForward, 0}));
  // At 60 the thumb starts at 20 + 195 × 60 / 81 = 164, so it now covers the pointer at 200 and
  // paging stops.
  bar.SetPosition(60);  // thumb 164..209 covers the pointer
  EXPECT_TRUE(bar.OnRepeatTimer(200).stopTimers);
}

TEST(SkinScrollBar, DraggingTheThumb) {
  ScrollBarModel bar = Bar();
  // A press on the thumb sends nothing yet. It starts the drag with the tracked position at the
  // current one.
  EXPECT_EQ(bar.Press(40), ScrollAction{});
  ASSERT_TRUE(bar.dragging());
  EXPECT_EQ(bar.trackPosition(), 0);

  // The grab point stays 20 pixels into the thumb: 105 − 20 = 85 is the thumb start, 85 − 20 = 65
  // pixels into the track.
  ScrollAction moved = bar.DragTo(105);  // 81 × 65 / 195 = 27
  EXPECT_EQ(moved.notify, (ScrollNotify{kScrollThumb, 27}));
  EXPECT_TRUE(moved.redrawThumb);
  EXPECT_EQ(bar.PartSpan(kScrollThumb), (ScrollBarModel::Span{85, 130}));
  EXPECT_EQ(bar.DragTo(105), ScrollAction{});  // no change, no notification
  EXPECT_EQ(bar.DragTo(1000).notify, (ScrollNotify{kScrollThumb, 81}));
  EXPECT_EQ(bar.DragTo(-1000).notify, (ScrollNotify{kScrollThumb, 0}));
  bar.DragTo(80);  // 81 × 40 / 195 = 16

  ScrollAction release = bar.Release();
  // The release sends the last tracked position as a final ThumbPosition notification and resets
  // the tracked position to -1.
  EXPECT_EQ(release.notify, (ScrollNotify{kScrollThumbPosition, 16}));
  EXPECT_FALSE(bar.dragging());
  EXPECT_EQ(bar.trackPosition(), -1);
}

TEST(SkinScrollBar, HotPartFollowsThePointerWhileNothingIsPressed) {
  using Change = ScrollBarModel::HotChange;
  ScrollBarModel bar = Bar();
  EXPECT_EQ(bar.Hover(10), (Change{kScrollNoPart, kScrollArrowBack}));
  EXPECT_EQ(bar.Hover(12), std::nullopt);
  EXPECT_EQ(bar.Hover(30), (Change{kScrollArrowBack, kScrollThumb}));
  bar.Press(270);
  // While a part is pressed, Hover reports no change, and the hot part stays the thumb from the
  // earlier Hover(30).
  EXPECT_EQ(bar.Hover(270), std::nullopt);
  bar.Release();
  EXPECT_EQ(bar.Leave(), (Change{kScrollThumb, kScrollNoPart}));
  EXPECT_EQ(bar.Leave(), std::nullopt);
}

TEST(SkinScrollBar, SkinImages) {
  const struct {
    int part;
    bool vertical, hot;
    int image;
  } cases[] = {{kScrollArrowBack, true, false, kSkinUpNormal},
               {kScrollArrowBack, true, true, kSkinUpHover},
               {kScrollArrowForward, true, true, kSkinDownHover},
               {kScrollArrowBack, false, false, kSkinLeftNormal},
               {kScrollArrowForward, false, true, kSkinRightHover},
               {kScrollThumb, false, false, kSkinThumbNormal},
               {kScrollThumb, true, true, kSkinThumbHover},
               {kScrollPageBack, true, true, kSkinTrack}};
  for (const auto& c : cases)
    EXPECT_EQ(ScrollSkinImage(c.part, c.vertical, c.hot), c.image) << c.part << c.hot;
}

}  // namespace
}  // namespace zuno::skin
