// `SkinScrollBar` without its window: the layout of arrows, page areas and thumb along the
// bar, the hit test, the press / auto-repeat / thumb-drag cycle and the hover part. The
// Win32 bar sends the notifications, runs the timers and paints from these answers.
#pragma once

#include <optional>

#include "skin/geometry.h"

namespace zuno::skin {

// Parts, whose codes are also the scroll notification codes sent for them.
inline constexpr int kScrollNoPart = -1;
inline constexpr int kScrollArrowBack = 0;     // up or left arrow
inline constexpr int kScrollArrowForward = 1;  // down or right arrow
inline constexpr int kScrollPageBack = 2;
inline constexpr int kScrollPageForward = 3;
inline constexpr int kScrollThumbPosition = 4;  // notification only: a drag has ended
inline constexpr int kScrollThumb = 5;          // also the thumb-tracking notification

// A press sends at once, again after the delay, then at the repeat interval.
inline constexpr unsigned kScrollDelayTimerId = 200;
inline constexpr unsigned kScrollDelayMs = 500;
inline constexpr unsigned kScrollRepeatTimerId = 100;
inline constexpr unsigned kScrollRepeatMs = 100;

// Indices of the skin record's images; index 11 holds the thickness.
enum ScrollSkinIndex {
  kSkinUpNormal = 0,
  kSkinUpHover = 1,
  kSkinDownNormal = 2,
  kSkinDownHover = 3,
  kSkinLeftNormal = 4,
  kSkinLeftHover = 5,
  kSkinRightNormal = 6,
  kSkinRightHover = 7,
  kSkinThumbHover = 8,
  kSkinTrack = 9,
  kSkinThumbNormal = 10,
  kSkinThickness = 11,
};

// The skin image of an arrow or the thumb, normal or hot; the track for the page areas.
int ScrollSkinImage(int part, bool vertical, bool hot);

// A notification to send to the parent: wParam low word code, high word position.
struct ScrollNotify {
  int code;
  int position;
  friend bool operator==(const ScrollNotify&, const ScrollNotify&) = default;
};

// What a press, timer or release asks of the window.
struct ScrollAction {
  std::optional<ScrollNotify> notify;
  bool startDelayTimer = false;   // kScrollDelayTimerId after a page or arrow press
  bool startRepeatTimer = false;  // kScrollRepeatTimerId once the delay has passed
  bool stopTimers = false;
  bool redrawThumb = false;
  friend bool operator==(const ScrollAction&, const ScrollAction&) = default;
};

class ScrollBarModel {
 public:
  ScrollBarModel(bool vertical, int thickness, int length)
      : vertical_(vertical), thickness_(thickness), length_(length) {}

  bool vertical() const { return vertical_; }
  int thickness() const { return thickness_; }
  int length() const { return length_; }
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  int page() const { return page_; }
  int position() const { return position_; }
  int trackPosition() const { return trackPosition_; }
  bool dragging() const { return dragging_; }
  int pressedPart() const { return pressedPart_; }
  int hotPart() const { return hotPart_; }

  void SetThickness(int s) { thickness_ = s; }
  void SetLength(int length) { length_ = length; }
  // As the platform's bar does, the page is kept within the range's size and the position
  // within [minimum, maximum − page + 1].
  void SetRange(int minimum, int maximum);
  void SetPage(int page);
  void SetPosition(int position);

  int Track() const;  // L − 2S, at least 0
  // The drawn thumb: none in a track of 5 pixels or less, or when everything is visible.
  int ThumbLength() const;
  // The thumb the mouse finds: like ThumbLength, but present even when everything is visible.
  int HitThumbLength() const;
  int ThumbOffset() const;  // within the track, for the drawn thumb length
  // Start and end of a part along the bar.
  struct Span {
    int begin;
    int end;
    friend bool operator==(const Span&, const Span&) = default;
  };
  Span PartSpan(int part) const;
  // The same in client coordinates, across the bar from 0 to S.
  Rect PartRect(int part) const;
  // The part at a coordinate along the bar (y vertical, x horizontal).
  int HitTest(int along) const;

  ScrollAction Press(int along);
  ScrollAction OnDelayTimer();
  // The repeat timer, with the pointer where it is now.
  ScrollAction OnRepeatTimer(int along);
  // Mouse move during a thumb drag: the tracking notification when the track position moves.
  ScrollAction DragTo(int along);
  ScrollAction Release();

  // Hover: the part that changed from hot to normal and the one now hot, when it changed.
  struct HotChange {
    int previous;
    int current;
    friend bool operator==(const HotChange&, const HotChange&) = default;
  };
  std::optional<HotChange> Hover(int along);
  std::optional<HotChange> Leave();

 private:
  int Divisor() const { return maximum_ - minimum_ - page_ + 1; }
  int ThumbForTrack(int track) const;
  int OffsetFor(int thumbLength) const;

  bool vertical_;
  int thickness_;
  int length_;
  int minimum_ = 0;
  int maximum_ = 100;
  int page_ = 0;
  int position_ = 0;
  int trackPosition_ = -1;
  bool dragging_ = false;
  int pressPoint_ = 0;
  int dragStartPosition_ = 0;
  int pressedPart_ = kScrollNoPart;
  int hotPart_ = kScrollNoPart;
};

}  // namespace zuno::skin
