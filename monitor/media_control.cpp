/*
 * Finds and drives the four media players a layer can name. OpenPlayer reads one registry value
 * per player, PlayerProgram cuts the program out of it, and the result is run, except that an open
 * Windows Media Player window is only brought forward. PlayerCommand drops codes outside
 * next-track to stop and routes the rest: application commands for Windows Media Player, key
 * messages to the iTunes or VLC window, and WM_COMMAND to Winamp. Each key press is a down and an
 * up message with a 100 ms clock sleep between them. The only state kept is Winamp's play/pause
 * toggle.
 */
#include "monitor/media_control.h"

#include <cstdint>

#include "core/text_case.h"

namespace zuno::monitor {
namespace {

constexpr std::string_view kWindowsMediaKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\wmplayer.exe";
constexpr std::string_view kITunesKey = "SOFTWARE\\Apple Computer, Inc.\\iPod\\RegisteredApps\\4";
constexpr std::string_view kVlcKey = "SOFTWARE\\Classes\\Applications\\vlc.exe\\shell\\play\\command";
constexpr std::string_view kWinampKey = "SOFTWARE\\Classes\\Winamp.File\\shell\\open\\command";
constexpr std::size_t kMaxPath = 260;
constexpr std::uint32_t kKeyMessageStepMs = 100;

constexpr unsigned kVirtualKeyControl = 0x11;
constexpr unsigned kVirtualKeySpace = 0x20;
constexpr unsigned kVirtualKeyLeft = 0x25;
constexpr unsigned kVirtualKeyRight = 0x27;

// lParam is signed, so the word goes through int32_t and up messages, whose top bits are set,
// sign-extend: 0xC0390001 becomes -1070006271 rather than a large positive intptr_t on a 64-bit
// build.
std::intptr_t KeyParam(std::uint32_t value) { return static_cast<std::int32_t>(value); }

// The program of a command line: the text between a leading quote and the next one, or
// the text before the first quote when the line does not begin with one.
std::string_view QuotedProgram(std::string_view line) {
  // For the line `"dir\prog.exe" /x` the result is dir\prog.exe.
  if (!line.empty() && line.front() == '"') {
    line.remove_prefix(1);
    return line.substr(0, line.find('"'));  // no closing quote: the rest of the line
  }
  // find gives npos when there is no quote, and substr then keeps the whole line; the trailing
  // spaces before a quote are trimmed next, so `prog.exe "%1"` gives prog.exe.
  line = line.substr(0, line.find('"'));
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

struct KeyMessages {
  unsigned virtualKey;
  std::uint32_t down;
  std::uint32_t up;
};

// Every code that PlayerCommand lets through has a key here; any other code gives nothing, and
// VlcCommand then sends nothing.
std::optional<KeyMessages> VlcKey(int functionCode) {
  switch (functionCode) {
    case kFunctionNextTrack: return KeyMessages{0x4E, 0x00310001, 0xC0310001};
    case kFunctionPreviousTrack: return KeyMessages{0x50, 0x00190001, 0xC0190001};
    case kFunctionPlayPause: return KeyMessages{kVirtualKeySpace, 0x00390001, 0xC0390001};
    case kFunctionStop: return KeyMessages{0x53, 0x001F0001, 0xC01F0001};
    default: return std::nullopt;
  }
}

}  // namespace

// Every player but 0 gets nothing back unless the program contains the player's name in any letter
// case. An iTunes value is only checked and is returned whole. An unknown player gives nothing.
std::optional<std::string> PlayerProgram(int player, std::string_view value) {
  std::string_view program;
  switch (player) {
    case kPlayerWindowsMedia:
      // Cut to at most kMaxPath - 1, that is 259 characters.
      return std::string(value.substr(0, kMaxPath - 1));
    case kPlayerITunes:
      if (!ContainsIgnoringCase(value, "iTunes")) return std::nullopt;
      return std::string(value);
    case kPlayerVlc:
      if (!value.empty() && value.front() == '"') {
        program = QuotedProgram(value);
      } else {
        // An unquoted VLC value ends before "--started", or stays whole when that text is absent.
        // Trailing spaces are not trimmed on this path.
        program = value.substr(0, value.find("--started"));
      }
      if (!ContainsIgnoringCase(program, "vlc")) return std::nullopt;
      return std::string(program);
    case kPlayerWinamp:
      program = QuotedProgram(value);
      if (!ContainsIgnoringCase(program, "winamp")) return std::nullopt;
      return std::string(program);
    default:
      return std::nullopt;
  }
}

unsigned AppCommandOf(int functionCode) {
  switch (functionCode) {
    case kFunctionNextTrack: return 11;      // APPCOMMAND_MEDIA_NEXTTRACK
    case kFunctionPreviousTrack: return 12;  // APPCOMMAND_MEDIA_PREVIOUSTRACK
    case kFunctionStop: return 13;           // APPCOMMAND_MEDIA_STOP
    case kFunctionPlayPause: return 14;      // APPCOMMAND_MEDIA_PLAY_PAUSE
    default: return 0;
  }
}

void MediaControl::OpenPlayer(int player) {
  static constexpr std::string_view kKeys[] = {kWindowsMediaKey, kITunesKey, kVlcKey, kWinampKey};
  // The range check keeps the index into kKeys inside its four entries, 0 to 3.
  if (player < kPlayerWindowsMedia || player > kPlayerWinamp) return;
  std::optional<std::string> value =
      desktop_.ReadMachineString(kKeys[player], player == kPlayerITunes ? "path" : "");
  std::optional<std::string> program;
  if (value) program = PlayerProgram(player, *value);

  // An open Windows Media Player window is only brought forward. Otherwise its registry text has
  // its environment variables expanded before it is run.
  if (player == kPlayerWindowsMedia) {
    if (WindowId window = desktop_.FindTopWindow(nullptr, "Windows Media Player")) {
      desktop_.BringToForeground(window);
      return;
    }
    if (program) program = desktop_.ExpandEnvironment(*program);
  }
  if (program && !program->empty()) desktop_.RunCommandLine(*program);
}

void MediaControl::PlayerCommand(int player, int functionCode) {
  // The range check means the helpers below only ever see next, previous, play/pause or stop.
  if (functionCode < kFunctionNextTrack || functionCode > kFunctionStop) return;
  switch (player) {
    case kPlayerWindowsMedia:
      desktop_.PostAppCommand(AppCommandOf(functionCode));
      break;
    case kPlayerITunes:
      ITunesCommand(functionCode);
      break;
    case kPlayerVlc:
      VlcCommand(functionCode);
      break;
    case kPlayerWinamp:
      WinampCommand(functionCode);
      break;
    default:
      break;
  }
}

void MediaControl::ITunesCommand(int functionCode) {
  const WindowId window = desktop_.FindTopWindow("iTunes", "iTunes");
  if (window == 0) return;
  // Track skips go out through SendMessageTo one message after another, while play/pause and stop
  // both post Space.
  if (functionCode == kFunctionNextTrack || functionCode == kFunctionPreviousTrack) {
    // Ctrl+Right and Ctrl+Left skip a track.
    const bool next = functionCode == kFunctionNextTrack;
    const unsigned arrow = next ? kVirtualKeyRight : kVirtualKeyLeft;
    desktop_.SendMessageTo(window, kWmKeyDown, kVirtualKeyControl, KeyParam(0x001D0001));
    clock_.SleepMs(kKeyMessageStepMs);
    desktop_.SendMessageTo(window, kWmKeyDown, arrow, KeyParam(next ? 0x014D0001 : 0x014B0001));
    clock_.SleepMs(kKeyMessageStepMs);
    desktop_.SendMessageTo(window, kWmKeyUp, arrow, KeyParam(next ? 0xC14D0001 : 0xC14B0001));
    clock_.SleepMs(kKeyMessageStepMs);
    desktop_.SendMessageTo(window, kWmKeyUp, kVirtualKeyControl, KeyParam(0xC01D0001));
    return;
  }
  // Space plays, pauses and stops.
  desktop_.PostMessageTo(window, kWmKeyDown, kVirtualKeySpace, KeyParam(0x00390001));
  clock_.SleepMs(kKeyMessageStepMs);
  desktop_.PostMessageTo(window, kWmKeyUp, kVirtualKeySpace, KeyParam(0xC0390001));
}

// FindTopWindow gives only the first top-level QWidget window. NextWindow then walks every later
// window whatever its class, so each one, the first included, is checked again for both the class
// and "VLC" in its title.
WindowId MediaControl::FindVlcWindow() {
  for (WindowId window = desktop_.FindTopWindow("QWidget", nullptr); window != 0;
       window = desktop_.NextWindow(window)) {
    if (desktop_.WindowTitle(window).find("VLC") != std::string::npos && desktop_.WindowClass(window) == "QWidget")
      return window;
  }
  return 0;
}

void MediaControl::VlcCommand(int functionCode) {
  const std::optional<KeyMessages> key = VlcKey(functionCode);
  const WindowId window = FindVlcWindow();
  // When both a key and a window are found, the window is brought to the foreground before the
  // down and up messages are posted to it.
  if (!key || window == 0) return;
  desktop_.BringToForeground(window);
  desktop_.PostMessageTo(window, kWmKeyDown, key->virtualKey, KeyParam(key->down));
  clock_.SleepMs(kKeyMessageStepMs);
  desktop_.PostMessageTo(window, kWmKeyUp, key->virtualKey, KeyParam(key->up));
}

void MediaControl::WinampCommand(int functionCode) {
  const WindowId window = desktop_.FindTopWindow("Winamp v1.x", nullptr);
  if (window == 0) return;
  unsigned command = 0;
  switch (functionCode) {
    case kFunctionNextTrack: command = 40048; break;
    case kFunctionPreviousTrack: command = 40044; break;
    case kFunctionStop: command = 40047; break;
    case kFunctionPlayPause:
      // The toggle flips on each play/pause that finds a Winamp window, whether or not Winamp acts
      // on it, so if Winamp is already playing the first press sends play. A press that finds no
      // window leaves the toggle as it is.
      command = winampPlaying_ ? 40046 : 40045;  // pause : play
      winampPlaying_ = !winampPlaying_;
      break;
    default: return;
  }
  desktop_.SendMessageTo(window, kWmCommand, command, 0);
}

}  // namespace zuno::monitor
