// The floor of a start-up under this platform: a program of ours that does nothing but make
// one window of the configuration application's size and paint it, started the way the
// start-up benchmark starts ZunoOption. What ZunoOption takes beyond this is its own.
//   start_floor.exe WIDTH HEIGHT COLOUR
#include <windows.h>

#include <cstdlib>

namespace {

COLORREF paintColour = 0;

LRESULT CALLBACK FloorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      HBRUSH brush = CreateSolidBrush(paintColour);
      FillRect(dc, &paint.rcPaint, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 4) return 2;
  const int width = std::atoi(__argv[1]), height = std::atoi(__argv[2]);
  paintColour = static_cast<COLORREF>(std::strtoul(__argv[3], nullptr, 0));
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = FloorProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "ZunoStartFloor";
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  if (!RegisterClassA(&windowClass)) return 1;
  HWND window =
      CreateWindowExA(0, "ZunoStartFloor", "Zuno start floor", WS_POPUP | WS_VISIBLE, CW_USEDEFAULT,
                      CW_USEDEFAULT, width, height, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
