// The private message numbers (WM_USER + n) by which the skinned controls tell the dialogs
// that hold them what happened, and the few a dialog of the toolkit routes for its pages.
// A window that holds controls may also hear the programs' messages (core/program_messages.h),
// so no number here is one of those: the build checks it below.
#pragma once

#include <algorithm>
#include <array>

#include "core/program_messages.h"

namespace zuno {

inline constexpr unsigned UM_SLIDER_CHANGED = 1094;  // wParam the value, lParam the slider's id
inline constexpr unsigned UM_SPIN_CHANGED = 1114;    // wParam the value, lParam the box's id
inline constexpr unsigned UM_EDIT_ENTER = 1116;     // edit → parent on Enter: wParam 13, lParam 0
inline constexpr unsigned UM_CONTROL_HOVER = 1124;  // wParam 1 entering / 0 leaving, lParam help id
inline constexpr unsigned UM_QUICK_HELP = 1125;     // → main window: show the current help text
inline constexpr unsigned UM_HOOK_KEY = 1034;       // key capture hook → capturing window
inline constexpr unsigned UM_TIMELINE_EDGE_DRAGGED = 1280;    // row bar → timeline grid
inline constexpr unsigned UM_TIMELINE_HEADER_CLICKED = 1282;  // row header → grid; also the
                                                              // key hint label's click
// row bar → grid: a rubber band begun (wParam low byte 0), dragged (1) or ended (2), the
// mouse keys in its second byte; lParam the pointer in the grid's client coordinates.
inline constexpr unsigned UM_TIMELINE_BAND = 1283;
// The chosen bars dragged along: row bar → grid with wParam the pixels moved, lParam 1 while
// the drag goes on (the grid only shows it) and 0 when it ends; grid → its parent, at the
// end, with wParam the milliseconds (both signed).
inline constexpr unsigned UM_TIMELINE_MOVE_CHOSEN = 1284;
inline constexpr unsigned UM_LIST_EDIT_DONE = 1524;  // event list → notify window: wParam the item
inline constexpr unsigned UM_LIST_CONTEXT = 1724;    // event list → parent: right click

// Registered (RegisterWindowMessage) by name rather than numbered.
inline constexpr const char* kBitmapEditKillFocusMessage = "BitmapEdit_KillFocus";

// Every number above, for the check below and for windows that add numbers of their own.
inline constexpr std::array kControlMessages = {UM_SLIDER_CHANGED,
                                                UM_SPIN_CHANGED,
                                                UM_EDIT_ENTER,
                                                UM_CONTROL_HOVER,
                                                UM_QUICK_HELP,
                                                UM_HOOK_KEY,
                                                UM_TIMELINE_EDGE_DRAGGED,
                                                UM_TIMELINE_HEADER_CLICKED,
                                                UM_TIMELINE_BAND,
                                                UM_TIMELINE_MOVE_CHOSEN,
                                                UM_LIST_EDIT_DONE,
                                                UM_LIST_CONTEXT};

// True when no number appears twice in the lists together.
template <std::size_t... N>
constexpr bool MessagesDistinct(const std::array<unsigned, N>&... lists) {
  std::array<unsigned, (N + ... + 0)> all{};
  auto next = all.begin();
  ((next = std::copy(lists.begin(), lists.end(), next)), ...);
  std::sort(all.begin(), all.end());
  return std::adjacent_find(all.begin(), all.end()) == all.end();
}
static_assert(MessagesDistinct(kControlMessages, kProgramMessages),
              "a control's notification shares its number with a program's message");

}  // namespace zuno
