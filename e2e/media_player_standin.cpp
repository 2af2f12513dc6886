// Stands in for a media player in tests. What it plays is told by its file name: a name
// with "winamp" opens a window of class "Winamp v1.x", one with "itunes" a window of class
// and title "iTunes", one with "vlc" a "QWidget" window titled "song - VLC media player".
// It appends what reaches that window to "<its name>.log" beside itself: "started",
// "command N" for WM_COMMAND, "keydown|keyup VK LPARAM front|back" for key messages (front
// when its window was the foreground window then). WM_CLOSE ends it.
#include <windows.h>

#include <cstdio>
#include <string>

#include "winui/message_loop.h"
#include "winui/window.h"

namespace {

std::string g_logPath;

void Log(const char* format, unsigned a = 0, unsigned b = 0, const char* c = "") {
  if (FILE* file = std::fopen(g_logPath.c_str(), "ab")) {
    std::fprintf(file, format, a, b, c);
    std::fputc('\n', file);
    std::fclose(file);
  }
}

// The player's window. Key messages are logged with their raw parameters, as a player sees
// them.
class PlayerWindow : public zuno::winui::Window {
 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KEYDOWN || message == WM_KEYUP) {
      Log(message == WM_KEYDOWN ? "keydown %02X %08X %s" : "keyup %02X %08X %s",
          static_cast<unsigned>(wParam), static_cast<unsigned>(lParam),
          GetForegroundWindow() == hwnd_ ? "front" : "back");
      return 0;
    }
    return Window::HandleMessage(message, wParam, lParam);
  }
  void OnCommand(int id, int code, HWND) override {
    Log("command %u", static_cast<unsigned>(MAKEWPARAM(id, code)));
  }
  void OnDestroy() override { PostQuitMessage(0); }
};

}  // namespace

int main() {
  char self[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
  std::string path(self, length);
  g_logPath = path.substr(0, path.find_last_of('.')) + ".log";
  std::string name = path.substr(path.find_last_of('\\') + 1);
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);

  const char* className = "QWidget";
  const char* title = "song - VLC media player";
  if (name.find("winamp") != std::string::npos) {
    className = "Winamp v1.x";
    title = "Winamp";
  } else if (name.find("itunes") != std::string::npos) {
    className = "iTunes";
    title = "iTunes";
  }
  PlayerWindow window;
  if (!window.Create(zuno::winui::WindowClass{className}, title, WS_OVERLAPPEDWINDOW, 0, nullptr,
                     {50, 50, 350, 250}))
    return 1;
  ShowWindow(window.hwnd(), SW_SHOWNORMAL);
  Log("started");
  return zuno::winui::RunMessageLoop();
}
