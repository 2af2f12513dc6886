/*
 * Implements the timeline grid: a shaped window with a bitmap face and time labels, skinned scroll
 * bars, and one bar window plus one header window per row, all fed from a single grid model. Row
 * bars handle their own mouse input. Edge drags are handled by the row's own model and reported
 * when they end. Moves of the chosen bars and rubber-band selection are sent to the grid as
 * messages carrying pixel offsets or grid-space points. The grid passes each notice to its model
 * and then calls Refresh, which pushes scroll settings and per-row views back to the children.
 */
#include "skin/win32/timeline_grid.h"

#include <cstdio>
#include <cstring>

#include "skin/win32/bitmaps.h"
#include "skin/win32/fonts.h"

namespace zuno::skin::win32 {
namespace {

RECT ToRect(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// The fallback key name prints the low byte in hex. For example, 65 and 0x141 both become "0x41".
std::string HexKeyName(int key) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%02X", key & 0xFF);
  return text;
}

}  // namespace

bool TimelineRowBar::Create(HWND grid, int row) {
  row_ = row;
  return winui::Window::Create("ZunoTimelineRowBar", WS_CHILD | WS_VISIBLE, 0, grid,
                        ToRect(TimelineRowBarRect(row)), 0);
}

void TimelineRowBar::Show(const TimelineRowView& view) {
  // Equal views return early, so repeated Refresh calls do not repaint rows whose view is
  // unchanged.
  if (view == view_) return;  // a band dragged over other rows leaves this one as it is
  view_ = view;
  model_.Show(view);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void TimelineRowBar::OnPaint() {
  winui::BufferedPaint canvas(hwnd_);
  RECT client = canvas.Client();
  winui::Brush row(CreateSolidBrush(0x342A19));
  FillRect(canvas.Get(), &client, row.Get());
  // A negative bandLeftX means no band crosses this row. The max keeps a band at least one pixel
  // wide when its edges meet.
  if (view_.bandLeftX >= 0) {
    winui::Brush band(CreateSolidBrush(0x5C4A2A));
    RECT r{view_.bandLeftX, 0, std::max(view_.bandRightX, view_.bandLeftX + 1), client.bottom};
    FillRect(canvas.Get(), &r, band.Get());
  }
  if (auto fill = model_.BarFill()) {
    // A chosen bar in amber inside a white frame, the others in the accent blue: the two
    // must tell apart at a glance, also beside a test play's green.
    winui::Brush bar(CreateSolidBrush(view_.chosen ? 0x30A8FF : 0xE39B2F));
    RECT r{fill->left, 0, fill->right, client.bottom};
    FillRect(canvas.Get(), &r, bar.Get());
    if (view_.chosen) FrameRect(canvas.Get(), &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    winui::Brush edge(CreateSolidBrush(0xFFFFFF));
    // The white lines are one pixel inside the bar's start and end edges, drawn only where the
    // model reports a handle.
    if (model_.StartHandle()) {
      RECT line{model_.startX(), 0, model_.startX() + 1, client.bottom};
      FillRect(canvas.Get(), &line, edge.Get());
    }
    if (model_.EndHandle()) {
      RECT line{model_.endX() - 1, 0, model_.endX(), client.bottom};
      FillRect(canvas.Get(), &line, edge.Get());
    }
  }
  // Where a test play really held the key: a thin line along the row's foot.
  if (auto ghost = model_.GhostFill()) {
    winui::Brush played(CreateSolidBrush(0x7AD65C));
    RECT r{ghost->left, client.bottom - 4, ghost->right, client.bottom - 1};
    FillRect(canvas.Get(), &r, played.Get());
  }
  canvas.CopyTo();
}

void TimelineRowBar::OnLeftButtonDown(POINT point, UINT keys) {
  // The mouse is captured for every press. Each branch of OnLeftButtonUp releases it, as does the
  // edge-drag path.
  SetCapture(hwnd_);
  // The row's model takes the press first. When it accepts it as an edge drag, later moves and the
  // release go through the model.
  if (model_.Press(point.x)) {
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEWE)));
    return;
  }
  // On a chosen bar: the chosen bars move with the pointer; elsewhere a rubber band starts.
  if (const auto fill = model_.BarFill();
      view_.chosen && fill && point.x >= fill->left && point.x < fill->right) {
    moving_ = true;
    moveFrom_ = point.x;
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEALL)));
    return;
  }
  // A rubber band is run by the grid. This row only reports phase 0 (start), 1 (drag) and 2 (end)
  // with the pointer in grid coordinates.
  banding_ = true;
  Band(0, point, keys);
}

void TimelineRowBar::OnMouseMove(POINT point, UINT keys) {
  if (banding_) {
    Band(1, point, keys);
    return;
  }
  if (moving_) {
    // The offset from the press point is signed, so it goes through LPARAM to keep negative values
    // when it is widened to WPARAM. lParam 1 marks a preview while the drag continues.
    SendMessageA(GetParent(hwnd_), UM_TIMELINE_MOVE_CHOSEN,
                 static_cast<WPARAM>(static_cast<LPARAM>(point.x - moveFrom_)), 1);
    return;
  }
  if (model_.dragging()) {
    // Only moves that change the model's bar repaint the row.
    if (model_.MoveTo(point.x)) InvalidateRect(hwnd_, nullptr, FALSE);
    return;
  }
}

void TimelineRowBar::Band(int phase, POINT point, UINT keys) {
  MapWindowPoints(hwnd_, GetParent(hwnd_), &point, 1);
  // The low byte of wParam holds the phase and the next byte the mouse-key flags; the grid reads
  // them back the same way. The point is packed as two signed 16-bit values.
  SendMessageA(GetParent(hwnd_), UM_TIMELINE_BAND, static_cast<WPARAM>(phase | (keys & 0xFF) << 8),
               MAKELPARAM(static_cast<short>(point.x), static_cast<short>(point.y)));
}

bool TimelineRowBar::OnSetCursor(HWND, UINT) {
  POINT cursor;
  GetCursorPos(&cursor);
  ScreenToClient(hwnd_, &cursor);
  if (moving_) {
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEALL)));
    return true;
  }
  // The resize cursor shows during an edge drag, or when the pointer is over a handle.
  const bool sizing = model_.dragging() || model_.OverHandle(cursor.x);
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(sizing ? IDC_SIZEWE : IDC_ARROW)));
  return true;
}

void TimelineRowBar::OnLeftButtonUp(POINT point, UINT keys) {
  if (moving_) {
    moving_ = false;
    ReleaseCapture();
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
    SendMessageA(GetParent(hwnd_), UM_TIMELINE_MOVE_CHOSEN,
                 static_cast<WPARAM>(static_cast<LPARAM>(point.x - moveFrom_)), 0);
    return;
  }
  if (banding_) {
    banding_ = false;
    ReleaseCapture();
    Band(2, point, keys);
    return;
  }
  // Release yields a value only when an edge drag ended. The model packs two 16-bit values that
  // the grid splits with LOWORD and HIWORD, and the row is sent in lParam.
  if (std::optional<std::uint32_t> wParam = model_.Release())
    PostMessageA(GetParent(hwnd_), UM_TIMELINE_EDGE_DRAGGED, *wParam, row_);
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
  ReleaseCapture();
}

void TimelineRowBar::OnKillFocus(HWND) {
  Default();
  // Losing focus ends a band as phase 2 with no key flags and point (0, 0).
  if (banding_) {
    banding_ = false;
    SendMessageA(GetParent(hwnd_), UM_TIMELINE_BAND, 2, 0);
  }
  if (moving_) {
    moving_ = false;
    // This is sent as a preview (lParam 1) with zero offset, so the bars return to where they were
    // and no time change reaches the owner.
    SendMessageA(GetParent(hwnd_), UM_TIMELINE_MOVE_CHOSEN, 0, 1);  // the preview ends, unmoved
  }
  // The model is told to drop any edge drag it holds.
  model_.FocusLost();
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
}

bool TimelineRowHeader::Create(HWND grid, int row) {
  row_ = row;
  // The header's control id is its row number; row bars are created with id 0.
  return winui::Window::Create("ZunoTimelineRowHeader", WS_CHILD | WS_VISIBLE, 0, grid,
                        ToRect(TimelineRowHeaderRect(row)), row);
}

void TimelineRowHeader::Set(const std::string& text, bool highlighted, bool placeholder) {
  text_ = text;
  highlighted_ = highlighted;
  placeholder_ = placeholder;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void TimelineRowHeader::OnPaint() {
  winui::BufferedPaint canvas(hwnd_);
  RECT client = canvas.Client();
  FillRect(canvas.Get(), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Placeholder rows show a white box in place of a key name.
  if (placeholder_) {
    RECT box{5, 2, 25, client.bottom - 2};
    FillRect(canvas.Get(), &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  } else {
    winui::Font font = MakeFont(kSkinFace, 12, 7, FW_NORMAL);
    winui::Selection selection(canvas.Get(), font.Get());
    if (highlighted_) {
      SIZE size{};
      // The highlight is sized to the text's extent in the selected font and drawn at the same
      // origin, (5, 2), as the text.
      GetTextExtentPoint32A(canvas.Get(), text_.c_str(), static_cast<int>(text_.size()), &size);
      winui::Brush highlight(CreateSolidBrush(0xE39B2F));
      RECT r{5, 2, 5 + size.cx, 2 + size.cy};
      FillRect(canvas.Get(), &r, highlight.Get());
    }
    SetBkMode(canvas.Get(), TRANSPARENT);
    SetTextColor(canvas.Get(), 0xFFFFFF);
    TextOutA(canvas.Get(), 5, 2, text_.c_str(), static_cast<int>(text_.size()));
  }
  canvas.CopyTo();
}

void TimelineRowHeader::OnLeftButtonUp(POINT, UINT keys) {
  // The mouse-key flags travel in wParam, so the grid can tell Ctrl- and Shift-clicks apart.
  PostMessageA(GetParent(hwnd_), UM_TIMELINE_HEADER_CLICKED, keys, row_);
}

bool TimelineGrid::Create(const RECT& rect, HWND parent, int id, const ScrollSkin& scrollSkin,
                          KeyNamer keyName, bool border) {
  // Both fields are set before the window is created, because OnCreate, which runs inside Create,
  // applies the skin and calls Refresh, which names keys.
  scrollSkin_ = scrollSkin;
  keyName_ = keyName ? std::move(keyName) : KeyNamer(&HexKeyName);
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | (border ? WS_BORDER : 0);
  return winui::Window::Create("ZunoTimelineGrid", style, 0, parent, rect, id);
}

bool TimelineGrid::OnCreate() {
  Default();
  face_ = LoadBitmapResource(kTimelineFaceBitmap);
  mask_ = LoadBitmapResource(kTimelineMaskBitmap);
  // Rows are numbered from 1 for layout, and stored from index 0.
  for (int r = 1; r <= kTimelineRows; ++r) {
    bars_[r - 1].Create(hwnd_, r);
    headers_[r - 1].Create(hwnd_, r);
  }
  vScroll_.Create(WS_VISIBLE | SBS_VERT, ToRect(kTimelineVScrollRect), hwnd_, kTimelineVScrollId);
  hScroll_.Create(WS_VISIBLE | SBS_HORZ, ToRect(kTimelineHScrollRect), hwnd_, kTimelineHScrollId);
  vScroll_.SetSkin(scrollSkin_);
  hScroll_.SetSkin(scrollSkin_);
  // Only a grid without a border is cut to its mask's shape.
  if (!(GetWindowLongA(hwnd_, GWL_STYLE) & WS_BORDER)) ShapeWindow(hwnd_, mask_.Get(), 0xFFFFFF);
  Refresh();
  return true;
}

void TimelineGrid::Refresh() {
  auto apply = [](SkinScrollBar& bar, const ScrollSettings& s) {
    // The range, page and position are sent in one SCROLLINFO, with redraw requested through
    // wParam TRUE.
    SCROLLINFO info{sizeof info,
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    s.minimum,
                    s.maximum,
                    static_cast<UINT>(s.page),
                    s.position,
                    0};
    SendMessageA(bar.hwnd(), SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
  };
  apply(vScroll_, model_.VerticalScroll());
  apply(hScroll_, model_.HorizontalScroll());
  const auto rows = model_.Rows();
  for (int r = 0; r < kTimelineRows; ++r) {
    bars_[r].Show(rows[r]);
    // A used row shows its key name, or empty text when it is a placeholder. An unused row gets an
    // empty, unhighlighted header.
    if (rows[r].used)
      headers_[r].Set(rows[r].placeholder ? std::string() : keyName_(rows[r].key),
                      rows[r].highlighted, rows[r].placeholder);
    else
      headers_[r].Set({}, false, false);
  }
}

void TimelineGrid::RepaintLabels() {
  const RECT strip = ToRect(kTimelineLabelStrip);
  // Only the label strip is invalidated. OnPaint redraws the face and all labels, and
  // WS_CLIPCHILDREN keeps the row windows out of the paint.
  InvalidateRect(hwnd_, &strip, FALSE);
}

void TimelineGrid::SetBars(std::span<const TimelineBar> bars) {
  model_.SetBars(bars);
  Refresh();
}

void TimelineGrid::Choose(std::vector<int> indices) {
  model_.Choose(std::move(indices));
  Refresh();
}

void TimelineGrid::SetGhosts(std::span<const TimelineBar> ghosts) {
  model_.SetGhosts(ghosts);
  Refresh();
}

int TimelineGrid::AddBar() {
  const int index = model_.AddBar();
  // A negative index means no bar was added, and nothing is refreshed.
  if (index >= 0) Refresh();
  return index;
}

int TimelineGrid::DeleteSelectedBar() {
  const int result = model_.DeleteSelectedBar();
  // A zero result means nothing changed, so no refresh is done.
  if (result) Refresh();
  return result;
}

int TimelineGrid::SetBarKey(int index, int key) {
  const int result = model_.SetBarKey(index, key);
  if (result) Refresh();
  return result;
}

void TimelineGrid::ZoomIn() {
  model_.ZoomIn();
  // Zooming changes the time labels as well as the bars, so the label strip is repainted before
  // Refresh.
  RepaintLabels();
  Refresh();
}

void TimelineGrid::ZoomOut() {
  model_.ZoomOut();
  RepaintLabels();
  Refresh();
}

void TimelineGrid::OnPaint() {
  winui::BufferedPaint canvas(hwnd_);
  DrawBitmap(canvas.Get(), face_.Get(), 0, 0);
  winui::Font font = MakeFont("Arial", 12, 7, FW_BOLD);
  winui::Selection selection(canvas.Get(), font.Get());
  SetBkMode(canvas.Get(), TRANSPARENT);
  SetTextColor(canvas.Get(), 0xFFFFFF);
  const auto labels = model_.TimeLabels();
  for (int k = 0; k < kTimelineLabelCount; ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", labels[k]);
    const LabelOrigin at = TimelineLabelOrigin(k);
    TextOutA(canvas.Get(), at.x, at.y, text, static_cast<int>(std::strlen(text)));
  }
  canvas.CopyTo();
}

void TimelineGrid::OnScroll(bool vertical, int code, int position, HWND) {
  if (vertical) {
    model_.OnVerticalScroll(code, position);
  } else {
    model_.OnHorizontalScroll(code, position);
    // Only horizontal scrolling changes the time labels.
    RepaintLabels();
  }
  Refresh();
}

LRESULT TimelineGrid::OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UM_TIMELINE_EDGE_DRAGGED:
      // The two 16-bit halves packed by the row bar's model are unpacked here, with the row from
      // lParam.
      model_.OnEdgeDragged(LOWORD(wParam), HIWORD(wParam), static_cast<int>(lParam));
      return 0;
    case UM_TIMELINE_HEADER_CLICKED:
      model_.OnHeaderClicked(static_cast<int>(lParam), (wParam & MK_CONTROL) != 0,
                             (wParam & MK_SHIFT) != 0);
      Refresh();
      return 0;
    case UM_TIMELINE_MOVE_CHOSEN: {
      const int pixels = static_cast<int>(static_cast<LPARAM>(wParam));
      // While dragging, only the row bars are updated. The scroll bars and headers keep their
      // state until the drop.
      if (lParam != 0) {  // still dragging: the chosen bars are shown where they would land
        model_.PreviewMove(pixels);
        const auto rows = model_.Rows();
        for (int r = 0; r < kTimelineRows; ++r) bars_[r].Show(rows[r]);
        return 0;
      }
      // The preview offset is cleared before the refresh, so the bars show their stored times
      // until the owner applies the move.
      model_.PreviewMove(0);
      Refresh();
      // The owner changes the times: a move is a change of timing like the others.
      if (const int ms = model_.PixelsToMs(pixels); ms != 0)
        SendMessageA(GetParent(hwnd_), UM_TIMELINE_MOVE_CHOSEN,
                     static_cast<WPARAM>(static_cast<LPARAM>(ms)), 0);
      return 0;
    }
    case UM_TIMELINE_BAND: {
      // The row under the pointer (clamped to the grid's rows), and the pointer within it.
      const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
      const Rect first = TimelineRowBarRect(1), second = TimelineRowBarRect(2);
      // The row pitch is the distance between the first two rows' tops. Say the first top is 20
      // and the second is 34: y = 50 gives (50 − 20) / 14 + 1 = 3. Division truncates toward zero,
      // so points up to one pitch above the first row still give row 1.
      const int row = (y - first.top) / (second.top - first.top) + 1;
      const int phase = static_cast<int>(wParam & 0xFF);
      if (phase == 0) model_.BeginBand(row, x - first.left);
      if (phase == 1) model_.DragBand(row, x - first.left);
      // Only the end phase reads the key flags: Ctrl held at release is passed to EndBand.
      if (phase == 2) model_.EndBand(((wParam >> 8) & MK_CONTROL) != 0);
      Refresh();
      return 0;
    }
    default:
      return Default();
  }
}

}  // namespace zuno::skin::win32
