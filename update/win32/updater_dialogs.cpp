#include "update/win32/updater_dialogs.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include "core/config_store.h"
#include "core/trace.h"
#include "core/win32/driver_win32.h"
#include "core/win32/handles.h"
#include "core/win32/system_clock.h"
#include "skin/win32/bitmaps.h"
#include "skin/win32/fonts.h"
#include "update/win32/update_ports.h"
#include "update/win32/update_resources.h"

namespace zuno::update::win32 {
namespace {

constexpr UINT_PTR kStartTimer = 100;
constexpr COLORREF kTextColour = 0x6B6B6B;
constexpr COLORREF kBarBackground = 0xA1A1A1;
constexpr COLORREF kBarColour = 0xBF893C;
constexpr RECT kProgressRect = {43, 181, 479, 198};
constexpr int kProgressLast = 127;
// How long closing waits for the workers. A download ends at its next wait (100 ms at most)
// once told to; a worker not back by then is held in a driver call that may never return.
constexpr DWORD kWorkerStopMs = 2000;
constexpr SIZE_T kReaderStackSize = 4096;
constexpr SIZE_T kDownloaderStackSize = 8192;

struct Face {
  int background;
  const char* ok;  // the OK button's spec string
};

Face FaceOf(MessageDialog::Kind kind) {
  switch (kind) {
    case MessageDialog::Kind::kQuestion:
      return {kBmpQuestionFace, "BUTTON_OK,72,160,60,28,"};
    case MessageDialog::Kind::kNotice:
      return {kBmpNoticeFace, "BUTTON_OK,120,160,55,28,"};
    case MessageDialog::Kind::kFailure:
      return {kBmpFailureFace, "BUTTON_OK,120,160,55,28,"};
    case MessageDialog::Kind::kStopQuestion:
      return {kBmpStopQuestionFace, "BUTTON_OK,72,160,60,28,"};
    case MessageDialog::Kind::kSuccess:
    default:
      return {kBmpSuccessFace, "BUTTON_OK,120,160,55,28,"};
  }
}

bool HasCancel(MessageDialog::Kind kind) {
  return kind == MessageDialog::Kind::kQuestion || kind == MessageDialog::Kind::kStopQuestion;
}

// A message thread that runs `job` for every `message` posted to it and sets `ended` as it
// ends; none when it could not start. The thread's loop keeps exceptions from its entry.
std::unique_ptr<winui::MessageThread> StartWorker(UINT message, std::function<void()> job,
                                                  HANDLE ended, SIZE_T stackSize) {
  auto thread = std::make_unique<winui::MessageThread>();
  winui::MessageThread::Hooks hooks;
  hooks.tearDown = [ended] { SetEvent(ended); };
  const bool started = thread->Start(
      [message, job = std::move(job)](UINT posted, WPARAM, LPARAM) {
        if (posted == message) job();
      },
      std::move(hooks), stackSize);
  return started ? std::move(thread) : nullptr;
}

void CentreOnScreen(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// "Firmware Update V1.07" for the version the updater ships.
std::string VersionText(const std::string& installDirectory) {
  const int version = ReadUpdaterFirmwareVersion(installDirectory);
  char text[48];
  std::snprintf(text, sizeof text, "Firmware Update V%d.%02d", version < 0 ? 0 : version / 100,
                version < 0 ? 0 : version % 100);
  return text;
}

}  // namespace

MessageDialog::MessageDialog(Kind kind, std::string note, const std::atomic<bool>* keyboardBack)
    : SkinnedDialog(kBmpSmallMask, FaceOf(kind).background),
      kind_(kind),
      note_(std::move(note)),
      keyboardBack_(keyboardBack) {}

bool MessageDialog::OnInitDialog() {
  if (!SkinnedDialog::OnInitDialog()) return false;
  if (kind_ == Kind::kSuccess) {
    SetWindowTextA(hwnd_, kSuccessTitle);
    // A keyboard that restarted before this dialog had its title found no one to tell.
    if (keyboardBack_ != nullptr && *keyboardBack_) EnableButtons();
  }
  skin::win32::SetWindowIcons(hwnd_, kIconUpdater);
  return true;
}

void MessageDialog::EnableButtons() {
  EnableWindow(ok_.hwnd(), TRUE);
  EnableWindow(close_.hwnd(), TRUE);
}

bool MessageDialog::CreateControls() {
  using skin::win32::CreateBitmapButton;
  if (!CreateBitmapButton(hwnd_, ok_, FaceOf(kind_).ok, kOkFaces, false) ||
      !CreateBitmapButton(hwnd_, close_, "BUTTON_EXIT,278,4,22,22,", kCloseFaces, false))
    return false;
  if (HasCancel(kind_) &&
      !CreateBitmapButton(hwnd_, cancel_, "BUTTON_CANCEL,137,160,100,28,", kCancelFaces, false))
    return false;
  EndOnClick(ok_.hwnd(), IDOK);
  EndOnClick(close_.hwnd(), IDCANCEL);
  EndOnClick(cancel_.hwnd(), IDCANCEL);
  // The user leaves the success dialog only once the keyboard is back.
  if (kind_ == Kind::kSuccess) {
    EnableWindow(ok_.hwnd(), FALSE);
    EnableWindow(close_.hwnd(), FALSE);
  }
  return true;
}

void MessageDialog::OnPaintFace(HDC dc) {
  if (note_.empty()) return;
  RECT line = {12, 126, 291, 156};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0x3C9CFF);
  winui::Font font = skin::win32::MakeFont("Arial", 13, 0, FW_NORMAL);
  HGDIOBJ old = SelectObject(dc, font.Get());
  DrawTextA(dc, note_.c_str(), -1, &line, DT_CENTER | DT_WORDBREAK);
  SelectObject(dc, old);
}

bool MessageDialog::OnKeyBeforeDialog(UINT key, HWND) { return key == VK_RETURN || key == VK_ESCAPE; }

LRESULT MessageDialog::OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != UM_KEYBOARD_BACK || kind_ != Kind::kSuccess) return SkinnedDialog::OnPrivateMessage(message, wParam, lParam);
  EnableButtons();
  return 0;
}

struct DownloadDialog::Session {
  Session(const std::string& imagePath, const std::string& installDirectory,
          UpdateObserver& observer)
      : service(installDirectory),
        settings(installDirectory),
        update(driver, clock, service, settings, observer, imagePath) {}

  zuno::win32::Win32Driver driver;
  zuno::win32::SystemClock clock;
  ServiceWindow service;
  InstalledSettings settings;
  FirmwareUpdate update;
  // Set by the download thread as it ends.
  UniqueHandle downloaderEnded{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
};

DownloadDialog::DownloadDialog(std::string updaterDirectory, std::string installDirectory)
    : SkinnedDialog(kBmpDownloadMask, kBmpDownloadFace),
      updaterDirectory_(std::move(updaterDirectory)),
      installDirectory_(std::move(installDirectory)) {}

DownloadDialog::~DownloadDialog() { StopWorkers(); }

bool DownloadDialog::CreateControls() {
  if (!skin::win32::CreateBitmapButton(hwnd_, close_, "BUTTON_EXIT,497,4,22,22,", kCloseFaces,
                                       false))
    return false;
  OnClicked(close_.hwnd(), [this] { OnCancel(); });
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  if (!progress_.CreateControl(PROGRESS_CLASSA, WS_CHILD | WS_VISIBLE, 0, hwnd_, kProgressRect))
    return false;
  // A themed progress bar draws in the theme's colours and ignores the skin's: the bar is
  // drawn plain, in the colours below.
  SetWindowTheme(progress_.hwnd(), L" ", L" ");
  SendMessageA(progress_.hwnd(), PBM_SETBKCOLOR, 0, kBarBackground);
  SendMessageA(progress_.hwnd(), PBM_SETBARCOLOR, 0, kBarColour);
  SendMessageA(progress_.hwnd(), PBM_SETRANGE32, 0, kProgressLast);
  SendMessageA(progress_.hwnd(), PBM_SETSTEP, 1, 0);
  SendMessageA(progress_.hwnd(), PBM_SETPOS, 0, 0);
  font_ = skin::win32::MakeFont("Arial", 13, 0, FW_NORMAL);
  return true;
}

bool DownloadDialog::OnInitDialog() {
  if (!SkinnedDialog::OnInitDialog()) return false;
  imagePath_ = FirmwareImagePath(updaterDirectory_);
  versionText_ = VersionText(installDirectory_);
  CentreOnScreen(hwnd_);
  session_ =
      std::make_shared<Session>(imagePath_, installDirectory_, static_cast<UpdateObserver&>(*this));
  StartWorkers();
  session_->update.Begin(reader_.SemaphoreWord());
  SetWindowTextA(hwnd_, kDownloadTitle);
  skin::win32::SetWindowIcons(hwnd_, kIconUpdater);
  SetTimer(hwnd_, kStartTimer, session_->clock.ScaledMs(1000), nullptr);
  return true;
}

void DownloadDialog::StartWorkers() {
  std::shared_ptr<Session> session = session_;
  // Each worker holds the session: one held in a driver call keeps what it uses.
  reader_.Start([session] { session->update.ReadEvent(); }, kReaderStackSize);
  downloader_ = StartWorker(
      TM_DOWNLOAD, [session] { session->update.Download(); }, session->downloaderEnded.Get(),
      kDownloaderStackSize);
  workersEnded_ = false;
}

void DownloadDialog::OnPaintFace(HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kTextColour);
  HGDIOBJ old = SelectObject(dc, font_.Get());
  TextOutA(dc, 377, 251, versionText_.c_str(), static_cast<int>(versionText_.size()));
  RECT path = {94, 131, 480, 147};
  DrawTextA(dc, imagePath_.c_str(), -1, &path, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_NOPREFIX);
  SelectObject(dc, old);
}

bool DownloadDialog::OnKeyBeforeDialog(UINT key, HWND) { return key == VK_ESCAPE || key == VK_RETURN; }

void DownloadDialog::OnTimer(UINT_PTR id) {
  if (id != kStartTimer) {
    Default();
    return;
  }
  KillTimer(hwnd_, kStartTimer);
  SendMessageA(progress_.hwnd(), PBM_SETPOS, 0, 0);
  progress_.RedrawNow();
  if (session_->update.StartDownload() && downloader_) downloader_->Post(TM_DOWNLOAD, 0, 0);
}

LRESULT DownloadDialog::OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == UM_DOWNLOAD_PROGRESS) {
    SendMessageA(progress_.hwnd(), PBM_SETPOS, wParam, 0);
    progress_.RedrawNow();
    return 0;
  }
  if (message == UM_DOWNLOAD_FINISHED) {
    session_->update.OnDownloadEnded(lParam == 1);
    return 0;
  }
  return SkinnedDialog::OnPrivateMessage(message, wParam, lParam);
}

void DownloadDialog::OnCancel() {
  if (!session_ || session_->update.RequestClose()) End(IDCANCEL);
}

void DownloadDialog::DownloadStarting(std::uint32_t imageLength) {
  SendMessageA(progress_.hwnd(), PBM_SETRANGE32, 0,
               static_cast<LPARAM>(imageLength / kLoaderBlockSize));
}

void DownloadDialog::Failed(const std::string& note) {
  MessageDialog failure(MessageDialog::Kind::kFailure, note);
  failure.RunModal(hwnd_);
}

void DownloadDialog::Succeeded() {
  MessageDialog success(MessageDialog::Kind::kSuccess, "", &session_->update.KeyboardIsBack());
  success.RunModal(hwnd_);
  PostMessageA(hwnd_, WM_CLOSE, 0, 0);
}

bool DownloadDialog::AskToStop() {
  MessageDialog question(MessageDialog::Kind::kStopQuestion);
  stopQuestion_ = &question;
  const INT_PTR answer = question.RunModal(hwnd_);
  stopQuestion_ = nullptr;
  return answer == IDOK;
}

void DownloadDialog::WithdrawStopQuestion() {
  if (stopQuestion_ != nullptr) stopQuestion_->End(IDCANCEL);
}

void DownloadDialog::DownloadStopped() { StopWorkers(); }

void DownloadDialog::BlockSent(int block) {
  PostMessageA(hwnd_, UM_DOWNLOAD_PROGRESS, static_cast<WPARAM>(block), 0);
}

void DownloadDialog::DownloadEnded(bool done) {
  PostMessageA(hwnd_, UM_DOWNLOAD_FINISHED, 0, done ? 1 : 0);
}

void DownloadDialog::KeyboardBack() {
  // The success dialog reads the flag the update set once it carries its title.
  if (HWND success = FindWindowA(nullptr, kSuccessTitle))
    PostMessageA(success, UM_KEYBOARD_BACK, 0, 0);
}

bool DownloadDialog::StopWorkers() {
  if (!downloader_ && !reader_.Started()) return workersEnded_;
  // The download ends at its next wait and the reader as it wakes; neither reports after this.
  session_->update.Stop();
  if (downloader_) downloader_->Post(WM_QUIT, 0, 0);
  const DWORD began = GetTickCount();
  bool ended = reader_.Stop(kWorkerStopMs);
  if (downloader_) {
    const DWORD spent = GetTickCount() - began;
    const DWORD left = spent < kWorkerStopMs ? kWorkerStopMs - spent : 0;
    if (WaitForSingleObject(session_->downloaderEnded.Get(), left) != WAIT_OBJECT_0) {
      Trace("ZunoUpdate: the download is held in a driver call; it ends with the process\n");
      // It runs on its thread's object, which holds the session it shares: both are left to
      // the end of the process instead of being waited for.
      static_cast<void>(downloader_.release());
      ended = false;
    }
    downloader_.reset();
  }
  workersEnded_ = ended;
  return ended;
}

void DownloadDialog::OnDestroy() {
  KillTimer(hwnd_, kStartTimer);
  // Both workers wake and end; a download in progress ends at its next wait. A worker held in
  // a driver call holds the driver too: it is not closed under it, the process ends it. After a
  // successful update the service starts again.
  if (session_) session_->update.Finish(StopWorkers());
  SkinnedDialog::OnDestroy();
}

}  // namespace zuno::update::win32
