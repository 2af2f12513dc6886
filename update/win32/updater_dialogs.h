// The updater's windows: the four small dialogs (question, notice, failure, success) and the
// download dialog, the update's window, with its progress bar.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/win32/device_event_reader.h"
#include "skin/control_messages.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/skinned_dialog.h"
#include "update/firmware_update.h"
#include "winui/message_thread.h"

namespace zuno::update::win32 {

// The updater's own messages, from its download thread and its device watch to its dialogs.
inline constexpr unsigned UM_DOWNLOAD_PROGRESS = 1424;  // wParam the block just sent
inline constexpr unsigned UM_DOWNLOAD_FINISHED = 1426;  // lParam 1 success, 0 failure
inline constexpr unsigned UM_KEYBOARD_BACK = 1428;      // → success dialog: the keyboard returned
// ... and from the download dialog to its threads.
inline constexpr unsigned TM_DOWNLOAD = 1430;  // the download thread: run the download
static_assert(MessagesDistinct(kControlMessages, kProgramMessages,
                               std::array{UM_DOWNLOAD_PROGRESS, UM_DOWNLOAD_FINISHED,
                                          UM_KEYBOARD_BACK, TM_DOWNLOAD}),
              "an updater message shares its number with a control's or a program's");

inline constexpr const char* kDownloadTitle = "KORVAN Zuno Firmware update";
inline constexpr const char* kSuccessTitle = "Zuno firmware upgrade success";

// One of the small dialogs. OK ends it with IDOK; Cancel and the close button with
// IDCANCEL; Enter and Escape do nothing. The stop question (whether to stop a download
// that runs) has the question's buttons.
class MessageDialog : public skin::win32::SkinnedDialog {
 public:
  enum class Kind { kQuestion, kNotice, kFailure, kSuccess, kStopQuestion };
  // `note` is painted over the face, below its own text (empty: nothing). The success
  // dialog's buttons wake when `keyboardBack` is already set as it opens, or when
  // UM_KEYBOARD_BACK arrives.
  explicit MessageDialog(Kind kind, std::string note = "", const std::atomic<bool>* keyboardBack = nullptr);

 protected:
  bool OnInitDialog() override;
  bool CreateControls() override;
  void OnPaintFace(HDC dc) override;
  bool OnKeyBeforeDialog(UINT key, HWND target) override;
  // The success dialog hears the keyboard's return (UM_KEYBOARD_BACK): both buttons wake.
  LRESULT OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void EnableButtons();

  Kind kind_;
  std::string note_;
  const std::atomic<bool>* keyboardBack_;
  skin::win32::BitmapButton ok_;
  skin::win32::BitmapButton cancel_;
  skin::win32::BitmapButton close_;
};

// The download: the update's window. It starts the update, shows the download's progress and
// tells the user what the update reports; the download and the event reader run on message
// threads of their own. On success it waits in the success dialog for the keyboard's return and
// closes.
class DownloadDialog : public skin::win32::SkinnedDialog, private UpdateObserver {
 public:
  // `updaterDirectory` and `installDirectory` end with their separator.
  DownloadDialog(std::string updaterDirectory, std::string installDirectory);
  ~DownloadDialog() override;

  // The update, its ports and what its threads wait on. The threads own it with the dialog: a
  // thread held in a driver call that never returns is left behind when the updater closes, and
  // finds all of it still there should the call come back before the process ends.
  struct Session;

 protected:
  bool OnInitDialog() override;
  bool CreateControls() override;
  void OnPaintFace(HDC dc) override;
  bool OnKeyBeforeDialog(UINT key, HWND target) override;
  void OnTimer(UINT_PTR id) override;
  LRESULT OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The close button, and WM_CLOSE through the dialog manager.
  void OnCancel() override;
  void OnDestroy() override;

 private:
  // What the update reports, on the dialog's thread.
  void DownloadStarting(std::uint32_t imageLength) override;
  void Failed(const std::string& note) override;
  void Succeeded() override;
  bool AskToStop() override;
  void WithdrawStopQuestion() override;
  void DownloadStopped() override;
  // ... and from its threads: posted to the dialog.
  void BlockSent(int block) override;
  void DownloadEnded(bool done) override;
  void KeyboardBack() override;

  void StartWorkers();
  // Stops the update and waits for its two workers, for a bounded time. False when one is still
  // held (in a driver call): it is left to the end of the process.
  bool StopWorkers();

  std::string updaterDirectory_;
  std::string installDirectory_;
  std::string imagePath_;
  std::string versionText_;
  std::shared_ptr<Session> session_;
  std::unique_ptr<winui::MessageThread> downloader_;
  zuno::win32::DeviceEventReader reader_{"ZunoUpdate"};
  bool workersEnded_ = true;
  // The stop question while it is shown.
  MessageDialog* stopQuestion_ = nullptr;
  skin::win32::BitmapButton close_;
  winui::Window progress_;  // the platform's progress bar
  winui::Font font_;
};

}  // namespace zuno::update::win32
