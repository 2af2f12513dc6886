// Finding and working a program's dialogs from outside, for the tests and the demo: the
// visible dialogs of a program by their width, a real click at a point of a dialog, real
// keystrokes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zuno::tools {

// The visible top-level dialogs ("#32770") of the program whose executable's file name is
// `program` (case ignored), `width` pixels wide.
std::vector<HWND> ProgramDialogs(const std::string& program, int width);
// The program's visible top-level windows with a caption, of any class.
std::vector<HWND> ProgramWindows(const std::string& program);

// A mouse button going down or up (MOUSEEVENTF_LEFTDOWN, ...) wherever the pointer is.
void SendMouse(DWORD flags);

// A real left click (SendInput) at a point of the window's client area.
void ClickClientPoint(HWND window, POINT point);
void RightClickClientPoint(HWND window, POINT point);
// The left button held from one client point to another, the pointer moved in steps.
void DragClientPoints(HWND window, POINT from, POINT to);
// The left button pressed at a client point, held for `holdMs`, and let go.
void HoldClientPoint(HWND window, POINT point, int holdMs);

// Real keystrokes (SendInput) to the window that has the keyboard: a key struck `times`
// times, and a text typed character by character.
void StrikeKey(WORD key, int times = 1);
void TypeText(const std::string& text);
// One key pressed (down) or released.
void SendKey(WORD key, bool down);
// A key held down for `holdMs`, then a pause of `pauseMs`.
void HoldKey(WORD key, int holdMs, int pauseMs);

}  // namespace zuno::tools
