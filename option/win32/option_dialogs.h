// The configuration application's short questions: small modal skinned dialogs whose text
// is their face. Confirmations and warnings (`QuestionDialog`), the name of a new macro set
// (`MacroSetNameDialog`) and the media player the player keys control (`MediaPlayerDialog`).
// Each ends with IDOK or IDCANCEL; the close button counts as Cancel.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "option/keys/media_players.h"
#include "option/macros/macro_library.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/bitmap_edit.h"
#include "skin/win32/skin_menu.h"
#include "skin/win32/skinned_dialog.h"

namespace zuno::option::win32 {

// The skin's OK, Cancel and close buttons at their control strings.
bool MakeOkButton(HWND dialog, skin::win32::BitmapButton& button, const char* spec);
bool MakeCancelButton(HWND dialog, skin::win32::BitmapButton& button, const char* spec);
bool MakeCloseButton(HWND dialog, skin::win32::BitmapButton& button, const char* spec);

enum class Question {
  kDeleteMacroSet,
  kDeleteMacro,
  kMacroSetNeeded,
  kLibraryUnreadable,
  kKeyboardWarning,
  kHddWarning,
  kDriverReset
};

class QuestionDialog : public skin::win32::SkinnedDialog {
 public:
  explicit QuestionDialog(Question question);

 protected:
  bool CreateControls() override;

 private:
  Question question_;
  skin::win32::BitmapButton ok_, cancel_, close_;
};

// The name for a new macro set: at most 15 characters; OK (or Enter anywhere) takes the
// name without the white space around it, and only when something is left and no set of
// `library` has that name yet (nor the library's own section name).
class MacroSetNameDialog : public skin::win32::SkinnedDialog {
 public:
  explicit MacroSetNameDialog(const MacroLibrary& library);
  const std::string& name() const { return name_; }

 protected:
  bool CreateControls() override;
  bool OnKeyBeforeDialog(UINT key, HWND target) override;
  void OnEditEnter() override { TakeName(); }
  void OnPaintFace(HDC dc) override;

 private:
  void TakeName();

  const MacroLibrary& library_;
  std::string name_;
  std::string refusal_;
  skin::win32::BitmapEdit edit_;
  skin::win32::BitmapButton yes_, no_, close_;
};

// A number for a change of macro timing: the question, the value offered first; OK (or Enter)
// takes the number only when `check` gives no reason to refuse it, and the reason shows
// under the box until the number is one the change takes.
class TimingValueDialog : public skin::win32::SkinnedDialog {
 public:
  TimingValueDialog(std::string question, int initial, std::function<std::string(int)> check);
  int value() const { return value_; }

 protected:
  bool CreateControls() override;
  bool OnKeyBeforeDialog(UINT key, HWND target) override;
  void OnEditEnter() override;
  void OnOk() override { TakeValue(); }
  void OnPaintFace(HDC dc) override;

 private:
  void TakeValue();

  std::string question_;
  int value_;
  std::function<std::string(int)> check_;
  std::string refusal_;
  bool staleEnter_ = false;  // Enter was down when the dialog opened
  skin::win32::BitmapEdit edit_;
  skin::win32::BitmapButton yes_, no_, close_;
};

// The media player the player keys control (`MediaPlayerName`), chosen from a popup menu
// under the player button.
class MediaPlayerDialog : public skin::win32::SkinnedDialog {
 public:
  explicit MediaPlayerDialog(int player);
  int player() const { return player_; }

 protected:
  bool CreateControls() override;
  void OnCommand(int id, int code, HWND control) override;

 private:
  void ShowChoice();
  void OpenMenu();

  int player_;
  skin::win32::BitmapButton ok_, cancel_, close_, choice_;
};

}  // namespace zuno::option::win32
