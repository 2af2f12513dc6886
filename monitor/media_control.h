// The player functions of the keys (open player, next, previous, play/pause, stop) for the
// four media players a layer can choose: 0 Windows Media Player, 1 iTunes, 2 VLC, 3 Winamp.
// The players are found through the registry and their windows and driven by window
// messages, application commands or key messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/key_codes.h"
#include "monitor/ports.h"

namespace zuno::monitor {

inline constexpr int kPlayerWindowsMedia = 0;
inline constexpr int kPlayerITunes = 1;
inline constexpr int kPlayerVlc = 2;
inline constexpr int kPlayerWinamp = 3;

inline constexpr unsigned kWmKeyDown = 0x0100;
inline constexpr unsigned kWmKeyUp = 0x0101;
inline constexpr unsigned kWmCommand = 0x0111;

// Window handles as numbers; 0 is none.
using WindowId = std::uintptr_t;

// The desktop as the media control sees it.
class MediaDesktop {
 public:
  virtual ~MediaDesktop() = default;
  // A string value of a key under HKEY_LOCAL_MACHINE; an empty name is the default value.
  virtual std::optional<std::string> ReadMachineString(std::string_view key, std::string_view name) = 0;
  virtual std::string ExpandEnvironment(const std::string& text) = 0;
  // Runs a command line shown normally (WinExec).
  virtual void RunCommandLine(const std::string& commandLine) = 0;
  // Top-level windows; a null class or title matches any.
  virtual WindowId FindTopWindow(const char* className, const char* title) = 0;
  // The window after `window` in z-order; 0 at the end.
  virtual WindowId NextWindow(WindowId window) = 0;
  virtual std::string WindowTitle(WindowId window) = 0;
  virtual std::string WindowClass(WindowId window) = 0;
  // Brings a window of another program to the foreground, borrowing the input of the
  // foreground window's thread for the moment it takes.
  virtual void BringToForeground(WindowId window) = 0;
  virtual void PostMessageTo(WindowId window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  virtual void SendMessageTo(WindowId window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  // Posts WM_APPCOMMAND with `command` to the service's own window, which leaves it to the
  // system to hand on to whichever player takes media commands.
  virtual void PostAppCommand(unsigned command) = 0;
};

// The program a player's registry value names, or nothing when the value does not name the
// player's program. Player 0's value is used as it is.
std::optional<std::string> PlayerProgram(int player, std::string_view value);

// The application command (APPCOMMAND_MEDIA_*) of a player function; 0 for none.
unsigned AppCommandOf(int functionCode);

class MediaControl : public MediaPlayer {
 public:
  MediaControl(MediaDesktop& desktop, Clock& clock) : desktop_(desktop), clock_(clock) {}
  void OpenPlayer(int player) override;
  void PlayerCommand(int player, int functionCode) override;

  bool WinampPlaying() const { return winampPlaying_; }

 private:
  void ITunesCommand(int functionCode);
  void VlcCommand(int functionCode);
  void WinampCommand(int functionCode);
  WindowId FindVlcWindow();

  MediaDesktop& desktop_;
  Clock& clock_;
  // Winamp's play/pause toggle: false means the next press sends "play". It is ours, not
  // Winamp's: it is not synchronised with the player's real state.
  bool winampPlaying_ = false;
};

}  // namespace zuno::monitor
