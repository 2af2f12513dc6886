/*
 * Keeps a timeline grid's bars, its selected and chosen indices, zoom span and scroll offset, and
 * turns them into pixel views for kTimelineRows visible rows; TimelineRowBarModel then draws and
 * drags one row's bar edges. Times are milliseconds, mapped over the kTimelineBarAreaWidth-pixel
 * area as time × width / span, truncated. Header rows are 1-based and map to index firstRow_ + row
 * - 1. Choose keeps chosen_ sorted and unique for Rows' binary search, and each call that adds,
 * removes or replaces bars clears or trims the choices.
 */
#include "skin/timeline_grid_model.h"

#include <algorithm>

#include "skin/scroll_bar_model.h"

namespace zuno::skin {
namespace {

// Maps a time measured from the view's start to a pixel, forming the product in 64 bits before
// dividing.
int Scale(long long time, int span) {
  return static_cast<int>(time * kTimelineBarAreaWidth / span);
}

}  // namespace

Rect TimelineRowBarRect(int row) {
  // Row 1 starts at y 32; each further row is 14 pixels lower and 13 tall, leaving a 1-pixel gap.
  const int top = 32 + 14 * (row - 1);
  return {72, top, 452, top + 13};
}

Rect TimelineRowHeaderRect(int row) {
  const int top = 32 + 14 * (row - 1);
  return {2, top, 61, top + 13};
}

LabelOrigin TimelineLabelOrigin(int k) { return {65 + 64 * k, 6}; }

// Snaps a halved or doubled span onto the ladder 10, 25, 45, 90, 187, 375, 750, 1500, so 93 gives
// 90; spans from 2000 up pass unchanged.
int TimelineZoomStep(int span) {
  if (span <= 14) return 10;
  if (span < 30) return 25;
  if (span < 50) return 45;
  if (span < 100) return 90;
  if (span < 200) return 187;
  if (span < 500) return 375;
  if (span < 1000) return 750;
  if (span < 2000) return 1500;
  return span;
}

// Arrow scroll step in ms for each ladder span; any other span, 10 included, steps by 1.
int TimelineLineStep(int span) {
  switch (span) {
    case 25:
    case 45:
      return 2;
    case 90:
      return 3;
    case 187:
      return 5;
    case 375:
      return 10;
    case 750:
      return 20;
    case 1500:
      return 40;
    case 3000:
      return 100;
    case 6000:
      return 200;
    case 12000:
      return 400;
    case 24000:
      return 800;
    case 48000:
      return 1600;
    default:
      return 1;
  }
}

// A sixth of the span, rounded down to a multiple of 5 from 100 and of 10 from 200: 750 gives (750
// / 30) × 5 = 125, and 3000 gives (3000 / 60) × 10 = 500.
int TimelineLabelStep(int span) {
  const int sixth = span / 6;
  if (sixth < 100) return sixth;
  if (sixth >= 200) return (span / 60) * 10;
  return (span / 30) * 5;
}

void TimelineGridModel::SetBars(std::span<const TimelineBar> bars) {
  // Extra bars past kTimelineMaxBars are cut, and ghosts are dropped because they pair with bars
  // by index.
  bars_.assign(bars.begin(), bars.begin() + std::min<std::size_t>(bars.size(), kTimelineMaxBars));
  ghosts_.clear();
  // A selection or choice past the new end is dropped so later indexing stays inside bars_.
  if (selected_ >= count()) selected_ = -1;
  std::erase_if(chosen_, [this](int index) { return index >= count(); });
}

void TimelineGridModel::SetGhosts(std::span<const TimelineBar> ghosts) {
  // Ghost i belongs to bar i, so no more ghosts than bars are kept.
  ghosts_.assign(ghosts.begin(), ghosts.begin() + std::min(ghosts.size(), bars_.size()));
}

int TimelineGridModel::GetBars(std::span<TimelineBar> out) const {
  const std::size_t n = std::min(out.size(), bars_.size());
  std::copy_n(bars_.begin(), n, out.begin());
  return static_cast<int>(n);
}

int TimelineGridModel::AddBar() {
  if (count() + 1 > kTimelineMaxBars) return -1;
  // Inserting shifts later indices, so the chosen set would stop naming the same bars.
  chosen_.clear();
  TimelineBar bar{-1, 0, 0};
  if (selected_ >= 0) {
    bar.start = bars_[selected_].start;
    bar.end = bars_[selected_].end;
    // The copy goes before the selected bar; selected_ keeps its value and now names the new bar,
    // the index returned.
    bars_.insert(bars_.begin() + selected_, bar);
    return selected_;
  }
  // An appended bar copies the last bar's times, or keeps 0..0 in an empty grid.
  if (!bars_.empty()) {
    bar.start = bars_.back().start;
    bar.end = bars_.back().end;
  }
  bars_.push_back(bar);
  return count() - 1;
}

int TimelineGridModel::DeleteSelectedBar() {
  if (selected_ < 0) return 0;
  chosen_.clear();
  bars_.erase(bars_.begin() + selected_);
  // The selection moves on to the bar that took the deleted one's place, so repeated deletes
  // remove the following bars; past the last bar there is nothing left to select.
  if (selected_ >= count()) selected_ = -1;
  return 1;
}

int TimelineGridModel::SetBarKey(int index, std::int32_t key) {
  if (index < 0 || index >= count()) return 0;
  bars_[index].key = key;
  return 1;
}

// Halves and snaps, so from 10 the halved 5 snaps back to 10; the offset stays.
void TimelineGridModel::ZoomIn() { span_ = TimelineZoomStep(span_ / 2); }

void TimelineGridModel::ZoomOut() {
  // The doubled span is capped before snapping, then the offset is pulled back so the view ends
  // within kTimelineMaxSpan: 44000 + 6000 gives offset 42000.
  span_ = TimelineZoomStep(std::min(span_ * 2, kTimelineMaxSpan));
  if (offset_ + span_ > kTimelineMaxSpan) offset_ = kTimelineMaxSpan - span_;
}

void TimelineGridModel::OnEdgeDragged(int edge, int x, int row) {
  // A row outside the header rows or past the bars, or an edge other than start and end, changes
  // nothing.
  if (row < 1 || row > kTimelineRows) return;
  const int index = firstRow_ + row - 1;
  if (index < 0 || index >= count()) return;
  // At 3000 ms and offset 0, pixel 100 gives 100 × 3000 / 380 = 789.
  const int time =
      static_cast<int>(static_cast<long long>(x) * span_ / kTimelineBarAreaWidth + offset_);
  if (edge == kTimelineEdgeStart) bars_[index].start = time;
  if (edge == kTimelineEdgeEnd) bars_[index].end = time;
}

void TimelineGridModel::OnHeaderClicked(int row, bool toggle, bool extend) {
  if (row < 1 || row > kTimelineRows) return;
  const int index = firstRow_ + row - 1;
  // A row past the last bar clears the selection; only a plain click there also empties the
  // chosen.
  if (index >= count()) {
    selected_ = -1;
    if (!toggle && !extend) chosen_.clear();
    return;
  }
  // Shift replaces the chosen with the inclusive run from the anchor to the clicked index; with no
  // anchor it acts as a plain or Ctrl click.
  if (extend && selected_ >= 0) {
    std::vector<int> range;
    for (int i = std::min(selected_, index); i <= std::max(selected_, index); ++i)
      range.push_back(i);
    Choose(std::move(range));
    return;  // the anchor stays selected
  }
  selected_ = index;
  if (!toggle) {
    chosen_ = {index};
    return;
  }
  // Ctrl toggles the clicked index, adding through Choose to keep the order; the clicked bar
  // becomes the selection and the next Shift anchor.
  if (auto at = std::find(chosen_.begin(), chosen_.end(), index); at != chosen_.end())
    chosen_.erase(at);
  else
    Choose([&] {
      std::vector<int> more = chosen_;
      more.push_back(index);
      return more;
    }());
}

void TimelineGridModel::Choose(std::vector<int> indices) {
  // Drops indices outside the bars, then sorts and removes duplicates, the order Rows' binary
  // search needs.
  std::erase_if(indices, [this](int index) { return index < 0 || index >= count(); });
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  chosen_ = std::move(indices);
}

void TimelineGridModel::BeginBand(int row, int x) {
  // Both band corners start at the clamped press point, rows within 1..kTimelineRows and x within
  // the bar area.
  const int r = std::clamp(row, 1, kTimelineRows), at = std::clamp(x, 0, kTimelineBarAreaWidth);
  band_ = {true, r, at, r, at};
}

void TimelineGridModel::DragBand(int row, int x) {
  if (!band_.active) return;
  band_.row1 = std::clamp(row, 1, kTimelineRows);
  band_.x1 = std::clamp(x, 0, kTimelineBarAreaWidth);
}

void TimelineGridModel::EndBand(bool add) {
  if (!band_.active) return;
  band_.active = false;
  const auto time = [this](int x) {
    return static_cast<long long>(x) * span_ / kTimelineBarAreaWidth + offset_;
  };
  const long long from = time(std::min(band_.x0, band_.x1)),
                  to = time(std::max(band_.x0, band_.x1));
  // With add the touched bars join the current chosen; otherwise they replace it.
  std::vector<int> touched = add ? chosen_ : std::vector<int>{};
  for (int r = std::min(band_.row0, band_.row1); r <= std::max(band_.row0, band_.row1); ++r) {
    const int index = firstRow_ + r - 1;
    // The first row past the last bar ends the scan, since every later row is past it too.
    if (index >= count()) break;
    // Overlap with ends counted: 1000..1100 touches a 300..1105 band, 0..100 does not.
    if (bars_[index].start <= to && bars_[index].end >= from) touched.push_back(index);
  }
  Choose(std::move(touched));
  // The lowest chosen index becomes the selection; an empty result leaves it unchanged.
  if (!chosen_.empty()) selected_ = chosen_.front();
}

namespace {

// Arrows move by line, pages by the page, the thumb jumps to its track position and other codes
// keep the position; the result is clamped to minimum..maximum - page, the minimum winning when
// the page exceeds the maximum.
int Scrolled(int code, int trackPosition, int position, int line, const ScrollSettings& s) {
  int next = position;
  switch (code) {
    case kScrollArrowBack:
      next = position - line;
      break;
    case kScrollArrowForward:
      next = position + line;
      break;
    case kScrollPageBack:
      next = position - s.page;
      break;
    case kScrollPageForward:
      next = position + s.page;
      break;
    case kScrollThumb:
      next = trackPosition;
      break;
    default:
      break;
  }
  return std::max(s.minimum, std::min(next, s.maximum - s.page));
}

}  // namespace

void TimelineGridModel::OnHorizontalScroll(int code, int trackPosition) {
  offset_ = Scrolled(code, trackPosition, offset_, TimelineLineStep(span_), HorizontalScroll());
}

void TimelineGridModel::OnVerticalScroll(int code, int trackPosition) {
  firstRow_ = Scrolled(code, trackPosition, firstRow_, 1, VerticalScroll());
}

ScrollSettings TimelineGridModel::VerticalScroll() const {
  // The maximum never falls below kTimelineRows, so with 18 or fewer bars the first row stays 0;
  // with 25 bars it reaches 25 - 19 = 6.
  const int maximum =
      count() > kTimelineRows - 1 ? std::max(kTimelineRows, count()) : kTimelineRows;
  return {0, maximum, kTimelineRows, firstRow_};
}

ScrollSettings TimelineGridModel::HorizontalScroll() const {
  // The range runs to the latest bar time, but at least one span, so maximum minus page is never
  // negative.
  int latest = span_;
  for (const TimelineBar& bar : bars_) latest = std::max({latest, bar.start, bar.end});
  return {0, latest, span_, offset_};
}

std::array<TimelineRowView, kTimelineRows> TimelineGridModel::Rows() const {
  std::array<TimelineRowView, kTimelineRows> rows{};
  for (int r = 1; r <= kTimelineRows; ++r) {
    const int index = firstRow_ + r - 1;
    // Rows past the last bar keep the array's default view.
    if (index < 0 || index >= count()) break;
    TimelineRowView& view = rows[r - 1];
    const TimelineBar& bar = bars_[index];
    view.chosen = std::binary_search(chosen_.begin(), chosen_.end(), index);
    // Chosen bars being dragged along show where they would land.
    const long long shift = view.chosen ? previewMs_ : 0;
    // Shifted times and the view end are 64-bit so the comparisons and Scale take them without
    // narrowing.
    const long long start = bar.start + shift, end = bar.end + shift;
    view.used = true;
    view.key = bar.key;
    // Key -1, which AddBar gives new bars, marks the row as a placeholder.
    view.placeholder = bar.key == -1;
    view.highlighted = index == selected_ || view.chosen;
    if (band_.active && r >= std::min(band_.row0, band_.row1) &&
        r <= std::max(band_.row0, band_.row1)) {
      view.bandLeftX = std::min(band_.x0, band_.x1);
      view.bandRightX = std::max(band_.x0, band_.x1);
    }
    const long long viewEnd = static_cast<long long>(offset_) + span_;
    // Only a bar overlapping the view gets pixels; an end outside is clamped to 0 or the area
    // width and marked not shown.
    if (end >= offset_ && viewEnd >= start) {
      view.startShown = start >= offset_;
      view.startX = view.startShown ? Scale(start - offset_, span_) : 0;
      view.endShown = end <= viewEnd;
      view.endX = view.endShown ? Scale(end - offset_, span_) : kTimelineBarAreaWidth;
    }
    // Ghosts are placed the same way but never shifted by the preview.
    if (index < static_cast<int>(ghosts_.size())) {
      const TimelineBar& ghost = ghosts_[index];
      if (ghost.end >= offset_ && viewEnd >= ghost.start) {
        view.ghostStartX = ghost.start >= offset_
                               ? Scale(static_cast<long long>(ghost.start) - offset_, span_)
                               : 0;
        view.ghostEndX = ghost.end <= viewEnd
                             ? Scale(static_cast<long long>(ghost.end) - offset_, span_)
                             : kTimelineBarAreaWidth;
      }
    }
  }
  return rows;
}

std::array<int, kTimelineLabelCount> TimelineGridModel::TimeLabels() const {
  std::array<int, kTimelineLabelCount> labels{};
  const int step = TimelineLabelStep(span_);
  // Labels rise by TimelineLabelStep from the offset: 1234 at span 3000 gives 1234, 1734, up to
  // 3734.
  for (int k = 0; k < kTimelineLabelCount; ++k) labels[k] = offset_ + k * step;
  return labels;
}

// Copies a grid row's pixel edges and shown flags, leaving any running drag as it was.
void TimelineRowBarModel::Show(const TimelineRowView& view) {
  startX_ = view.startX;
  endX_ = view.endX;
  ghostStartX_ = view.ghostStartX;
  ghostEndX_ = view.ghostEndX;
  startShown_ = view.startShown;
  endShown_ = view.endShown;
}

std::optional<TimelineRowBarModel::Fill> TimelineRowBarModel::GhostFill() const {
  if (ghostStartX_ < 0 || ghostEndX_ < 0) return std::nullopt;
  // A ghost with both ends set is drawn at least 2 pixels wide.
  return Fill{ghostStartX_, std::max(ghostEndX_, ghostStartX_ + 2)};
}

std::optional<TimelineRowBarModel::Handle> TimelineRowBarModel::StartHandle() const {
  if (!startShown_) return std::nullopt;
  // An edge at 0 gets 0..4 instead of -2..2, keeping the whole handle in the row.
  if (startX_ == 0) return Handle{0, 4};
  return Handle{startX_ - 2, startX_ + 2};
}

std::optional<TimelineRowBarModel::Handle> TimelineRowBarModel::EndHandle() const {
  if (!endShown_) return std::nullopt;
  if (endX_ == 0) return Handle{0, 4};
  return Handle{endX_ - 2, endX_ + 2};
}

namespace {

bool Inside(const std::optional<TimelineRowBarModel::Handle>& h, int x) {
  // Half-open: the handle's left pixel is inside, its right is not; a missing handle contains
  // nothing.
  return h && x >= h->left && x < h->right;
}

}  // namespace

bool TimelineRowBarModel::OverHandle(int x) const {
  return Inside(StartHandle(), x) || Inside(EndHandle(), x);
}

std::optional<TimelineRowBarModel::Fill> TimelineRowBarModel::BarFill() const {
  // An edge left at -1, as off-view rows have, gives no fill.
  if (startX_ < 0 || endX_ < 0) return std::nullopt;
  // A very short press would vanish at one pixel; it stays visible at two.
  if (startShown_ && endShown_ && endX_ - startX_ <= 1) return Fill{startX_, startX_ + 2};
  return Fill{startX_, endX_};
}

bool TimelineRowBarModel::Press(int x) {
  // On a short bar both flags can be set; MoveTo settles that on the first move.
  dragStart_ = Inside(StartHandle(), x);
  dragEnd_ = Inside(EndHandle(), x);
  return dragging();
}

bool TimelineRowBarModel::MoveTo(int x) {
  if (!dragging()) return false;
  // Overlapping handles (a very short bar): the direction of the first move decides.
  if (dragStart_ && dragEnd_) {
    // With edges 100 and 102, x 90 keeps the start and x 120 keeps the end.
    if (x < endX_)
      dragEnd_ = false;
    else
      dragStart_ = false;
  }
  // Edges stop 2 pixels inside the row so that their handles stay reachable.
  if (dragStart_) startX_ = std::max(0, std::min(std::max(x, 2), endX_ - 1));
  // The end stops at width_ - 2 and one pixel past the start; the start, above, at 2 and one pixel
  // before the end, never below 0.
  if (dragEnd_) endX_ = std::max(std::min(x, width_ - 2), startX_ + 1);
  return true;
}

std::optional<std::uint32_t> TimelineRowBarModel::Release() {
  std::optional<std::uint32_t> message;
  // Packs the dragged edge's pixel × 65536 plus its edge identifier, e.g. 250 × 65536 +
  // kTimelineEdgeEnd.
  if (dragStart_)
    message = static_cast<std::uint32_t>(startX_) * 65536u + kTimelineEdgeStart;
  else if (dragEnd_)
    message = static_cast<std::uint32_t>(endX_) * 65536u + kTimelineEdgeEnd;
  // Each release ends the drag, so a second one yields nothing.
  dragStart_ = dragEnd_ = false;
  return message;
}

// Cancels the drag without a message, leaving the edges where the last move put them.
void TimelineRowBarModel::FocusLost() { dragStart_ = dragEnd_ = false; }

}  // namespace zuno::skin
