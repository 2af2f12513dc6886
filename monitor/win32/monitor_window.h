// The service's hidden window: owner of the configuration, the device link, the threads,
// the timers and the tray icon. Its window thread runs start-up, shutdown, timers, the
// tray and the companion programs; the reader thread dispatches the keyboard's events and
// the worker thread runs device jobs; the macro thread plays macros.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "core/device_link.h"
#include "core/process_links.h"
#include "core/win32/device_event_reader.h"
#include "core/win32/driver_win32.h"
#include "core/win32/handles.h"
#include "core/win32/keyboard_layout_win32.h"
#include "core/win32/system_clock.h"
#include "monitor/companions.h"
#include "monitor/device_jobs.h"
#include "monitor/dispatch.h"
#include "monitor/lcd_content.h"
#include "monitor/media_control.h"
#include "monitor/service_state.h"
#include "monitor/win32/media_desktop_win32.h"
#include "monitor/win32/win32_ports.h"
#include "playback/macro_player.h"
#include "playback/win32/precise_clock.h"
#include "winui/gdi.h"
#include "winui/message_thread.h"
#include "winui/window.h"

namespace zuno::monitor::win32 {

// Thread messages of the service's own threads (PostThreadMessage).
inline constexpr unsigned TM_PLAY_MACRO = 1648;  // macro thread: play the buffer
inline constexpr unsigned TM_DEVICE_JOB = 1649;  // worker thread: wParam the job

inline constexpr UINT_PTR kTimerForeground = 500;
inline constexpr UINT_PTR kTimerLcd = 501;
inline constexpr UINT_PTR kTimerReadBack = 502;
// The shell's tray may not take the icon at once (it starts after the service at log-on).
inline constexpr UINT_PTR kTimerTrayRetry = 503;

class MonitorWindow : public winui::Window, public ServiceShell {
 public:
  explicit MonitorWindow(bool openConfigurationAtStart);

  // Creates the window; the start-up sequence runs inside. False when the service must not
  // run (another one owns the shared block).
  bool Create();

  // ServiceShell
  bool PostDeviceJob(unsigned job, std::uint32_t argument) override;
  void PostOpenConfiguration() override;
  void AddTrayIcon() override;
  void RemoveTrayIcon() override;
  void StartForegroundTimer() override;
  void StopForegroundTimer() override;

 private:
  bool OnCreate() override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR id) override;
  LRESULT OnCopyData(HWND sender, const COPYDATASTRUCT& data) override;
  void OnDeviceChange(WPARAM event) override;
  void OnSessionChange(WPARAM event) override;
  void OnCommand(int id, int code, HWND control) override;
  LRESULT OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTrayNotify(LPARAM mouseMessage);
  void OpenConfiguration();

  // True on the window's thread; elsewhere posts `request` for the window thread to act on.
  bool OnWindowThread(UINT request);
  void RegisterSessionNotifications();
  bool OpenKeyboard();
  // What follows every successful open of the keyboard.
  void KeyboardArrived(bool readBack);

  std::string directory_;
  GuardedModel model_;
  ServiceState state_;

  zuno::win32::SystemClock clock_;
  zuno::win32::Win32Driver driver_;
  DeviceLink link_;
  zuno::win32::Win32KeyboardLayout layout_;
  Win32Windows windows_;
  std::unique_ptr<Win32SharedBlock> sharedBlock_;
  ShellLauncher launcher_;
  KeybdInput input_;
  ForegroundProcess foreground_;
  Win32MediaDesktop mediaDesktop_;
  MediaControl media_{mediaDesktop_, clock_};
  playback::win32::PrecisePlaybackClock playbackClock_{clock_.Scale()};
  playback::MacroEngine macros_{input_, layout_, playbackClock_,
                                [this] { return macroThread_.Post(TM_PLAY_MACRO, 0, 0); }};

  std::unique_ptr<LcdContent> lcd_;
  std::unique_ptr<Companions> companions_;
  std::unique_ptr<DeviceJobs> jobs_;
  std::unique_ptr<Dispatcher> dispatcher_;

  zuno::win32::DeviceEventReader reader_{"ZunoMonitor"};
  winui::MessageThread worker_;
  winui::MessageThread macroThread_;

  LoadedLibrary sessionLibrary_;
  winui::Icon trayIcon_;
  // The icon belongs in the tray (the keyboard is open), whether or not the tray took it yet.
  bool trayWanted_ = false;
};

}  // namespace zuno::monitor::win32
