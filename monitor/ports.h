// What the service's logic needs from the platform and from the service's own window and
// threads. The Win32 shell implements these; the tests use fakes that record every call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/config_model.h"
#include "core/process_ports.h"
#include "playback/playback_ports.h"

namespace zuno::monitor {

// Standard window messages the logic posts to other programs' windows.
inline constexpr unsigned kWmClose = 0x0010;

// Job numbers of the worker's thread message (TM_DEVICE_JOB wParam).
inline constexpr unsigned kJobApply = 1;  // argument: the ApplyMode's word
inline constexpr unsigned kJobReadBack = 2;
inline constexpr unsigned kJobSendSelection = 3;
inline constexpr unsigned kJobReadKey = 4;

using zuno::SharedBlockPort;
using zuno::WindowPort;

// Starting another program ("open", shown normally).
class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  virtual bool StartProgram(const std::string& path, const std::string& arguments) = 0;
  // A companion the service closes again (the display, an applet, the configuration
  // application): its process is kept, so that one started too late to get its close
  // message can still be ended.
  virtual bool StartCompanion(const std::string& path, const std::string& arguments) {
    return StartProgram(path, arguments);
  }
  // After the close messages: waits up to `graceMs` for the companions started so far to
  // end, and ends those still running.
  virtual void EndCompanions(std::uint32_t graceMs) { (void)graceMs; }
};

// Synthetic input, the macro's buffer and the player's controls are the macro player's.
using playback::InputPort;
using playback::kKeyExtended;
using playback::kKeyUp;
using playback::MacroBuffer;
using playback::MacroPlayer;

// The program in front of the user.
class ForegroundProgram {
 public:
  virtual ~ForegroundProgram() = default;
  // Base name of the first module of the process owning the foreground window ("game.exe");
  // nothing when that process is not among the enumerated ones or cannot be opened.
  virtual std::optional<std::string> ForegroundModuleName() = 0;
};

// The media players of the layers' MediaOption (0 Windows Media Player, 1 iTunes, 2 VLC,
// 3 Winamp).
class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;
  virtual void OpenPlayer(int player) = 0;
  // `functionCode` 14 next, 15 previous, 16 play/pause, 17 stop.
  virtual void PlayerCommand(int player, int functionCode) = 0;
};

// The service's own window and threads: posts that the window or worker thread acts on.
class ServiceShell {
 public:
  virtual ~ServiceShell() = default;
  // Posts TM_DEVICE_JOB to the worker thread; false when the post failed.
  virtual bool PostDeviceJob(unsigned job, std::uint32_t argument) = 0;
  // Posts WM_COMMAND kCommandOpenConfiguration to the service window.
  virtual void PostOpenConfiguration() = 0;
  virtual void AddTrayIcon() = 0;
  virtual void RemoveTrayIcon() = 0;
  // Timer 500: the foreground-program check every 2 s.
  virtual void StartForegroundTimer() = 0;
  virtual void StopForegroundTimer() = 0;
};

}  // namespace zuno::monitor
