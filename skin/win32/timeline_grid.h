// `TimelineGrid`: the advanced macro editor's time chart. One row per key press, its bar from
// the press to the release time on a zoomable, scrollable millisecond axis; row headers name
// the keys and select a row; a bar's edges are dragged to change its times.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <span>
#include <string>

#include "skin/timeline_grid_model.h"
#include "skin/win32/skin_scroll_bar.h"
#include "winui/gdi.h"
#include "winui/window.h"

namespace zuno::skin::win32 {

// One row's bar (`TimelineRowBar`): shows the bar and lets the user drag its two edges.
class TimelineRowBar : public winui::Window {
 public:
  bool Create(HWND grid, int row);
  void Show(const TimelineRowView& view);
  const TimelineRowBarModel& model() const { return model_; }

 protected:
  bool OnEraseBackground(HDC) override { return true; }
  void OnPaint() override;
  void OnLeftButtonDown(POINT point, UINT keys) override;
  void OnMouseMove(POINT point, UINT keys) override;
  void OnLeftButtonUp(POINT point, UINT keys) override;
  void OnKillFocus(HWND next) override;
  bool OnSetCursor(HWND window, UINT hitTest) override;

 private:
  // Tells the grid where a rubber band's pointer is.
  void Band(int phase, POINT point, UINT keys);

  TimelineRowBarModel model_;
  TimelineRowView view_;
  bool banding_ = false;
  bool moving_ = false;  // a chosen bar is dragged along, and the other chosen with it
  int moveFrom_ = 0;
  int row_ = 0;
};

// One row's header (`TimelineRowHeader`): the key's name, highlighted for the selected row,
// or a white box while the row has no key yet. A click selects the row.
class TimelineRowHeader : public winui::Window {
 public:
  bool Create(HWND grid, int row);
  void Set(const std::string& text, bool highlighted, bool placeholder);
  const std::string& text() const { return text_; }
  bool highlighted() const { return highlighted_; }
  bool placeholder() const { return placeholder_; }

 protected:
  bool OnEraseBackground(HDC) override { return true; }
  void OnPaint() override;
  void OnLeftButtonUp(POINT point, UINT keys) override;

 private:
  std::string text_;
  bool highlighted_ = false;
  bool placeholder_ = false;
  int row_ = 0;
};

class TimelineGrid : public winui::Window {
 public:
  // The owner names the keys (HID usages) shown in the headers.
  using KeyNamer = std::function<std::string(int key)>;

  // With a border the grid is a framed rectangle; without one its mask shapes it.
  bool Create(const RECT& rect, HWND parent, int id, const ScrollSkin& scrollSkin,
              KeyNamer keyName, bool border = false);
  void SetBars(std::span<const TimelineBar> bars);
  // A test play's times of the bars, drawn as a line under each (none: no lines).
  void SetGhosts(std::span<const TimelineBar> ghosts);
  // The bars a change of timing acts on.
  void Choose(std::vector<int> indices);
  int GetBars(std::span<TimelineBar> out) const { return model_.GetBars(out); }
  int AddBar();
  int DeleteSelectedBar();
  int SetBarKey(int index, int key);
  void ZoomIn();
  void ZoomOut();

  const TimelineGridModel& model() const { return model_; }
  TimelineRowBar& rowBar(int row) { return bars_[row - 1]; }
  TimelineRowHeader& rowHeader(int row) { return headers_[row - 1]; }
  SkinScrollBar& horizontalBar() { return hScroll_; }
  SkinScrollBar& verticalBar() { return vScroll_; }

 protected:
  bool OnCreate() override;
  bool OnEraseBackground(HDC) override { return true; }
  void OnPaint() override;
  void OnScroll(bool vertical, int code, int position, HWND bar) override;
  LRESULT OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Refresh();
  void RepaintLabels();

  TimelineGridModel model_;
  std::array<TimelineRowBar, kTimelineRows> bars_;
  std::array<TimelineRowHeader, kTimelineRows> headers_;
  SkinScrollBar hScroll_;
  SkinScrollBar vScroll_;
  ScrollSkin scrollSkin_;
  KeyNamer keyName_;
  winui::Bitmap face_;
  winui::Bitmap mask_;
};

}  // namespace zuno::skin::win32
