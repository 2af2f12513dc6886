// The updater's windows: the four small dialogs (question, notice, failure, success) and the
// download dialog with its progress bar and its two worker threads.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "core/win32/driver_win32.h"
#include "core/win32/handles.h"
#include "core/win32/system_clock.h"
#include "skin/control_messages.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/skinned_dialog.h"
#include "update/firmware_image.h"

namespace zuno::update::win32 {

// The updater's own messages, from its download thread and its device watch to its dialogs.
inline constexpr unsigned UM_DOWNLOAD_PROGRESS = 1424;  // wParam the block just sent
inline constexpr unsigned UM_DOWNLOAD_FINISHED = 1426;  // lParam 1 success, 0 failure
inline constexpr unsigned UM_KEYBOARD_BACK = 1428;      // → success dialog: the keyboard returned
static_assert(MessagesDistinct(kControlMessages, kProgramMessages,
                               std::array{UM_DOWNLOAD_PROGRESS, UM_DOWNLOAD_FINISHED,
                                          UM_KEYBOARD_BACK}),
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

// The download: closes the service, loads the image, backs the settings up, runs the
// download on its thread and shows its progress; on success waits in the success dialog for
// the keyboard's return and restarts the service when it closes. Closing it while the
// download runs asks first; stopped, it says how to finish.
class DownloadDialog : public skin::win32::SkinnedDialog {
 public:
  // `updaterDirectory` and `installDirectory` end with their separator.
  DownloadDialog(std::string updaterDirectory, std::string installDirectory);
  ~DownloadDialog() override;

  // What the two worker threads use. They own it with the dialog: a worker held in a
  // driver call that never returns is left behind when the updater closes, and finds all
  // of it still there should the call come back before the process ends.
  struct Workers {
    zuno::win32::Win32Driver driver;
    zuno::win32::SystemClock clock;
    std::atomic<bool> exit{false};
    std::atomic<bool> driverOpen{false};
    // The keyboard reported its return since the download began (the event reader sets it
    // before it looks for the success dialog, which reads it once it carries its title).
    std::atomic<bool> keyboardBack{false};
    HWND dialog = nullptr;  // set before the threads start
    UniqueHandle semaphore;
    UniqueHandle startEvent;
    // Written before the start event is signalled, only read after.
    FirmwareImage image;
  };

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
  void StartDownload();
  void ShowFailure(std::string note = "");
  void OnDownloadFinished(bool done);
  // Closes at once unless the download runs; then asks, and stops it if the user insists.
  void RequestClose();
  // Wakes both workers and waits for them, for a bounded time. False when one is still
  // held (in a driver call): it is left to the end of the process.
  bool StopWorkers();

  std::string updaterDirectory_;
  std::string installDirectory_;
  std::string imagePath_;
  std::string versionText_;
  std::shared_ptr<Workers> workers_;
  UniqueHandle downloader_;
  UniqueHandle reader_;
  bool workersEnded_ = true;
  // From the start event until the download's end was heard.
  bool downloading_ = false;
  // The stop question while it is shown, and a download's end heard meanwhile.
  MessageDialog* stopQuestion_ = nullptr;
  std::optional<bool> finishedWhileAsking_;
  bool restartService_ = false;
  skin::win32::BitmapButton close_;
  winui::Window progress_;  // the platform's progress bar
  winui::Font font_;
};

}  // namespace zuno::update::win32
