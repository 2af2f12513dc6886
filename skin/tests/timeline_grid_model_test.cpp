/*
 * Checks TimelineGridModel and TimelineRowBarModel: child placement, adding, deleting and keying
 * bars, choosing bars by header clicks and by a rubber band, drag previews, row layout at each
 * zoom and scroll position, and the handles, drags and messages of one row bar. Unless a test
 * zooms, the view is 3000 ms wide over the 380-pixel bar area, and header rows are 1-based from
 * the first row shown.
 */
#include "skin/timeline_grid_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "skin/scroll_bar_model.h"

namespace zuno::skin {
namespace {

// Bar i has key 4 + i and runs from 100 × i to 100 × i + 50 ms.
std::vector<TimelineBar> Bars(int n) {
  std::vector<TimelineBar> bars;
  for (int i = 0; i < n; ++i) bars.push_back({4 + i, 100 * i, 100 * i + 50});
  return bars;
}

TEST(TimelineGrid, ChildWindowPlaces) {
  // Rows lie 14 pixels apart from top 32 and are 13 tall, so row 19 starts at 32 + 14 × 18 = 284;
  // the bar area spans x 72..452.
  EXPECT_EQ(TimelineRowBarRect(1), (Rect{72, 32, 452, 45}));
  EXPECT_EQ(TimelineRowBarRect(19), (Rect{72, 284, 452, 297}));
  EXPECT_EQ(TimelineRowHeaderRect(2), (Rect{2, 46, 61, 59}));
  // Labels stand 64 pixels apart from x 65: label 5 is at 65 + 320 = 385.
  EXPECT_EQ(TimelineLabelOrigin(5), (LabelOrigin{385, 6}));
}

TEST(TimelineGrid, AddingBars) {
  TimelineGridModel grid;
  EXPECT_EQ(grid.AddBar(), 0);
  // A new bar has key -1 and, with no bar to copy, zero times.
  EXPECT_EQ(grid.bars()[0], (TimelineBar{-1, 0, 0}));

  grid.SetBars(std::vector<TimelineBar>{{4, 10, 20}, {5, 30, 40}});
  EXPECT_EQ(grid.AddBar(), 2);  // nothing selected: appended, copying the last bar's times
  EXPECT_EQ(grid.bars()[2], (TimelineBar{-1, 30, 40}));
  // Header row 1 at first row 0 selects index 0; AddBar then inserts a copy of that bar's times
  // before it and returns the selected index.
  grid.OnHeaderClicked(1);
  EXPECT_EQ(grid.AddBar(), 0);  // inserted at the selection with its times
  const std::vector<TimelineBar> expected = {{-1, 10, 20}, {4, 10, 20}, {5, 30, 40}, {-1, 30, 40}};
  EXPECT_EQ(std::vector<TimelineBar>(grid.bars().begin(), grid.bars().end()), expected);

  grid.SetBars(Bars(kTimelineMaxBars));
  // A full grid refuses another bar with -1 and keeps its count.
  EXPECT_EQ(grid.AddBar(), -1);
  EXPECT_EQ(grid.count(), kTimelineMaxBars);
  grid.SetBars(Bars(kTimelineMaxBars + 10));  // more than the grid holds is cut
  EXPECT_EQ(grid.count(), kTimelineMaxBars);
}

TEST(TimelineGrid, DeletingKeysAndCopyingOut) {
  TimelineGridModel grid;
  EXPECT_EQ(grid.DeleteSelectedBar(), 0);
  grid.SetBars(Bars(3));
  grid.OnHeaderClicked(2);
  // Deleting index 1 of three leaves keys 4 and 6 and the selection at index 1; a second delete
  // leaves no bar at that index.
  EXPECT_EQ(grid.DeleteSelectedBar(), 1);
  EXPECT_EQ(grid.selected(), 1);  // now the bar that followed
  EXPECT_EQ(grid.bars()[1].key, 6);
  EXPECT_EQ(grid.DeleteSelectedBar(), 1);
  EXPECT_EQ(grid.selected(), -1);  // past the last bar
  EXPECT_EQ(grid.count(), 1);

  // SetBarKey returns 1 only for an index inside the bars.
  EXPECT_EQ(grid.SetBarKey(0, 0x2C), 1);
  EXPECT_EQ(grid.SetBarKey(1, 0x2C), 0);
  EXPECT_EQ(grid.SetBarKey(-1, 0x2C), 0);
  TimelineBar out[kTimelineMaxBars];
  EXPECT_EQ(grid.GetBars(out), 1);
  EXPECT_EQ(out[0], (TimelineBar{0x2C, 0, 50}));
}

// Ctrl adds a bar to the chosen or takes it away, Shift chooses a run from the selected one.
TEST(TimelineGrid, HeaderClicksChooseSeveralBars) {
  TimelineGridModel grid;
  grid.SetBars(Bars(8));
  // A plain click makes index 1 the only chosen bar; the Ctrl clicks on rows 5 and 4 add indices 4
  // and 3 and move the selection to each.
  grid.OnHeaderClicked(2);
  EXPECT_EQ(grid.chosen(), (std::vector<int>{1}));
  grid.OnHeaderClicked(5, true);
  grid.OnHeaderClicked(4, true);
  EXPECT_EQ(grid.chosen(), (std::vector<int>{1, 3, 4}));
  grid.OnHeaderClicked(5, true);  // again: taken away, and the run's anchor
  EXPECT_EQ(grid.chosen(), (std::vector<int>{1, 3}));
  grid.OnHeaderClicked(7, false, true);  // from the anchor (row 5) to row 7
  EXPECT_EQ(grid.chosen(), (std::vector<int>{4, 5, 6}));
  // Rows()[5] is index 5, inside the Shift run 4..6, and the run replaced index 1.
  EXPECT_TRUE(grid.Rows()[5].chosen);
  EXPECT_FALSE(grid.Rows()[1].chosen);
  grid.SetBars(Bars(5));  // bars that went leave the chosen
  EXPECT_EQ(grid.chosen(), (std::vector<int>{4}));
  // Adding a bar empties the chosen set.
  grid.AddBar();
  EXPECT_TRUE(grid.chosen().empty());
}

// A rubber band chooses the bars it touches, in the rows it spans, at the grid's zoom.
TEST(TimelineGrid, ARubberBandChoosesTheBarsItTouches) {
  TimelineGridModel grid;  // 3,000 ms over 380 pixels
  grid.SetBars(std::vector<TimelineBar>{{4, 0, 100}, {5, 500, 600}, {6, 1000, 1100}, {7, 0, 50}});
  grid.BeginBand(4, 38);  // row 4 at 300 ms
  grid.DragBand(1, 140);  // row 1 at 1,105 ms
  EXPECT_TRUE(grid.banding());
  // While banding, each row between rows 1 and 4 reports the band's left and right pixels, ordered
  // whichever way it was dragged.
  EXPECT_EQ(grid.Rows()[1].bandLeftX, 38);
  EXPECT_EQ(grid.Rows()[1].bandRightX, 140);
  // The band covers 300..1105 ms in indices 0..3; a bar is touched when it starts by the band's
  // end and ends at or after its start.
  grid.EndBand(false);
  EXPECT_FALSE(grid.banding());
  EXPECT_EQ(grid.chosen(), (std::vector<int>{1, 2}));  // 0..100 and 0..50 lie before 300 ms
  EXPECT_EQ(grid.Rows()[1].bandLeftX, -1);
  // Row 4 from x 0 to 5 covers 0..39 ms and touches the 0..50 bar at index 3.
  grid.BeginBand(4, 0);
  grid.DragBand(4, 5);
  grid.EndBand(true);  // Ctrl: added to the chosen
  EXPECT_EQ(grid.chosen(), (std::vector<int>{1, 2, 3}));
}

// While chosen bars are dragged they show where they would land, the others and the bars
// themselves stay; ending the preview shows them where they are.
TEST(TimelineGrid, ChosenBarsBeingDraggedShowWhereTheyWouldLand) {
  TimelineGridModel grid;  // 3,000 ms over 380 pixels
  grid.SetBars(std::vector<TimelineBar>{{4, 0, 100}, {5, 500, 600}, {6, 2900, 2950}});
  grid.Choose({1, 2});
  grid.PreviewMove(38);  // 300 ms later
  EXPECT_EQ(grid.previewMs(), 300);
  const auto rows = grid.Rows();
  // The unchosen bar keeps its place: 0..100 ms maps to pixels 0 and 12 (12.67 truncated).
  EXPECT_EQ(rows[0].startX, 0);
  EXPECT_EQ(rows[0].endX, 12);
  EXPECT_EQ(rows[1].startX, 101);  // 800 ms
  EXPECT_EQ(rows[1].endX, 114);    // 900 ms
  EXPECT_FALSE(rows[2].startShown) << "3,200 ms lies past the view";
  // A shifted bar wholly outside the view leaves its pixel fields at -1.
  EXPECT_EQ(rows[2].startX, -1);
  // The preview moves only what is drawn; stored times stay.
  EXPECT_EQ(grid.bars()[1], (TimelineBar{5, 500, 600}));
  grid.PreviewMove(-76);  // 600 ms earlier: the first chosen would start before 0
  // Shifted by -600 ms the bar runs -100..0, still ending in the view, so it is drawn from pixel 0
  // with its start hidden.
  EXPECT_EQ(grid.Rows()[1].startX, 0);
  EXPECT_FALSE(grid.Rows()[1].startShown);
  grid.PreviewMove(0);
  // A zero preview shows the stored times again: 500 and 2900 ms give 63 and 367.
  EXPECT_EQ(grid.Rows()[1].startX, 63);  // 500 ms
  EXPECT_EQ(grid.Rows()[2].startX, 367);
}

TEST(TimelineGrid, HeaderClicksSelect) {
  TimelineGridModel grid;
  grid.SetBars(Bars(30));
  // The thumb position becomes the first row; 10 is within 30 bars minus a 19-row page.
  grid.OnVerticalScroll(kScrollThumb, 10);
  ASSERT_EQ(grid.firstRow(), 10);
  grid.OnHeaderClicked(5);
  // Header row 5 below first row 10 is index 10 + 5 - 1 = 14.
  EXPECT_EQ(grid.selected(), 14);
  grid.OnHeaderClicked(0);  // not a row: ignored
  // Row 20 is past the 19 header rows and is ignored as well.
  grid.OnHeaderClicked(20);
  EXPECT_EQ(grid.selected(), 14);

  grid.SetBars(Bars(12));  // row 5 from row 10 is index 14, not below 12
  grid.OnHeaderClicked(5);
  EXPECT_EQ(grid.selected(), -1);
}

TEST(TimelineGrid, RowLayout) {
  const struct {
    TimelineBar bar;
    int offset;
    TimelineRowView view;
  } cases[] = {
      {{4, 1500, 3000}, 0, {true, 190, 380, true, true, 4}},
      {{4, 4000, 5000}, 0, {true, -1, -1, false, false, 4}},  // after the view
      {{4, 0, 99}, 200, {true, -1, -1, false, false, 4}},     // before it
      {{4, 100, 4000}, 0, {true, 12, 380, true, false, 4}},   // runs out on the right
      {{4, 100, 400}, 300, {true, 0, 12, false, true, 4}},    // starts before the view
      {{-1, 3000, 3000}, 0, {true, 380, 380, true, true, -1, false, true}},
  };
  // Each case lays out one bar at one offset: an end outside the view is clamped to the area's
  // edge and marked not shown, a bar wholly outside keeps pixels -1, and key -1 marks a
  // placeholder.
  for (const auto& c : cases) {
    TimelineGridModel grid;
    // The second bar, running to 48000 ms, lets the horizontal scroll reach each case's offset.
    grid.SetBars(std::vector<TimelineBar>{c.bar, {4, 0, 48000}});
    grid.OnHorizontalScroll(kScrollThumb, c.offset);
    ASSERT_EQ(grid.offset(), c.offset);
    const auto rows = grid.Rows();
    EXPECT_EQ(rows[0], c.view) << c.bar.start << "-" << c.bar.end << "@" << c.offset;
    // Only two bars exist, so the third row is unused.
    EXPECT_FALSE(rows[2].used);
  }
}

TEST(TimelineGrid, RowsFollowTheFirstRowAndSelection) {
  TimelineGridModel grid;
  grid.SetBars(Bars(25));
  // A page forward moves 0 + 19, which is clamped to maximum minus page.
  grid.OnVerticalScroll(kScrollPageForward, 0);
  EXPECT_EQ(grid.firstRow(), 6);  // clamped to 25 − 19
  grid.OnHeaderClicked(3);
  const auto rows = grid.Rows();
  // Header row 3 at first row 6 selects index 8, highlighted in the third row.
  EXPECT_EQ(rows[0].key, 4 + 6);
  EXPECT_TRUE(rows[2].highlighted);
  EXPECT_FALSE(rows[1].highlighted);
  EXPECT_TRUE(rows[18].used);
  // The settings read minimum, maximum, page and first row; with 25 bars the maximum is the bar
  // count.
  EXPECT_EQ(grid.VerticalScroll(), (ScrollSettings{0, 25, 19, 6}));

  grid.OnVerticalScroll(kScrollArrowBack, 0);
  EXPECT_EQ(grid.firstRow(), 5);
  // Paging back from 5 would give -14, clamped to 0.
  grid.OnVerticalScroll(kScrollPageBack, 0);
  EXPECT_EQ(grid.firstRow(), 0);

  grid.SetBars(Bars(18));
  // With fewer than 19 bars the maximum stays 19, equal to the page, so only position 0 remains.
  EXPECT_EQ(grid.VerticalScroll(), (ScrollSettings{0, 19, 19, 0}));
  grid.OnVerticalScroll(kScrollArrowForward, 0);
  EXPECT_EQ(grid.firstRow(), 0);
}

TEST(TimelineGrid, ZoomSteps) {
  TimelineGridModel grid;
  std::vector<int> in;
  // From 3000 ms each zoom in halves the span and snaps it to a fixed ladder: 93 becomes 90, 22
  // becomes 25, and below 10 nothing is reached.
  for (int i = 0; i < 13; ++i) {
    grid.ZoomIn();
    in.push_back(grid.span());
  }
  EXPECT_EQ(in, (std::vector<int>{1500, 750, 375, 187, 90, 45, 25, 10, 10, 10, 10, 10, 10}));
  std::vector<int> out;
  for (int i = 0; i < 12; ++i) {
    // Zooming out doubles and snaps the same way, 20 to 25 and 50 to 90, up to the 48000 ms cap.
    grid.ZoomOut();
    out.push_back(grid.span());
  }
  EXPECT_EQ(
      out, (std::vector<int>{25, 90, 187, 375, 750, 1500, 3000, 6000, 12000, 24000, 48000, 48000}));
}

TEST(TimelineGrid, ZoomOutKeepsTheViewWithin48Seconds) {
  TimelineGridModel grid;
  grid.SetBars(std::vector<TimelineBar>{{4, 0, 48000}});
  grid.OnHorizontalScroll(kScrollThumb, 44000);
  ASSERT_EQ(grid.offset(), 44000);
  // Doubling to 6000 would end the view at 50000 ms, so the offset is pulled back to 48000 - 6000.
  grid.ZoomOut();
  EXPECT_EQ(grid.offset(), 42000);
  grid.ZoomIn();  // zooming in leaves the offset
  EXPECT_EQ(grid.offset(), 42000);
}

TEST(TimelineGrid, HorizontalScrolling) {
  TimelineGridModel grid;
  grid.SetBars(std::vector<TimelineBar>{{4, 0, 10000}});
  // The maximum is the latest bar time, 10000, and the page is the 3000 ms span.
  EXPECT_EQ(grid.HorizontalScroll(), (ScrollSettings{0, 10000, 3000, 0}));
  grid.OnHorizontalScroll(kScrollArrowForward, 0);
  // An arrow moves by the span's line step, 100 ms at 3000.
  EXPECT_EQ(grid.offset(), 100);
  grid.OnHorizontalScroll(kScrollPageForward, 0);
  EXPECT_EQ(grid.offset(), 3100);
  grid.OnHorizontalScroll(kScrollThumb, 9000);
  EXPECT_EQ(grid.offset(), 7000);  // at most maximum − page
  // Three page backs give 4000, 1000 and -2000, which is clamped to 0.
  grid.OnHorizontalScroll(kScrollPageBack, 0);
  grid.OnHorizontalScroll(kScrollPageBack, 0);
  grid.OnHorizontalScroll(kScrollPageBack, 0);
  EXPECT_EQ(grid.offset(), 0);

  const struct {
    int span, step;
  } steps[] = {{10, 1},      {25, 2},      {45, 2},      {90, 3},     {187, 5},
               {375, 10},    {750, 20},    {1500, 40},   {3000, 100}, {6000, 200},
               {12000, 400}, {24000, 800}, {48000, 1600}};
  for (const auto& s : steps) EXPECT_EQ(TimelineLineStep(s.span), s.step) << s.span;
}

TEST(TimelineGrid, TimeLabels) {
  const struct {
    int span, step;
  } cases[] = {{10, 1},       {25, 4},       {45, 7},      {90, 15},    {187, 31},
               {375, 62},     {750, 125},    {1500, 250},  {3000, 500}, {6000, 1000},
               {12000, 2000}, {24000, 4000}, {48000, 8000}};
  // A sixth of the span under 100 is used as is; from 100 it is rounded down to a multiple of 5,
  // from 200 to a multiple of 10.
  for (const auto& c : cases) EXPECT_EQ(TimelineLabelStep(c.span), c.step) << c.span;

  TimelineGridModel grid;
  grid.SetBars(std::vector<TimelineBar>{{4, 0, 10000}});
  grid.OnHorizontalScroll(kScrollThumb, 1234);
  // Labels start at the offset and rise by the 500 ms step of a 3000 ms span.
  EXPECT_EQ(grid.TimeLabels(), (std::array<int, 6>{1234, 1734, 2234, 2734, 3234, 3734}));
}

TEST(TimelineGrid, DraggedEdgesBecomeTimes) {
  TimelineGridModel grid;
  grid.SetBars(Bars(3));
  grid.OnEdgeDragged(kTimelineEdgeStart, 100, 1);
  EXPECT_EQ(grid.bars()[0].start, 789);  // 100 × 3000 / 380
  grid.ZoomIn();
  // After zooming in to 1500 ms, the area's right edge, pixel 380, means 1500 ms.
  grid.OnEdgeDragged(kTimelineEdgeEnd, 380, 2);
  EXPECT_EQ(grid.bars()[1].end, 1500);
  grid.OnEdgeDragged(kTimelineEdgeEnd, 10, 4);  // no bar in that row
  grid.OnEdgeDragged(3, 10, 3);                 // no such edge
  EXPECT_EQ(grid.bars()[2], (TimelineBar{6, 200, 250}));
}

// Builds a row bar from a view holding only its pixel edges and whether each end is shown.
TimelineRowBarModel RowBar(int startX, int endX, bool startShown = true, bool endShown = true) {
  TimelineRowBarModel bar;
  TimelineRowView view;
  view.startX = startX;
  view.endX = endX;
  view.startShown = startShown;
  view.endShown = endShown;
  bar.Show(view);
  return bar;
}

TEST(TimelineRowBar, HandlesAndFill) {
  using Handle = TimelineRowBarModel::Handle;
  using Fill = TimelineRowBarModel::Fill;
  const TimelineRowBarModel bar = RowBar(190, 380);
  // A handle reaches 2 pixels either side of its edge, covering its left pixel but not its right,
  // so 188 hits and 192 misses.
  EXPECT_EQ(bar.StartHandle(), (Handle{188, 192}));
  EXPECT_EQ(bar.EndHandle(), (Handle{378, 382}));
  EXPECT_TRUE(bar.OverHandle(188));
  EXPECT_FALSE(bar.OverHandle(192));
  EXPECT_FALSE(bar.OverHandle(250));
  EXPECT_EQ(bar.BarFill(), (Fill{190, 380}));

  // An edge at 0 gets a handle 0..4 that stays inside the row.
  EXPECT_EQ(RowBar(0, 50).StartHandle(), (Handle{0, 4}));
  EXPECT_EQ(RowBar(0, 50, false, true).StartHandle(), std::nullopt);
  EXPECT_EQ(RowBar(100, 380, true, false).EndHandle(), std::nullopt);
  EXPECT_EQ(RowBar(100, 101).BarFill(), (Fill{100, 102}));  // never thinner than 2
  EXPECT_EQ(RowBar(100, 100).BarFill(), (Fill{100, 102}));
  // The two-pixel minimum applies only when both ends are shown.
  EXPECT_EQ(RowBar(0, 1, false, true).BarFill(), (Fill{0, 1}));
  EXPECT_EQ(RowBar(-1, -1, false, false).BarFill(), std::nullopt);
}

TEST(TimelineRowBar, DraggingEdges) {
  TimelineRowBarModel bar = RowBar(190, 300);
  // A press off both handles starts no drag, and a move without a drag returns false.
  EXPECT_FALSE(bar.Press(250));
  EXPECT_FALSE(bar.MoveTo(100));
  ASSERT_TRUE(bar.Press(189));
  // The start stays at least at pixel 2 and one pixel before the end: 1 and -50 give 2, and 350
  // gives 300 - 1.
  const struct { int x, startX; } startMoves[] = {{100, 100}, {1, 2}, {-50, 2}, {350, 299}};
  for (const auto& m : startMoves) {
    EXPECT_TRUE(bar.MoveTo(m.x));
    EXPECT_EQ(bar.startX(), m.startX) << m.x;
  }
  bar.MoveTo(100);
  EXPECT_EQ(bar.Release(), 100u * 65536u + kTimelineEdgeStart);
  EXPECT_FALSE(bar.dragging());

  // The end stops at 378, 2 pixels inside the 380-pixel row, and at least one pixel after the
  // start: 50 gives 101.
  TimelineRowBarModel end = RowBar(100, 300);
  ASSERT_TRUE(end.Press(301));
  const struct { int x, endX; } endMoves[] = {{379, 378}, {500, 378}, {50, 101}, {250, 250}};
  for (const auto& m : endMoves) {
    end.MoveTo(m.x);
    EXPECT_EQ(end.endX(), m.endX) << m.x;
  }
  EXPECT_EQ(end.Release(), 250u * 65536u + kTimelineEdgeEnd);
  // A second release finds no drag and posts nothing.
  EXPECT_EQ(end.Release(), std::nullopt);
}

TEST(TimelineRowBar, OverlappingHandlesFollowTheFirstMove) {
  TimelineRowBarModel left = RowBar(100, 102);
  // Edges 100 and 102 give handles 98..102 and 100..104, so 101 grabs both; a move left of the end
  // keeps only the start.
  ASSERT_TRUE(left.Press(101));
  left.MoveTo(90);
  EXPECT_EQ(left.startX(), 90);
  EXPECT_EQ(left.Release(), 90u * 65536u + kTimelineEdgeStart);

  TimelineRowBarModel right = RowBar(100, 102);
  ASSERT_TRUE(right.Press(101));
  // A move at or right of the end keeps only the end edge.
  right.MoveTo(120);
  EXPECT_EQ(right.endX(), 120);
  EXPECT_EQ(right.startX(), 100);
  EXPECT_EQ(right.Release(), 120u * 65536u + kTimelineEdgeEnd);

  TimelineRowBarModel lost = RowBar(100, 200);
  ASSERT_TRUE(lost.Press(100));
  // Losing focus cancels the drag, and the release then posts nothing.
  lost.FocusLost();
  EXPECT_FALSE(lost.dragging());
  EXPECT_EQ(lost.Release(), std::nullopt);
}

}  // namespace
}  // namespace zuno::skin
