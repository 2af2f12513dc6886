// The advanced macro editor's time chart without its windows: the bars (one key press per
// row), the visible time span and offset, zoom steps, scrolling, header selection, the
// pixel layout of the rows and the dragging of a bar's edges within one row.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "skin/control_messages.h"
#include "skin/geometry.h"

namespace zuno::skin {

struct TimelineBar {
  std::int32_t key;    // key code of the row; −1 while no key is chosen
  std::int32_t start;  // press time, ms
  std::int32_t end;    // release time, ms
  friend bool operator==(const TimelineBar&, const TimelineBar&) = default;
};
static_assert(sizeof(TimelineBar) == 12);

inline constexpr int kTimelineMaxBars = 250;
inline constexpr int kTimelineRows = 19;
inline constexpr int kTimelineBarAreaWidth = 380;  // pixels the visible span covers
inline constexpr int kTimelineMaxSpan = 48000;
inline constexpr int kTimelineInitialSpan = 3000;
inline constexpr int kTimelineLabelCount = 6;

inline constexpr int kTimelineEdgeStart = 1;
inline constexpr int kTimelineEdgeEnd = 2;

inline constexpr int kTimelineHScrollId = 100;
inline constexpr int kTimelineVScrollId = 101;
inline constexpr int kTimelineFaceBitmap = 224;
inline constexpr int kTimelineMaskBitmap = 212;
inline constexpr Rect kTimelineVScrollRect = {456, 23, 476, 303};
inline constexpr Rect kTimelineHScrollRect = {67, 308, 454, 328};
inline constexpr Rect kTimelineLabelStrip = {65, 2, 452, 22};

// Child windows of row r (1..19) in the grid's client coordinates.
Rect TimelineRowBarRect(int row);
Rect TimelineRowHeaderRect(int row);
// Where time label k (0..5) is drawn.
struct LabelOrigin {
  int x;
  int y;
  friend bool operator==(const LabelOrigin&, const LabelOrigin&) = default;
};
LabelOrigin TimelineLabelOrigin(int k);

// The spans zooming lands on: span / 2 (in) or span × 2 (out) moved onto the fixed steps
// below 2000 ms.
int TimelineZoomStep(int span);
// Milliseconds one line step of the horizontal scroll bar moves at a span.
int TimelineLineStep(int span);
// Milliseconds between two time labels.
int TimelineLabelStep(int span);

// What one row shows.
struct TimelineRowView {
  bool used = false;  // a bar lies in this row
  int startX = -1;    // pixels within the row; −1 when the bar is out of view
  int endX = -1;
  bool startShown = false;  // the edge lies within the view, so it has a handle
  bool endShown = false;
  std::int32_t key = -1;
  bool highlighted = false;  // the selected bar's header
  bool placeholder = false;  // no key chosen yet: a white box instead of a name
  bool chosen = false;       // among the bars a change of timing acts on
  // Where a test play really pressed and released the key, pixels within the row; −1 for
  // none or out of view.
  int ghostStartX = -1;
  int ghostEndX = -1;
  // The part of the row a rubber band being drawn covers; −1 for none.
  int bandLeftX = -1;
  int bandRightX = -1;
  friend bool operator==(const TimelineRowView&, const TimelineRowView&) = default;
};

struct ScrollSettings {
  int minimum;
  int maximum;
  int page;
  int position;
  friend bool operator==(const ScrollSettings&, const ScrollSettings&) = default;
};

class TimelineGridModel {
 public:
  int count() const { return static_cast<int>(bars_.size()); }
  int selected() const { return selected_; }
  int span() const { return span_; }
  int offset() const { return offset_; }
  int firstRow() const { return firstRow_; }
  std::span<const TimelineBar> bars() const { return bars_; }

  // Takes at most kTimelineMaxBars records; the ghosts go.
  void SetBars(std::span<const TimelineBar> bars);
  // The played times of the bars, one per bar in the same order (none: no ghosts).
  void SetGhosts(std::span<const TimelineBar> ghosts);
  std::span<const TimelineBar> ghosts() const { return ghosts_; }
  // Copies the bars out; returns how many (the buffer must hold count()).
  int GetBars(std::span<TimelineBar> out) const;
  // Inserts a copy of the selected bar's times (or the last bar's, or 0 and 0) with key −1
  // before the selected bar, or appends it; −1 when the grid is full.
  int AddBar();
  // 0 when nothing is selected, else 1.
  int DeleteSelectedBar();
  int SetBarKey(int index, std::int32_t key);

  void ZoomIn();
  void ZoomOut();

  void OnEdgeDragged(int edge, int x, int row);
  // A header click chooses its bar alone; with `toggle` (Ctrl) it adds or takes the bar away,
  // with `extend` (Shift) it chooses every bar from the selected one to it.
  void OnHeaderClicked(int row, bool toggle = false, bool extend = false);

  // The bars a change of timing acts on, ascending; none chosen means all.
  const std::vector<int>& chosen() const { return chosen_; }
  void Choose(std::vector<int> indices);
  // A rubber band from a point of a row's bar area (row 1..19, x pixels in it) to another:
  // it chooses the bars it touches in the rows it spans; with `add` those join the chosen.
  void BeginBand(int row, int x);
  void DragBand(int row, int x);
  void EndBand(bool add);
  bool banding() const { return band_.active; }
  // While the chosen bars are dragged along they are shown `pixels` later (earlier when
  // negative); the bars themselves change only when the drag ends. 0 ends the preview.
  void PreviewMove(int pixels) { previewMs_ = PixelsToMs(pixels); }
  int previewMs() const { return previewMs_; }
  // Milliseconds that many pixels of a row stand for at the zoom.
  int PixelsToMs(int pixels) const {
    return static_cast<int>(static_cast<long long>(pixels) * span_ / kTimelineBarAreaWidth);
  }
  // Scroll codes as the scroll bars send them (line, page, thumb tracking).
  void OnHorizontalScroll(int code, int trackPosition);
  void OnVerticalScroll(int code, int trackPosition);

  ScrollSettings VerticalScroll() const;
  ScrollSettings HorizontalScroll() const;
  std::array<TimelineRowView, kTimelineRows> Rows() const;
  std::array<int, kTimelineLabelCount> TimeLabels() const;

 private:
  std::vector<TimelineBar> bars_;
  std::vector<TimelineBar> ghosts_;
  std::vector<int> chosen_;
  struct Band {
    bool active = false;
    int row0 = 0, x0 = 0, row1 = 0, x1 = 0;
  } band_;
  int selected_ = -1;
  int previewMs_ = 0;
  int span_ = kTimelineInitialSpan;
  int offset_ = 0;
  int firstRow_ = 0;
};

// One row bar's edges and the dragging of them, in pixels within the row.
class TimelineRowBarModel {
 public:
  struct Handle {
    int left;
    int right;
    friend bool operator==(const Handle&, const Handle&) = default;
  };
  struct Fill {
    int left;
    int right;
    friend bool operator==(const Fill&, const Fill&) = default;
  };

  explicit TimelineRowBarModel(int width = kTimelineBarAreaWidth) : width_(width) {}

  void Show(const TimelineRowView& view);
  // The played press and release under the bar: a thin line, drawn when in view.
  std::optional<Fill> GhostFill() const;
  int startX() const { return startX_; }
  int endX() const { return endX_; }
  bool dragging() const { return dragStart_ || dragEnd_; }

  std::optional<Handle> StartHandle() const;
  std::optional<Handle> EndHandle() const;
  bool OverHandle(int x) const;  // the sizing cursor shows here
  // The part of the row painted as the bar; a bar of at most one pixel is painted two wide.
  std::optional<Fill> BarFill() const;

  bool Press(int x);   // true when a drag starts
  bool MoveTo(int x);  // true when the bar must be repainted
  // wParam of UM_TIMELINE_EDGE_DRAGGED for the edge that was dragged, if any.
  std::optional<std::uint32_t> Release();
  void FocusLost();

 private:
  int width_;
  int startX_ = -1;
  int endX_ = -1;
  int ghostStartX_ = -1;
  int ghostEndX_ = -1;
  bool startShown_ = false;
  bool endShown_ = false;
  bool dragStart_ = false;
  bool dragEnd_ = false;
};

}  // namespace zuno::skin
