/*
 * Runs the service's hidden window and wires the keyboard service together on that window's
 * thread. OnCreate loads the configuration, creates the shared block and builds LcdContent,
 * Companions, DeviceJobs and Dispatcher in this order, since each later one takes the earlier
 * ones. It then starts the reader, macro and worker threads and opens the keyboard. Window timers
 * drive the foreground checks, periodic LCD sends, the first read-back and the tray retries. Tray
 * and timer requests from other threads are posted back to the window thread through
 * OnWindowThread, and OnDestroy lets each thread finish before what it uses goes away.
 */
#include "monitor/win32/monitor_window.h"

#include <shellapi.h>

#include <cstring>

#include "core/config_store.h"
#include "core/process_links.h"
#include "core/program_directory.h"
#include "core/trace.h"
#include "core/win32/latency_probe.h"

namespace zuno::monitor::win32 {
namespace {

constexpr const char* kWindowClass = "ZunoMonitorWindow";
constexpr UINT kWmSessionChange = 0x02B1;  // WM_WTSSESSION_CHANGE
constexpr WPARAM kConsoleConnect = 1;
constexpr WPARAM kConsoleDisconnect = 2;
// Registration is tried this many times, one second apart.
constexpr int kSessionRegisterAttempts = 10;
// The tray icon's resource number; the artwork's build reads it from here.
constexpr UINT kTrayIconResource = 129;

// Requests of the reader and worker threads, carried out by the window's own thread: timers
// and the tray icon belong to the thread that owns the window.
constexpr UINT kShellAddTrayIcon = WM_APP + 1;
constexpr UINT kShellRemoveTrayIcon = WM_APP + 2;
constexpr UINT kShellStartForegroundTimer = WM_APP + 3;
constexpr UINT kShellStopForegroundTimer = WM_APP + 4;

using RegisterSessionFunction = BOOL(WINAPI*)(HWND, DWORD);
using UnregisterSessionFunction = BOOL(WINAPI*)(HWND);

}  // namespace

MonitorWindow::MonitorWindow(bool openConfigurationAtStart)
    : directory_(ProgramDirectory()), link_(driver_, clock_) {
  state_.openConfigurationAtStart = openConfigurationAtStart;
}

bool MonitorWindow::Create() {
  // Without WS_VISIBLE the popup is not shown on creation; it receives messages and timers.
  return winui::Window::Create(winui::WindowClass{kWindowClass}, kMonitorWindowTitle, WS_POPUP, 0,
                               nullptr, {100, 100, 200, 200});
}

LRESULT MonitorWindow::OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case UM_APPLY_ALL:
      jobs_->OnApplyAll(ApplyModeOf(wParam));
      return 0;
    case UM_COPY_BLOCK_A:
    case UM_COPY_BLOCK_B:
      // Both copy messages pull the shared block's contents into the model inside one Change.
      model_.Change([this](ConfigModel& model) { sharedBlock_->CopyOutOfBlock(model); });
      return 0;
    case UM_IGNORED_A:
    case UM_IGNORED_B:
    case UM_IGNORED_C:
      return 0;
    case UM_TRAY_NOTIFY:
      OnTrayNotify(lParam);
      return 0;
    // The shell requests come from OnWindowThread and now run on the window thread.
    case kShellAddTrayIcon:
      AddTrayIcon();
      return 0;
    case kShellRemoveTrayIcon:
      RemoveTrayIcon();
      return 0;
    case kShellStartForegroundTimer:
      StartForegroundTimer();
      return 0;
    case kShellStopForegroundTimer:
      StopForegroundTimer();
      return 0;
    default:
      return Default();
  }
}

bool MonitorWindow::OnCreate() {
  RegisterSessionNotifications();
  // Services are kept single by the instance mutex (main): a block that exists already is
  // one a configuration application kept open across a restart of the service, and it is
  // taken over, so that application's next apply reaches this service.
  bool blockExisted = false;
  auto block = model_.Change([&](ConfigModel& model) {
    ClearConfig(model);
    LoadConfig(model, directory_);
    return zuno::win32::SharedBlock::Create(model, &blockExisted);
  });
  if (blockExisted) Trace("CMonitorWnd shared block taken over\n");
  sharedBlock_ = std::make_unique<Win32SharedBlock>(std::move(block));

  // The later objects keep references to the earlier ones, so this order is required.
  lcd_ = std::make_unique<LcdContent>(model_, link_, state_);
  companions_ = std::make_unique<Companions>(windows_, launcher_, directory_);
  jobs_ = std::make_unique<DeviceJobs>(model_, directory_, link_, state_, *lcd_, *companions_,
                                       JobPorts{windows_, *sharedBlock_, launcher_, *this});
  dispatcher_ = std::make_unique<Dispatcher>(
      model_, directory_, link_, state_, *jobs_, *companions_,
      DispatchPorts{windows_, *sharedBlock_, *this, input_, layout_, media_, macros_, foreground_});

  // The reader is started only after dispatcher_ exists, since the callback uses it. The callback
  // does nothing while the link is closed or no event is fetched.
  reader_.Start([this] {
    std::uint32_t word = 0;
    if (!link_.IsOpen() || !link_.FetchEvent(word)) return;
    zuno::win32::StampLatency(zuno::win32::LatencyStage::kEventFetched);
    dispatcher_->DispatchEvent(word);
  });
  mediaDesktop_.SetServiceWindow(hwnd_);
  macroThread_.Start([this](UINT message, WPARAM, LPARAM) {
    if (message != TM_PLAY_MACRO) return;
    // timing lives for the whole of Play and ends with the handler.
    playback::win32::PlaybackTiming timing;
    macros_.Play();
  });
  worker_.Start([this](UINT message, WPARAM job, LPARAM argument) {
    // The job number arrives in wParam and its argument in lParam, cut back to the 32 bits
    // PostDeviceJob packed.
    if (message == TM_DEVICE_JOB) jobs_->RunJob(static_cast<unsigned>(job), static_cast<std::uint32_t>(argument));
  });

  SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, GetWindowLongPtrA(hwnd_, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
  // Blocks the window thread for 3000 ms before the keyboard is opened.
  clock_.SleepMs(3000);
  const bool opened = OpenKeyboard();
  if (opened) {
    jobs_->CheckFirmware();
    jobs_->CheckAccessCode();
    // The first read-back is left to a one-shot 200 ms timer, which posts it to the worker after
    // OnCreate has returned.
    SetTimer(hwnd_, kTimerReadBack, 200, nullptr);
    AddTrayIcon();
    if (state_.openConfigurationAtStart) OpenConfiguration();
    companions_->StartOsd();
    companions_->UpdateApplets(model_.Read(LcdAssignmentOf));
  }
  // The device flag is written either way: 1 when the keyboard opened, 0 when it did not.
  WriteDeviceFlag(directory_, opened ? 1 : 0);
  lcd_->ClearSlots();
  // The periodic LCD send follows the time scale of the tests like the applets' periods.
  SetTimer(hwnd_, kTimerLcd, clock_.ScaledMs(60000), nullptr);
  return true;
}

void MonitorWindow::OnDestroy() {
  // From here on every wait of every thread ends at once and no queued job starts. A
  // playing macro lets go of its keys at once rather than finishing its waits.
  state_.stopping = true;
  link_.Shutdown();
  macros_.Stop();
  playbackClock_.Cancel();
  KillTimer(hwnd_, kTimerForeground);
  KillTimer(hwnd_, kTimerLcd);
  KillTimer(hwnd_, kTimerReadBack);
  KillTimer(hwnd_, kTimerTrayRetry);
  // These checks cover a window destroyed before OnCreate built these objects.
  if (companions_) {
    companions_->CloseApplets();
    companions_->CloseConfiguration();
    companions_->CloseOsd();
    companions_->EndStarted();
  }
  if (jobs_) jobs_->RequestAbort();
  // The worker is joined before the reader stops and the device closes, so no job is still using
  // them.
  worker_.QuitAndJoin();
  // The reader finishes the event it may be dispatching before the objects it uses go; it
  // is waited for rather than left running after a fixed second.
  reader_.Stop();
  link_.CloseDevice();
  macroThread_.QuitAndJoin();
  if (sessionLibrary_) {
    auto unregister = reinterpret_cast<UnregisterSessionFunction>(reinterpret_cast<void*>(
        GetProcAddress(sessionLibrary_.Get(), "WTSUnRegisterSessionNotification")));
    if (unregister) unregister(hwnd_);
    sessionLibrary_.Reset();
  }
  sharedBlock_.reset();
  RemoveTrayIcon();
  PostQuitMessage(0);
}

void MonitorWindow::RegisterSessionNotifications() {
  // wtsapi32 is loaded at run time; without it or its function the window gets no session
  // notifications, and nothing fails.
  sessionLibrary_ = LoadedLibrary(LoadLibraryA("wtsapi32.dll"));
  if (!sessionLibrary_) return;
  auto registerSession = reinterpret_cast<RegisterSessionFunction>(reinterpret_cast<void*>(
      GetProcAddress(sessionLibrary_.Get(), "WTSRegisterSessionNotification")));
  if (!registerSession) return;
  for (int attempt = 0; attempt < kSessionRegisterAttempts; ++attempt) {
    // Flag 0 asks for this session's notifications only. Up to ten attempts, one second apart,
    // block the window thread for as long as they take.
    if (registerSession(hwnd_, 0)) return;
    clock_.SleepMs(1000);
  }
}

bool MonitorWindow::OpenKeyboard() {
  // Opens with the reader's semaphore word. On success the 2 s foreground timer starts, and the
  // request is posted over to the window thread when the call comes from another thread.
  const bool opened = jobs_->OpenDevice(reader_.SemaphoreWord());
  if (opened) StartForegroundTimer();
  return opened;
}

void MonitorWindow::KeyboardArrived(bool readBack) {
  jobs_->CheckFirmware();
  jobs_->CheckAccessCode();
  // Unlike OnCreate, the read-back is posted to the worker at once.
  if (readBack) PostDeviceJob(kJobReadBack, 0);
  AddTrayIcon();
  WriteDeviceFlag(directory_, 1);
  companions_->StartOsd();
  companions_->UpdateApplets(model_.Read(LcdAssignmentOf));
}

void MonitorWindow::OnTimer(UINT_PTR id) {
  switch (id) {
    case kTimerForeground:
      dispatcher_->CheckForegroundProgram();
      break;
    case kTimerTrayRetry:
      if (trayWanted_) AddTrayIcon();
      break;
    case kTimerLcd:
      // The periodic send is skipped while the host mode is off or a job runs; the job then
      // refreshes the LCD itself.
      if (state_.lcdHostMode == kLcdHostModeOn && !state_.workerBusy) lcd_->ComposeAndSendLcd(true);
      break;
    case kTimerReadBack:
      // The timer is killed first, so the read-back is posted only once.
      KillTimer(hwnd_, kTimerReadBack);
      PostDeviceJob(kJobReadBack, 0);
      break;
    default:
      break;
  }
}

LRESULT MonitorWindow::OnCopyData(HWND, const COPYDATASTRUCT& data) {
  // TakeLcdLine checks the record and turns down null data and other sizes; the sender is answered
  // TRUE either way.
  lcd_->TakeLcdLine(data.lpData, data.cbData);
  return TRUE;
}

void MonitorWindow::OnDeviceChange(WPARAM) {
  // Arrivals while the link is open are ignored. After opening, 8000 ms pass on the window thread
  // before the rest of the setup.
  if (link_.IsOpen() || !OpenKeyboard()) return;
  clock_.SleepMs(8000);
  KeyboardArrived(/*readBack=*/true);
}

void MonitorWindow::OnSessionChange(WPARAM event) {
  if (event == kConsoleConnect) {
    if (OpenKeyboard()) KeyboardArrived(/*readBack=*/true);
  } else if (event == kConsoleDisconnect) {
    // The user is gone: a playing macro ends and lets go of its keys.
    macros_.Stop();
    jobs_->RequestAbort();
    // Waits 500 ms after asking the job to stop, before the flag is cleared and the device closed.
    clock_.SleepMs(500);
    WriteDeviceFlag(directory_, 0);
    link_.CloseDevice();
    companions_->CloseApplets();
    companions_->CloseConfiguration();
    companions_->CloseOsd();
    companions_->EndStarted();
  }
}

void MonitorWindow::OnTrayNotify(LPARAM mouseMessage) {
  if (mouseMessage == WM_LBUTTONDBLCLK) {
    Trace("OnSystrayNotify WM_LBUTTONDBLCLK\n");
    OpenConfiguration();
  } else if (mouseMessage == WM_RBUTTONDOWN) {
    // Making the window foreground before TrackPopupMenu, and posting WM_NULL after it, lets the
    // menu close when the user clicks elsewhere.
    SetForegroundWindow(GetLastActivePopup(hwnd_));
    winui::Menu menu(CreatePopupMenu());
    AppendMenuA(menu.Get(), MF_STRING, kCommandOpenConfiguration, "Configuration");
    AppendMenuA(menu.Get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu.Get(), MF_STRING, kCommandExit, "Exit");
    SetMenuDefaultItem(menu.Get(), kCommandOpenConfiguration, FALSE);
    POINT cursor{};
    GetCursorPos(&cursor);
    TrackPopupMenu(menu.Get(), TPM_LEFTBUTTON, cursor.x, cursor.y, 0, hwnd_, nullptr);
    PostMessageA(hwnd_, WM_NULL, 0, 0);
  }
}

void MonitorWindow::OnCommand(int id, int, HWND) {
  if (id == kCommandOpenConfiguration) OpenConfiguration();
  else if (id == kCommandExit) PostMessageA(hwnd_, WM_CLOSE, 0, 0);
}

void MonitorWindow::OpenConfiguration() {
  Trace("CMonitorWnd OnCustomizer\n");
  // A running configuration window, found by its title, is restored if minimized and brought
  // forward instead of a second one being started.
  HWND option = FindWindowA(nullptr, kOptionWindowTitle);
  if (option) {
    Trace("CMonitorWnd OnCustomizer hWnd!=NULL\n");
    if (IsIconic(option)) ShowWindow(option, SW_RESTORE);
    SetForegroundWindow(option);
    SetActiveWindow(option);
    return;
  }
  Trace("CMonitorWnd OnCustomizer hWnd==NULL\n");
  launcher_.StartCompanion(directory_ + "ZunoOption.exe", "");
}

bool MonitorWindow::PostDeviceJob(unsigned job, std::uint32_t argument) {
  // Returns false when the worker thread is not running.
  return worker_.Post(TM_DEVICE_JOB, job, static_cast<LPARAM>(argument));
}

void MonitorWindow::PostOpenConfiguration() {
  // Goes through WM_COMMAND, so the opening happens in OnCommand on the window thread, whichever
  // thread calls this.
  PostMessageA(hwnd_, WM_COMMAND, MAKEWPARAM(kCommandOpenConfiguration, 0), 0);
}

bool MonitorWindow::OnWindowThread(UINT request) {
  // Returns true on the window thread. Elsewhere the request is posted to the window, whose
  // OnUserMessage calls the same method again on its own thread, and false tells the caller to
  // stop. For example, AddTrayIcon called from the worker posts kShellAddTrayIcon and returns, and
  // the window thread then adds the icon.
  if (GetWindowThreadProcessId(hwnd_, nullptr) == GetCurrentThreadId()) return true;
  PostMessageA(hwnd_, request, 0, 0);
  return false;
}

void MonitorWindow::AddTrayIcon() {
  if (!OnWindowThread(kShellAddTrayIcon)) return;
  if (!trayIcon_) {
    // The shell hands over an icon of its own making; the loaded ones are shared, so the
    // tray keeps a copy it owns either way.
    SHFILEINFOA info{};
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    // Tries the shell's icon for this executable first, then a copy of the kTrayIconResource icon,
    // then a copy of the system application icon.
    if (SHGetFileInfoA(self, 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON) && info.hIcon)
      trayIcon_ = winui::Icon(info.hIcon);
    if (!trayIcon_)
      trayIcon_ = winui::Icon(CopyIcon(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTrayIconResource))));
    if (!trayIcon_) trayIcon_ = winui::Icon(CopyIcon(LoadIconA(nullptr, MAKEINTRESOURCEA(32512))));  // IDI_APPLICATION
  }
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof data;
  data.hWnd = hwnd_;
  data.uID = kTrayIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = UM_TRAY_NOTIFY;
  data.hIcon = trayIcon_.Get();
  std::strncpy(data.szTip, "KORVAN Zuno", sizeof data.szTip - 1);
  // trayWanted_ lets the retry timer keep asking until RemoveTrayIcon clears it. NIM_MODIFY
  // updates an icon that is already there, and NIM_ADD adds it otherwise.
  trayWanted_ = true;
  // Added once; a tray not ready yet is asked again every second until it takes the icon.
  if (Shell_NotifyIconA(NIM_MODIFY, &data) || Shell_NotifyIconA(NIM_ADD, &data))
    KillTimer(hwnd_, kTimerTrayRetry);
  else
    SetTimer(hwnd_, kTimerTrayRetry, 1000, nullptr);
}

void MonitorWindow::RemoveTrayIcon() {
  if (!OnWindowThread(kShellRemoveTrayIcon)) return;
  // Cleared first, so a pending retry does not add the icon back.
  trayWanted_ = false;
  KillTimer(hwnd_, kTimerTrayRetry);
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof data;
  data.hWnd = hwnd_;
  data.uID = kTrayIconId;
  Shell_NotifyIconA(NIM_DELETE, &data);
}

void MonitorWindow::StartForegroundTimer() {
  // The dispatcher checks the foreground program every 2 s.
  if (OnWindowThread(kShellStartForegroundTimer)) SetTimer(hwnd_, kTimerForeground, 2000, nullptr);
}

void MonitorWindow::StopForegroundTimer() {
  if (OnWindowThread(kShellStopForegroundTimer)) KillTimer(hwnd_, kTimerForeground);
}

}  // namespace zuno::monitor::win32
