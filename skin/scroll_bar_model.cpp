/*
 * Lays out and drives a skinned scroll bar without its window. SetRange calls SetPage, which calls
 * SetPosition, so each setter re-clamps the values after it. Track, thumb length and offset feed
 * both PartSpan, for drawing, and HitTest, for the mouse. A press either starts a thumb drag,
 * tracked in trackPosition_ until Release, or holds pressedPart_ through the delay and repeat
 * timers. Hover changes are reported only while neither of these is active.
 */
#include "skin/scroll_bar_model.h"

#include <algorithm>

namespace zuno::skin {

int ScrollSkinImage(int part, bool vertical, bool hot) {
  switch (part) {
    case kScrollArrowBack:
      return vertical ? (hot ? kSkinUpHover : kSkinUpNormal)
                      : (hot ? kSkinLeftHover : kSkinLeftNormal);
    case kScrollArrowForward:
      return vertical ? (hot ? kSkinDownHover : kSkinDownNormal)
                      : (hot ? kSkinRightHover : kSkinRightNormal);
    case kScrollThumb:
      return hot ? kSkinThumbHover : kSkinThumbNormal;
    default:
      return kSkinTrack;
  }
}

void ScrollBarModel::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = std::max(minimum, maximum);
  SetPage(page_);
}

void ScrollBarModel::SetPage(int page) {
  page_ = std::clamp(page, 0, maximum_ - minimum_ + 1);
  SetPosition(position_);
}

void ScrollBarModel::SetPosition(int position) {
  // With range 0–100 and page 10, the position stays within [0, 91]. A page larger than the range
  // cannot push the upper bound below the minimum.
  position_ = std::clamp(position, minimum_, std::max(minimum_, maximum_ - std::max(page_ - 1, 0)));
}

int ScrollBarModel::Track() const { return std::max(0, length_ - 2 * thickness_); }

// Thumb length is the page over the range size, scaled to the track, and at least 6. Page 10,
// range 0–100 (101 values) and track 200 give 19.
int ScrollBarModel::ThumbForTrack(int track) const {
  if (track <= 5) return 0;
  const long long size = static_cast<long long>(page_) * track / (maximum_ - minimum_ + 1);
  return static_cast<int>(std::max<long long>(6, size));
}

int ScrollBarModel::ThumbLength() const { return Divisor() == 0 ? 0 : ThumbForTrack(Track()); }

int ScrollBarModel::HitThumbLength() const { return ThumbForTrack(Track()); }

int ScrollBarModel::OffsetFor(int thumbLength) const {
  const int room = Track() - thumbLength;
  if (Divisor() == 0) return room / 2;
  // Positions count from the minimum, so a range that does not start at 0 still puts the
  // thumb at the start of the track for the first position.
  const int p = (dragging_ ? trackPosition_ : position_) - minimum_;
  // During a drag the thumb follows trackPosition_. Room 181 with position 91 of divisor 91 puts
  // the thumb at 181, the end of the track.
  return static_cast<int>(static_cast<long long>(room) * p / Divisor());
}

int ScrollBarModel::ThumbOffset() const { return OffsetFor(ThumbLength()); }

ScrollBarModel::Span ScrollBarModel::PartSpan(int part) const {
  const int s = thickness_;
  const int l = length_;
  // A bar too short for two whole arrows gives each arrow half of it.
  const int arrow = Track() == 0 ? l / 2 : s;
  const int thumbBegin = arrow + ThumbOffset();
  const int thumbEnd = thumbBegin + ThumbLength();
  switch (part) {
    case kScrollArrowBack:
      return {0, arrow};
    case kScrollPageBack:
      return {arrow, thumbBegin};
    case kScrollThumb:
      return {thumbBegin, thumbEnd};
    case kScrollPageForward:
      return {thumbEnd, l - arrow};
    case kScrollArrowForward:
      return {l - arrow, l};
    default:
      return {0, 0};
  }
}

Rect ScrollBarModel::PartRect(int part) const {
  const Span span = PartSpan(part);
  return vertical_ ? Rect{0, span.begin, thickness_, span.end}
                   : Rect{span.begin, 0, span.end, thickness_};
}

// Here the arrows are always thickness long and the thumb is the hit thumb, centred when Divisor
// is 0. The mouse can therefore find a thumb that PartSpan does not draw. Anything from length −
// thickness onward counts as the forward arrow.
int ScrollBarModel::HitTest(int along) const {
  if (along < 0) return kScrollNoPart;
  const int s = thickness_;
  const int thumb = HitThumbLength();
  const int offset = OffsetFor(thumb);
  if (along < s) return kScrollArrowBack;
  if (along < s + offset) return kScrollPageBack;
  if (along < s + offset + thumb) return kScrollThumb;
  if (along < length_ - s) return kScrollPageForward;
  return kScrollArrowForward;
}

// A thumb press only starts the drag and sends nothing until the thumb moves. Any other part
// notifies at once with position 0 and asks for the delay timer.
ScrollAction ScrollBarModel::Press(int along) {
  ScrollAction action;
  const int part = HitTest(along);
  if (part == kScrollNoPart) return action;
  if (part == kScrollThumb) {
    pressPoint_ = along;
    dragStartPosition_ = trackPosition_ = position_;
    dragging_ = true;
    return action;
  }
  pressedPart_ = part;
  action.notify = ScrollNotify{part, 0};
  action.startDelayTimer = true;
  return action;
}

// The delay timer always stops. The repeat timer starts only if Release has not yet cleared the
// pressed part.
ScrollAction ScrollBarModel::OnDelayTimer() {
  ScrollAction action;
  action.stopTimers = true;
  if (pressedPart_ == kScrollNoPart) return action;
  action.startRepeatTimer = true;
  return action;
}

ScrollAction ScrollBarModel::OnRepeatTimer(int along) {
  ScrollAction action;
  bool done = true;
  // The model never moves position_ here; it reads the position as last set through SetPosition.
  switch (pressedPart_) {
    case kScrollArrowBack:
      done = position_ <= minimum_;
      break;
    case kScrollArrowForward:
      // The highest position a bar with a page can take is maximum − page + 1; waiting for
      // the maximum itself would repeat for as long as the button is held.
      done = position_ >= maximum_ - std::max(page_ - 1, 0);
      break;
    case kScrollPageBack:
    case kScrollPageForward:
      // Paging stops once the thumb has come under the pointer.
      done = HitTest(along) == kScrollThumb;
      break;
    default:
      break;
  }
  if (done)
    action.stopTimers = true;
  else
    action.notify = ScrollNotify{pressedPart_, 0};
  return action;
}

ScrollAction ScrollBarModel::DragTo(int along) {
  ScrollAction action;
  if (!dragging_) return action;
  const int room = Track() - ThumbLength();
  if (room == 0) return action;
  // Pointer travel is scaled from pixels to positions: divisor 91 over room 181 turns 20 pixels
  // into 10 positions. The result stays within [minimum, minimum + Divisor], the highest position
  // the page allows. An unchanged result sends nothing.
  const long long moved = static_cast<long long>(Divisor()) * (along - pressPoint_) / room;
  const int next = static_cast<int>(
      std::clamp<long long>(dragStartPosition_ + moved, minimum_, minimum_ + Divisor()));
  if (next == trackPosition_) return action;
  trackPosition_ = next;
  action.redrawThumb = true;
  action.notify = ScrollNotify{kScrollThumb, next};
  return action;
}

ScrollAction ScrollBarModel::Release() {
  ScrollAction action;
  // Ending a drag reports the final track position as kScrollThumbPosition and resets
  // trackPosition_ to −1. position_ itself is not changed here.
  if (dragging_) {
    dragging_ = false;
    action.notify = ScrollNotify{kScrollThumbPosition, trackPosition_};
    action.redrawThumb = true;
    trackPosition_ = -1;
    return action;
  }
  action.stopTimers = pressedPart_ != kScrollNoPart;
  pressedPart_ = kScrollNoPart;
  return action;
}

std::optional<ScrollBarModel::HotChange> ScrollBarModel::Hover(int along) {
  if (dragging_ || pressedPart_ != kScrollNoPart) return std::nullopt;
  const int part = HitTest(along);
  if (part == hotPart_) return std::nullopt;
  HotChange change{hotPart_, part};
  hotPart_ = part;
  return change;
}

std::optional<ScrollBarModel::HotChange> ScrollBarModel::Leave() {
  if (hotPart_ == kScrollNoPart) return std::nullopt;
  HotChange change{hotPart_, kScrollNoPart};
  hotPart_ = kScrollNoPart;
  return change;
}

}  // namespace zuno::skin
