// `MacroAdvancedEditorPanel`, the macro manager's timeline editor: each key press with its
// release as a bar in the timeline grid, moved and stretched with the pointer. The bars are
// made from the library macro when it is loaded and written back into it only when the
// manager commits the panel (a switch to the basic editor, or OK).
#pragma once

#include <vector>

#include "core/win32/keyboard_layout_win32.h"
#include "option/keys/win32/key_capture_hook.h"
#include "option/macros/macro_history.h"
#include "option/macros/macro_timing.h"
#include "option/macros/test_play_report.h"
#include "option/macros/win32/macro_editor_panel.h"
#include "skin/timeline_grid_model.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/skin_scroll_bar.h"
#include "skin/win32/skinned_dialog.h"
#include "skin/win32/timeline_grid.h"

namespace zuno::option::win32 {

inline constexpr int kTimelineGridId = 4097;

class MacroAdvancedEditorPanel : public skin::win32::SkinnedDialog {
 public:
  MacroAdvancedEditorPanel(const MacroEditorContext& context,
                           const skin::win32::ScrollSkin& scrollSkin);
  void LoadMacro(int set, int macro);
  // Writes the grid's bars into the macro (an undo step when that changes it).
  void CommitBars();
  // Undo and redo take back what the grid changed since the macro was loaded first.
  void Undo() { StepHistory(true); }
  void Redo() { StepHistory(false); }
  bool capturing() const { return pendingBar_ >= 0; }
  // The events a test play plays: the grid's bars as a commit would write them.
  std::vector<KeyEvent> PlayedEvents() const;
  // A test play's measurement: each bar's played press and release beside it, while the bars
  // stay as they were played.
  void ShowTestPlay(const TestPlayReport& report);
  // A change of timing on the chosen bars (all when none is chosen), one undo step; false,
  // with the reason shown in the strip, when refused.
  bool ApplyTiming(BarTiming kind, int value);
  // The timing menu's command, asking for its value first where it needs one.
  void RunTimingCommand(unsigned command);
  skin::win32::TimelineGrid& grid() { return grid_; }

 protected:
  bool CreateControls() override;
  void OnPaintFace(HDC dc) override;
  void OnContextMenu(HWND window, POINT screen) override;
  LRESULT OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnCommand(int id, int code, HWND control) override;
  void OnHookKey(UINT virtualKey, bool released) override;
  void OnDestroy() override;

 private:
  void AddClicked();
  void StepHistory(bool undo);
  // The bars of the macro, shown and remembered as loaded.
  void ShowMacro();
  std::vector<skin::TimelineBar> GridBars() const;

  const MacroEditorContext& context_;
  const skin::win32::ScrollSkin& scrollSkin_;
  zuno::win32::Win32KeyboardLayout layout_;
  MacroRecord* macro_ = nullptr;
  // The bars as made from the macro: the grid differs from them once the user changed it.
  std::vector<skin::TimelineBar> loaded_;
  // The last test play's line, with the bars it was made of.
  std::string played_;
  bool refused_ = false;  // played_ is why a change of timing was refused
  std::vector<skin::TimelineBar> playedBars_;
  int pendingBar_ = -1;
  skin::win32::BitmapButton add_, delete_, zoomIn_, zoomOut_;
  skin::win32::TimelineGrid grid_;
  KeyCapture capture_;  // while a new bar waits for its key
};

}  // namespace zuno::option::win32
