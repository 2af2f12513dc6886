// `MacroRecorderPanel`, the macro manager's basic editor: the chosen macro as a list of key
// strokes, mouse button events and delays; recording of the real keyboard through the key
// capture hook (the whole macro, or before or after a row); a context menu to insert delays
// and mouse events, edit delays and delete rows; undo and redo. Every change is written
// straight into the library macro.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/win32/keyboard_layout_win32.h"
#include "option/keys/win32/key_capture_hook.h"
#include "option/macros/macro_history.h"
#include "option/macros/macro_recording.h"
#include "option/macros/macro_timing.h"
#include "option/macros/test_play_report.h"
#include "option/macros/win32/macro_editor_panel.h"
#include "option/macros/win32/macro_event_list.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/skinned_dialog.h"

namespace zuno::option::win32 {

inline constexpr int kEventListId = 4096;

class MacroRecorderPanel : public skin::win32::SkinnedDialog {
 public:
  // The context and the manager that holds it outlive the panel.
  explicit MacroRecorderPanel(const MacroEditorContext& context);
  void LoadMacro(int set, int macro);
  bool recording() const { return model_.recording(); }
  void Undo() { StepHistory(true); }
  void Redo() { StepHistory(false); }
  // What the panel shows, for the tests: the list and the report of keys left held.
  MacroEventList& list() { return list_; }
  const std::string& report() const { return report_; }
  // The events a test play plays: the macro as the list shows it.
  std::vector<KeyEvent> PlayedEvents() const;
  // A test play's measurement, shown on the rows and under the report while the macro stays
  // as it was played.
  void ShowTestPlay(const TestPlayReport& report);
  std::string TestPlaySummary() const;

 protected:
  bool CreateControls() override;
  void OnPaintFace(HDC dc) override;
  void OnCommand(int id, int code, HWND control) override;
  void OnHookKey(UINT virtualKey, bool released) override;
  void OnListContext() override;
  void OnListEditDone(int index) override;
  bool OnKeyBeforeDialog(UINT key, HWND target) override;
  void OnDestroy() override;

 private:
  void StartRecordClicked();
  void StartRecording();
  void StopRecording();
  void ShowRecordFaces(bool recording);
  void Rebuild();
  void UpdateReport();
  void WriteBack(const MacroState& before);
  void RunCommand(unsigned command);
  void StepHistory(bool undo);
  // Set, scale or remove the delays of the selected events (of every event when one row or
  // none is selected): one undo step.
  void ChangeDelaysOf(const TimingCommand& timing);
  SelectedRow Selected() const;
  std::vector<SelectedRow> SelectedRows() const;

  const MacroEditorContext& context_;
  zuno::win32::Win32KeyboardLayout layout_;
  MacroRecorderModel model_;
  MacroRecord* macro_ = nullptr;
  // The macro as it was when the running recording started.
  MacroState beforeRecording_;
  std::string report_;
  std::optional<TestPlayReport> played_;
  std::vector<KeyEvent> playedEvents_;
  skin::win32::BitmapButton record_, delays_;
  MacroEventList list_;
  KeyCapture capture_;  // while recording
};

}  // namespace zuno::option::win32
