#include "update/win32/updater_dialogs.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <ctime>
#include <memory>

#include "core/config_store.h"
#include "core/event_words.h"
#include "core/ini_file.h"
#include "core/process_links.h"
#include "core/trace.h"
#include "skin/win32/bitmaps.h"
#include "skin/win32/fonts.h"
#include "update/firmware_download.h"
#include "update/settings_backup.h"
#include "update/win32/update_resources.h"

namespace zuno::update::win32 {
namespace {

constexpr UINT_PTR kStartTimer = 100;
constexpr COLORREF kTextColour = 0x6B6B6B;
constexpr COLORREF kBarBackground = 0xA1A1A1;
constexpr COLORREF kBarColour = 0xBF893C;
constexpr RECT kProgressRect = {43, 181, 479, 198};
constexpr int kProgressLast = 127;
constexpr std::uint32_t kKeyboardArrived = 0x70000001;
// How long closing waits for the workers. A download ends at its next wait (100 ms at most)
// once told to; a worker not back by then is held in a driver call that may never return.
constexpr DWORD kWorkerStopMs = 2000;
constexpr SIZE_T kReaderStackSize = 4096;
constexpr SIZE_T kDownloaderStackSize = 8192;
constexpr const char* kStoppedNote = "Stopped: the keyboard waits in its loader. Run the updater again to finish.";

using Workers = DownloadDialog::Workers;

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

// The download thread: one download each time the start event is signalled.
void DownloadLoop(Workers& w) {
  FirmwareDownload download(w.driver, w.clock, w.exit);
  while (!w.exit) {
    WaitForSingleObject(w.startEvent.Get(), INFINITE);
    if (w.exit) return;
    const bool done = download.DownloadFirmware(w.image, [&w](int block) {
      PostMessageA(w.dialog, UM_DOWNLOAD_PROGRESS, static_cast<WPARAM>(block), 0);
    });
    // A download the user stopped ends without a word: the dialog has said what happened.
    if (!w.exit) PostMessageA(w.dialog, UM_DOWNLOAD_FINISHED, 0, done ? 1 : 0);
  }
}

// The event reader: tells the success dialog when the keyboard is back.
void ReadEvents(Workers& w) {
  while (!w.exit) {
    WaitForSingleObject(w.semaphore.Get(), INFINITE);
    if (w.exit) return;
    std::uint32_t word = 0;
    if (w.driverOpen && w.driver.FetchEvent(word) && word == kKeyboardArrived) {
      w.keyboardBack = true;
      if (HWND success = FindWindowA(nullptr, kSuccessTitle)) PostMessageA(success, UM_KEYBOARD_BACK, 0, 0);
    }
  }
}

struct WorkerStart {
  std::shared_ptr<Workers> workers;
  void (*body)(Workers&);
};

DWORD WINAPI RunWorker(void* parameter) {
  std::unique_ptr<WorkerStart> start(static_cast<WorkerStart*>(parameter));
  try {
    start->body(*start->workers);
  } catch (...) {
    Trace("ZunoUpdate: a worker thread ended on an exception\n");
  }
  return 0;
}

// A thread running `body` that shares `workers`; none when it could not start.
UniqueHandle StartWorker(std::shared_ptr<Workers> workers, void (*body)(Workers&),
                         SIZE_T stackSize) {
  auto start = std::make_unique<WorkerStart>(WorkerStart{std::move(workers), body});
  UniqueHandle thread(CreateThread(nullptr, stackSize, &RunWorker, start.get(), 0, nullptr));
  if (thread) start.release();
  return thread;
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
  if (!CreateBitmapButton(hwnd_, ok_, FaceOf(kind_).ok, kBmpOkNormal, kBmpOkOver, kBmpOkDown, kBmpOkNormal, false) ||
      !CreateBitmapButton(hwnd_, close_, "BUTTON_EXIT,278,4,22,22,", kBmpCloseNormal, kBmpCloseOver, kBmpCloseDown,
                          kBmpCloseNormal, false))
    return false;
  if (HasCancel(kind_) &&
      !CreateBitmapButton(hwnd_, cancel_, "BUTTON_CANCEL,137,160,100,28,", kBmpCancelNormal, kBmpCancelOver,
                          kBmpCancelDown, kBmpCancelNormal, false))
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

DownloadDialog::DownloadDialog(std::string updaterDirectory, std::string installDirectory)
    : SkinnedDialog(kBmpDownloadMask, kBmpDownloadFace),
      updaterDirectory_(std::move(updaterDirectory)),
      installDirectory_(std::move(installDirectory)),
      workers_(std::make_shared<Workers>()) {}

DownloadDialog::~DownloadDialog() { StopWorkers(); }

bool DownloadDialog::CreateControls() {
  if (!skin::win32::CreateBitmapButton(hwnd_, close_, "BUTTON_EXIT,497,4,22,22,", kBmpCloseNormal, kBmpCloseOver,
                                       kBmpCloseDown, kBmpCloseNormal, false))
    return false;
  OnClicked(close_.hwnd(), [this] { RequestClose(); });
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  if (!progress_.CreateControl(PROGRESS_CLASSA, WS_CHILD | WS_VISIBLE, 0, hwnd_, kProgressRect))
    return false;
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
  Workers& w = *workers_;
  // The service holds the keyboard: it is asked to close and given a moment to let go.
  if (HWND service = FindWindowA(nullptr, kMonitorWindowTitle)) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(service, WM_CLOSE, 0, 0, SMTO_NORMAL, 15000, &result);
    w.clock.SleepMs(1000);
  }
  w.dialog = hwnd_;
  w.semaphore = UniqueHandle(CreateSemaphoreA(nullptr, 0, 100, nullptr));
  w.startEvent = UniqueHandle(CreateEventA(nullptr, FALSE, FALSE, nullptr));
  reader_ = StartWorker(workers_, &ReadEvents, kReaderStackSize);
  downloader_ = StartWorker(workers_, &DownloadLoop, kDownloaderStackSize);
  workersEnded_ = false;
  // A keyboard whose events cannot reach us counts as not there: the image step fails.
  bool open = w.driver.Open();
  if (open && !w.driver.RegisterSemaphore(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(w.semaphore.Get())))) {
    w.driver.Close();
    open = false;
  }
  w.driverOpen = open;
  SetWindowTextA(hwnd_, kDownloadTitle);
  skin::win32::SetWindowIcons(hwnd_, kIconUpdater);
  SetTimer(hwnd_, kStartTimer, w.clock.ScaledMs(1000), nullptr);
  return true;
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
  StartDownload();
}

void DownloadDialog::StartDownload() {
  SendMessageA(progress_.hwnd(), PBM_SETPOS, 0, 0);
  progress_.RedrawNow();
  Workers& w = *workers_;
  std::optional<FirmwareImage> image = w.driverOpen ? LoadFirmwareImage(imagePath_) : std::nullopt;
  if (!image) return ShowFailure();
  // Nothing goes to the keyboard before the user's settings are safe.
  if (!BackUpSettings(installDirectory_, std::time(nullptr)))
    return ShowFailure("The settings could not be backed up. Nothing was sent to the keyboard.");
  w.image = std::move(*image);
  w.keyboardBack = false;
  SendMessageA(progress_.hwnd(), PBM_SETRANGE32, 0,
               static_cast<LPARAM>(w.image.length / kLoaderBlockSize));
  downloading_ = true;
  SetEvent(w.startEvent.Get());
}

void DownloadDialog::ShowFailure(std::string note) {
  MessageDialog failure(MessageDialog::Kind::kFailure, std::move(note));
  failure.RunModal(hwnd_);
}

LRESULT DownloadDialog::OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == UM_DOWNLOAD_PROGRESS) {
    SendMessageA(progress_.hwnd(), PBM_SETPOS, wParam, 0);
    progress_.RedrawNow();
    return 0;
  }
  if (message == UM_DOWNLOAD_FINISHED) {
    OnDownloadFinished(lParam == 1);
    return 0;
  }
  return SkinnedDialog::OnPrivateMessage(message, wParam, lParam);
}

void DownloadDialog::OnDownloadFinished(bool done) {
  // An end posted just before the user stopped the download: the stop was answered already.
  if (workers_->exit) return;
  downloading_ = false;
  if (stopQuestion_ != nullptr) {
    // Whether to stop is no longer the question: it goes, and the end is shown after it.
    finishedWhileAsking_ = done;
    stopQuestion_->End(IDCANCEL);
    return;
  }
  if (!done) return ShowFailure();
  // The new firmware may start with the keyboard's memory empty: the service's next
  // read-back writes the saved configuration back instead of reading the empty one.
  WriteRestoreAfterUpdate(installDirectory_, true);
  MessageDialog success(MessageDialog::Kind::kSuccess, "", &workers_->keyboardBack);
  success.RunModal(hwnd_);
  restartService_ = true;
  PostMessageA(hwnd_, WM_CLOSE, 0, 0);
}

void DownloadDialog::OnCancel() { RequestClose(); }

void DownloadDialog::RequestClose() {
  if (stopQuestion_ != nullptr) return;
  if (!downloading_) return End(IDCANCEL);
  // A download stopped halfway leaves the keyboard in its loader and the service stopped:
  // the user is asked first.
  MessageDialog question(MessageDialog::Kind::kStopQuestion);
  stopQuestion_ = &question;
  const INT_PTR answer = question.RunModal(hwnd_);
  stopQuestion_ = nullptr;
  if (finishedWhileAsking_) {
    const bool done = *finishedWhileAsking_;
    finishedWhileAsking_.reset();
    return OnDownloadFinished(done);
  }
  if (answer != IDOK) return;
  // The user insists: the download ends at its next wait, and the user learns how to finish.
  downloading_ = false;
  StopWorkers();
  ShowFailure(kStoppedNote);
  End(IDCANCEL);
}

bool DownloadDialog::StopWorkers() {
  if (!downloader_ && !reader_) return workersEnded_;
  Workers& w = *workers_;
  w.exit = true;
  SetEvent(w.startEvent.Get());
  ReleaseSemaphore(w.semaphore.Get(), 1, nullptr);
  HANDLE threads[2];
  DWORD count = 0;
  if (downloader_) threads[count++] = downloader_.Get();
  if (reader_) threads[count++] = reader_.Get();
  const DWORD waited = WaitForMultipleObjects(count, threads, TRUE, kWorkerStopMs);
  workersEnded_ = waited < WAIT_OBJECT_0 + count;
  if (!workersEnded_)
    Trace("ZunoUpdate: a worker is held in a driver call; it ends with the process\n");
  downloader_.Reset();
  reader_.Reset();
  return workersEnded_;
}

void DownloadDialog::OnDestroy() {
  KillTimer(hwnd_, kStartTimer);
  // Both workers wake and end; a download in progress ends at its next wait. A worker held
  // in a driver call holds the driver too: it is not closed under it, the process ends it.
  if (StopWorkers() && workers_->driverOpen) workers_->driver.Close();
  workers_->driverOpen = false;
  if (restartService_) {
    const std::string service = installDirectory_ + "ZunoMonitor.EXE";
    SHELLEXECUTEINFOA start{};
    start.cbSize = sizeof start;
    start.fMask = SEE_MASK_FLAG_NO_UI;
    start.lpVerb = "open";
    start.lpFile = service.c_str();
    start.lpDirectory = installDirectory_.c_str();
    start.nShow = SW_SHOWNORMAL;
    ShellExecuteExA(&start);
  }
  SkinnedDialog::OnDestroy();
}

}  // namespace zuno::update::win32
