/*
 * Tests MediaControl against FakeDesktop, which keeps windows in z-order numbered from 1 and looks
 * registry values up by key and value name. FakeDesktop records every action together with the
 * virtual clock's time. PlayerProgram is checked on its own for picking a player's program out of
 * a registry value. The fixture tests cover opening each player and the commands sent to it, and
 * the times in the expected actions show the waits MediaControl makes through the clock between
 * key presses.
 */
#include "monitor/media_control.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/tests/virtual_clock.h"
#include "monitor/tests/fakes.h"

namespace zuno::monitor {
namespace {

using testing::Hex;

struct FakeWindow {
  std::string className;
  std::string title;
};

// A desktop of windows in z-order and registry values; every action is written down.
class FakeDesktop : public MediaDesktop {
 public:
  explicit FakeDesktop(zuno::testing::VirtualClock& clock) : clock_(clock) {}

  std::optional<std::string> ReadMachineString(std::string_view key, std::string_view name) override {
    // Keys are stored as the key and the value name joined by '|'. An empty name, as in the App
    // Paths and command entries, matches the Win32 desktop, which reads the key's default value
    // for an empty name.
    auto it = registry.find(std::string(key) + "|" + std::string(name));
    if (it == registry.end()) return std::nullopt;
    return it->second;
  }
  std::string ExpandEnvironment(const std::string& text) override {
    std::string result = text;
    // Only the first %ProgramFiles% is replaced; 14 is its length.
    if (auto at = result.find("%ProgramFiles%"); at != std::string::npos)
      result.replace(at, 14, "C:\\Program Files");
    return result;
  }
  void RunCommandLine(const std::string& commandLine) override { Note("run " + commandLine); }
  WindowId FindTopWindow(const char* className, const char* title) override {
    // A null class or title matches anything, as with FindWindow. The result is the index plus
    // one, so 0 means no window.
    for (std::size_t i = 0; i < windows.size(); ++i)
      if ((!className || windows[i].className == className) && (!title || windows[i].title == title))
        return i + 1;
    return 0;
  }
  // Walks on in z-order and returns 0 after the last window.
  WindowId NextWindow(WindowId window) override { return window < windows.size() ? window + 1 : 0; }
  std::string WindowTitle(WindowId window) override { return windows[window - 1].title; }
  std::string WindowClass(WindowId window) override { return windows[window - 1].className; }
  void BringToForeground(WindowId window) override { Note("front " + std::to_string(window)); }
  void PostMessageTo(WindowId window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
    // The message, wParam and lParam are written in hex. SendMessageTo writes wParam in decimal,
    // which is how the command ids in the Winamp test read.
    Note("post " + std::to_string(window) + " " + Hex(message) + " " + Hex(static_cast<unsigned>(wParam)) + " " +
         Hex(static_cast<std::uint32_t>(lParam)));
  }
  void SendMessageTo(WindowId window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
    Note("send " + std::to_string(window) + " " + Hex(message) + " " + std::to_string(wParam) + " " +
         Hex(static_cast<std::uint32_t>(lParam)));
  }
  void PostAppCommand(unsigned command) override { Note("appcommand " + std::to_string(command)); }

  std::map<std::string, std::string> registry;
  std::vector<FakeWindow> windows;
  std::vector<std::string> actions;

 private:
  // Each entry starts with the clock's time in milliseconds, so the waits between messages show up
  // in the expectations.
  void Note(const std::string& action) { actions.push_back(std::to_string(clock_.NowMs()) + " " + action); }
  zuno::testing::VirtualClock& clock_;
};

class MediaControlTest : public ::testing::Test {
 protected:
  zuno::testing::VirtualClock clock;
  FakeDesktop desktop{clock};
  MediaControl media{desktop, clock};
};

TEST(PlayerProgramTest, RegistryValuesName) {
  struct Case {
    int player;
    const char* value;
    const char* program;  // nullptr: not the player's program
  };
  // A quoted value gives the text between the quotes, or the rest of the value when the closing
  // quote is missing. A value naming another program, or an unknown player number such as 4, gives
  // nothing. Names match without regard to case (ITUNES.exe, WINAMP.EXE), and the
  // kPlayerWindowsMedia value comes back unexpanded.
  const Case cases[] = {
      {kPlayerWindowsMedia, "%ProgramFiles%\\Windows Media Player\\wmplayer.exe", "%ProgramFiles%\\Windows Media Player\\wmplayer.exe"},
      {kPlayerITunes, "C:\\Program Files\\iTunes\\ITUNES.exe", "C:\\Program Files\\iTunes\\ITUNES.exe"},
      {kPlayerITunes, "C:\\Program Files\\Music\\music.exe", nullptr},
      {kPlayerVlc, "\"C:\\Program Files\\VideoLAN\\VLC\\vlc.exe\" --started-from-file --no-playlist-enqueue \"%1\"",
       "C:\\Program Files\\VideoLAN\\VLC\\vlc.exe"},
      {kPlayerVlc, "C:\\VLC\\vlc.exe --started-from-file %1", "C:\\VLC\\vlc.exe "},
      {kPlayerVlc, "C:\\VLC\\vlc.exe", "C:\\VLC\\vlc.exe"},
      {kPlayerVlc, "\"C:\\Players\\mpv.exe\" \"%1\"", nullptr},
      {kPlayerVlc, "\"C:\\VLC\\vlc.exe", "C:\\VLC\\vlc.exe"},  // no closing quote: the rest
      {kPlayerWinamp, "\"C:\\Program Files\\Winamp\\winamp.exe\" \"%1\"", "C:\\Program Files\\Winamp\\winamp.exe"},
      {kPlayerWinamp, "C:\\Winamp\\WINAMP.EXE \"%1\"", "C:\\Winamp\\WINAMP.EXE"},
      {kPlayerWinamp, "C:\\Winamp\\winamp.exe", "C:\\Winamp\\winamp.exe"},
      {kPlayerWinamp, "\"C:\\Other\\player.exe\" \"%1\"", nullptr},
      {4, "C:\\VLC\\vlc.exe", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    auto program = PlayerProgram(c.player, c.value);
    if (c.program == nullptr) {
      EXPECT_FALSE(program.has_value());
    } else {
      ASSERT_TRUE(program.has_value());
      EXPECT_EQ(*program, c.program);
    }
  }
}

TEST_F(MediaControlTest, OpenRunsTheRegisteredProgram) {
  desktop.registry["Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\wmplayer.exe|"] =
      "%ProgramFiles%\\Windows Media Player\\wmplayer.exe";
  desktop.registry["SOFTWARE\\Apple Computer, Inc.\\iPod\\RegisteredApps\\4|path"] = "C:\\iTunes\\iTunes.exe";
  desktop.registry["SOFTWARE\\Classes\\Applications\\vlc.exe\\shell\\play\\command|"] =
      "\"C:\\VLC\\vlc.exe\" --started-from-file \"%1\"";
  desktop.registry["SOFTWARE\\Classes\\Winamp.File\\shell\\open\\command|"] = "\"C:\\Winamp\\winamp.exe\" \"%1\"";
  // Player numbers 0 to 3 run in the order of the expected list. Only the first value contains
  // %ProgramFiles%, and it is expanded before it runs, unlike PlayerProgram's result.
  for (int player = 0; player <= 3; ++player) media.OpenPlayer(player);
  EXPECT_EQ(desktop.actions, (std::vector<std::string>{"0 run C:\\Program Files\\Windows Media Player\\wmplayer.exe",
                                                       "0 run C:\\iTunes\\iTunes.exe", "0 run C:\\VLC\\vlc.exe",
                                                       "0 run C:\\Winamp\\winamp.exe"}));
}

TEST_F(MediaControlTest, OpenWithoutRegistryStartsNothing) {
  // Without registry values no player runs anything, including the out-of-range numbers -1 and 4.
  for (int player = -1; player <= 4; ++player) media.OpenPlayer(player);
  EXPECT_TRUE(desktop.actions.empty());
}

TEST_F(MediaControlTest, OpenBringsARunningWindowsMediaPlayerForward) {
  desktop.registry["Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\wmplayer.exe|"] = "wmplayer.exe";
  desktop.windows = {{"Shell_TrayWnd", ""}, {"WMPlayerApp", "Windows Media Player"}};
  media.OpenPlayer(kPlayerWindowsMedia);
  // The WMPlayerApp window is window 2, and it is brought forward instead of a second player being
  // started.
  EXPECT_EQ(desktop.actions, (std::vector<std::string>{"0 front 2"}));
}

TEST_F(MediaControlTest, WindowsMediaPlayerGetsApplicationCommands) {
  // Codes 14 to 17 map to application commands 11, 12, 14 and 13 in this order; codes 13 and 18
  // produce nothing.
  for (int code : {14, 15, 16, 17, 13, 18}) media.PlayerCommand(kPlayerWindowsMedia, code);
  EXPECT_EQ(desktop.actions, (std::vector<std::string>{"0 appcommand 11", "0 appcommand 12", "0 appcommand 14",
                                                       "0 appcommand 13"}));
}

TEST_F(MediaControlTest, ITunesGetsKeyMessages) {
  desktop.windows = {{"iTunes", "Other"}, {"iTunes", "iTunes"}};
  media.PlayerCommand(kPlayerITunes, kFunctionNextTrack);
  media.PlayerCommand(kPlayerITunes, kFunctionPreviousTrack);
  media.PlayerCommand(kPlayerITunes, kFunctionPlayPause);
  media.PlayerCommand(kPlayerITunes, kFunctionStop);
  // Window 2 is used because window 1 has the right class but the wrong title. Track changes are
  // sent as nested presses, one key held while the other goes down and up, with 100 ms between
  // steps. kFunctionPlayPause and kFunctionStop are both posted as the same down/up pair.
  EXPECT_EQ(desktop.actions, (std::vector<std::string>{
                                 "0 send 2 100 17 1D0001", "100 send 2 100 39 14D0001", "200 send 2 101 39 C14D0001",
                                 "300 send 2 101 17 C01D0001",  //
                                 "300 send 2 100 17 1D0001", "400 send 2 100 37 14B0001", "500 send 2 101 37 C14B0001",
                                 "600 send 2 101 17 C01D0001",  //
                                 "600 post 2 100 20 390001", "700 post 2 101 20 C0390001",  //
                                 "700 post 2 100 20 390001", "800 post 2 101 20 C0390001"}));
}

TEST_F(MediaControlTest, VlcIsBroughtForwardAndGetsItsKeys) {
  desktop.windows = {{"QWidget", "Qt tool"}, {"Other", "VLC look-alike"}, {"QWidgetX", "VLC"},
                     {"QWidget", "song - VLC media player"}};
  media.PlayerCommand(kPlayerVlc, kFunctionNextTrack);
  media.PlayerCommand(kPlayerVlc, kFunctionPreviousTrack);
  media.PlayerCommand(kPlayerVlc, kFunctionPlayPause);
  media.PlayerCommand(kPlayerVlc, kFunctionStop);
  // Window 4 is the only one with class QWidget and 'VLC media player' in its title, so the other
  // three are skipped. Each command brings it forward and then posts one key down and up, 100 ms
  // apart.
  EXPECT_EQ(desktop.actions,
            (std::vector<std::string>{"0 front 4", "0 post 4 100 4E 310001", "100 post 4 101 4E C0310001",
                                      "100 front 4", "100 post 4 100 50 190001", "200 post 4 101 50 C0190001",
                                      "200 front 4", "200 post 4 100 20 390001", "300 post 4 101 20 C0390001",
                                      "300 front 4", "300 post 4 100 53 1F0001", "400 post 4 101 53 C01F0001"}));
}

TEST_F(MediaControlTest, WinampTogglesPlayAndPause) {
  // Not running: nothing is sent and the toggle stays.
  media.PlayerCommand(kPlayerWinamp, kFunctionPlayPause);
  EXPECT_TRUE(desktop.actions.empty());
  EXPECT_FALSE(media.WinampPlaying());

  desktop.windows = {{"Winamp v1.x", "Winamp"}};
  for (int code : {16, 16, 16, 14, 15, 17}) media.PlayerCommand(kPlayerWinamp, code);
  // The three play/pause codes alternate between two command ids, starting from not playing. The
  // other codes send one fixed id each, all without waits.
  EXPECT_EQ(desktop.actions, (std::vector<std::string>{"0 send 1 111 40045 0", "0 send 1 111 40046 0",
                                                       "0 send 1 111 40045 0", "0 send 1 111 40048 0",
                                                       "0 send 1 111 40044 0", "0 send 1 111 40047 0"}));
}

TEST_F(MediaControlTest, MissingPlayerWindowsDoNothing) {
  desktop.windows = {{"QWidget", "no player here"}};
  // Player 0 is left out because it works through application commands, which need no window.
  for (int player = 1; player <= 3; ++player)
    for (int code = 14; code <= 17; ++code) media.PlayerCommand(player, code);
  EXPECT_TRUE(desktop.actions.empty());
}

}  // namespace
}  // namespace zuno::monitor
