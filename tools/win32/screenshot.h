// Screenshots of windows for the GUI tests: what is on the screen inside a window's
// rectangle, saved as a 24-bit BMP file so that people can look at the skin.
#pragma once

#include <windows.h>

#include <string>

namespace zuno::tools {

// The screen's pixel at a screen position, as a platform colour value (0x00BBGGRR).
COLORREF ScreenPixel(int x, int y);

// Saves the screen area under the window; false when it could not be written.
bool SaveWindowScreenshot(HWND window, const std::string& path);

}  // namespace zuno::tools
