// Stands in for a media player in tests. What it plays is told by its file name: a name
// with "winamp" opens a window of class "Winamp v1.x", one with "itunes" a window of class
// and title "iTunes", one with "vlc" a "QWidget" window titled "song - VLC media player".
// It appends what reaches that window to "<its name>.log" beside itself: "started",
// "command N" for WM_COMMAND, "keydown|keyup VK LPARAM front|back" for key messages (front
// when its window was the foreground window then). WM_CLOSE ends it.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string g_logPath;

void Log(const char* format, unsigned a = 0, unsigned b = 0, const char* c = "") {
  if (FILE* file = std::fopen(g_logPath.c_str(), "ab")) {
    std::fprintf(file, format, a, b, c);
    std::fputc('\n', file);
    std::fclose(file);
  }
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      Log("command %u", static_cast<unsigned>(wParam));
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      Log(message == WM_KEYDOWN ? "keydown %02X %08X %s" : "keyup %02X %08X %s", static_cast<unsigned>(wParam),
          static_cast<unsigned>(lParam), GetForegroundWindow() == window ? "front" : "back");
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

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
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &Proc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = className;
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW, 50, 50, 300, 200, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOWNORMAL);
  Log("started");
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
