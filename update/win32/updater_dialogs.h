// The updater's windows: the four small dialogs (question, notice, failure, success) and the
// download dialog with its progress bar and its two worker threads.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "core/win32/driver_win32.h"
#include "core/win32/system_clock.h"
#include "skin/win32/bitmap_button.h"
#include "skin/win32/skinned_dialog.h"
#include "update/firmware_image.h"
#include "winui/handles.h"

namespace zuno::update::win32 {

inline constexpr const char* kDownloadTitle = "KORVAN Zuno Firmware update";
inline constexpr const char* kSuccessTitle = "Zuno firmware upgrade success";

// One of the four small dialogs. OK ends it with IDOK; Cancel and the close button with
// IDCANCEL; Enter and Escape do nothing.
class MessageDialog : public skin::win32::SkinnedDialog {
 public:
  enum class Kind { kQuestion, kNotice, kFailure, kSuccess };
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
// the keyboard's return and restarts the service when it closes.
class DownloadDialog : public skin::win32::SkinnedDialog {
 public:
  // `updaterDirectory` and `installDirectory` end with their separator.
  DownloadDialog(std::string updaterDirectory, std::string installDirectory);
  ~DownloadDialog() override;

 protected:
  bool OnInitDialog() override;
  bool CreateControls() override;
  void OnPaintFace(HDC dc) override;
  bool OnKeyBeforeDialog(UINT key, HWND target) override;
  void OnTimer(UINT_PTR id) override;
  LRESULT OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

 private:
  void StartDownload();
  void ShowFailure(std::string note = "");
  void DownloadLoop();
  void ReadEvents();
  void StopWorkers();

  std::string updaterDirectory_;
  std::string installDirectory_;
  std::string imagePath_;
  std::string versionText_;
  zuno::win32::Win32Driver driver_;
  zuno::win32::SystemClock clock_;
  bool driverOpen_ = false;
  FirmwareImage image_;
  std::atomic<bool> exit_{false};
  // The keyboard reported its return since the download began (the event reader sets it
  // before it looks for the success dialog, which reads it once it carries its title).
  std::atomic<bool> keyboardBack_{false};
  bool restartService_ = false;
  winui::UniqueHandle semaphore_;
  winui::UniqueHandle startEvent_;
  std::thread downloader_;
  std::thread reader_;
  skin::win32::BitmapButton close_;
  HWND progress_ = nullptr;
  winui::Font font_;
};

}  // namespace zuno::update::win32
