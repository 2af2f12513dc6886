// `MacroManagerDialog` ("Zuno Macro Manager"): the macro library's sets and macros, and the
// chosen macro in one of two editor panels, the basic editor (a list of events, recorded from
// the keyboard) or the timeline editor. Every change acts on the library at once; the opener
// saves the library when the dialog ends with OK and reloads it from its file otherwise.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "core/config_model.h"
#include "option/macros/macro_history.h"
#include "option/macros/macro_library.h"
#include "option/macros/macro_manager_model.h"
#include "option/macros/win32/macro_editor_panel.h"
#include "option/macros/win32/macro_event_list.h"
#include "option/macros/win32/macro_recorder_panel.h"
#include "option/macros/win32/macro_timeline_panel.h"
#include "option/macros/win32/test_player.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/display_controls.h"
#include "skin/win32/skin_scroll_bar.h"
#include "skin/win32/skinned_dialog.h"

namespace zuno::option::win32 {

inline constexpr const char* kMacroManagerTitle = "Zuno Macro Manager";

class MacroManagerDialog : public skin::win32::SkinnedDialog {
 public:
  // `editingKey` is the record of the key whose menu opened the manager; `preferredSet` the
  // set whose "Edit Macro..." was chosen (-1 for "Create New Macro...", which opens with no
  // set chosen: `newMacro`).
  MacroManagerDialog(MacroLibrary& library, const KeyRecord& editingKey, int preferredSet,
                     bool newMacro);

  int setIndex() const { return model_.set(); }
  int macroIndex() const { return model_.macro(); }
  bool basicEditorShown() const { return switch_.checked(); }
  MacroRecorderPanel& recorder() { return recorder_; }
  MacroAdvancedEditorPanel& timeline() { return timeline_; }
  MacroEventList& names() { return names_; }
  const std::string& selectorCaption() const { return caption_; }
  // The test play of the macro as the shown editor has it, unsaved edits included; Stop
  // while it plays. The measurement goes to both editors when it ends.
  void TestPlayClicked();
  bool testPlaying() const { return player_.running(); }
  const std::optional<TestPlayReport>& lastTestPlay() const { return lastTestPlay_; }
  // Test plays ended and shown since the manager opened (another thread may ask).
  int testPlays() const { return testPlays_; }

 protected:
  bool CreateControls() override;
  bool OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;
  void OnCommand(int id, int code, HWND control) override;
  void OnListEditDone(int index) override;
  bool OnKeyBeforeDialog(UINT key, HWND target) override;
  void OnOk() override;
  void OnDestroy() override;
  LRESULT OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void EnableManagerControls(bool enable);
  void SelectSet(int set);
  void LoadEditors();
  void OpenSetMenu();
  void AddSet();
  void DeleteSet();
  void NewMacro();
  void DeleteMacro();
  // The list shows the model's choice of macro.
  void SelectChosenMacro();
  void SwitchEditor();
  void TestPlayEnded();
  bool Capturing() const { return recorder_.recording() || timeline_.capturing(); }

  MacroLibrary& library_;
  MacroManagerModel model_;
  int preferredSet_;
  bool newMacro_;
  std::string caption_;
  MacroHistories histories_;
  MacroEditorContext context_;
  skin::win32::LoadedScrollSkin scrollSkin_;
  skin::win32::BitmapButton ok_, cancel_, close_, selector_, new_, delete_, switch_, test_;
  skin::win32::TextLabel label_;
  MacroEventList names_;
  MacroRecorderPanel recorder_;
  MacroAdvancedEditorPanel timeline_;
  TestPlayer player_;
  std::optional<TestPlayReport> lastTestPlay_;
  std::atomic<int> testPlays_{0};
};

}  // namespace zuno::option::win32
