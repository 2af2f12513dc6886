// Working the configuration application's dialogs from a test as a user would: a modal dialog
// runs on the test's thread while a second thread finds it by its width, clicks and types
// into it for real and takes screenshots.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "tools/win32/program_windows.h"
#include "tools/win32/screenshot.h"
#include "winui/dialog.h"

namespace zuno::option::win32 {

inline std::string ProgramName() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  const char* name = std::strrchr(path, '\\');
  return name ? name + 1 : path;
}

// The dialog of this program that is `width` pixels wide, once it shows.
inline HWND WaitForDialog(int width, DWORD timeoutMs = 5000) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    auto dialogs = tools::ProgramDialogs(ProgramName(), width);
    if (!dialogs.empty()) {
      Sleep(200);  // painted
      return dialogs.front();
    }
    Sleep(20);
  }
  return nullptr;
}

// Whether `done` comes true within the time, asked every 20 ms.
inline bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = 3000) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(20);
  }
  return true;
}

// The popup menu of this program once it shows, or null.
inline HWND WaitForMenu() {
  HWND menu = nullptr;
  if (!WaitUntil([&] { return (menu = FindWindowA("#32768", nullptr)) != nullptr; })) return nullptr;
  Sleep(150);  // painted
  return menu;
}

inline bool Shows(int width) { return !tools::ProgramDialogs(ProgramName(), width).empty(); }

inline void Click(HWND dialog, int x, int y) {
  tools::ClickClientPoint(dialog, POINT{x, y});
  Sleep(150);
}

inline std::string TextAt(HWND dialog, int x, int y) {
  char text[600] = {};
  GetWindowTextA(ChildWindowFromPointEx(dialog, POINT{x, y}, CWP_ALL), text, sizeof text);
  return text;
}

inline void Screenshot(HWND dialog, const std::string& name) {
  CreateDirectoryA("screenshots", nullptr);
  EXPECT_TRUE(tools::SaveWindowScreenshot(dialog, "screenshots\\option-" + name + ".bmp")) << name;
}

inline BOOL CALLBACK NoteVisible(HWND window, LPARAM found) {
  if (!IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}

inline BOOL CALLBACK CloseWindow(HWND window, LPARAM) {
  if (IsWindowVisible(window)) PostMessageA(window, WM_CLOSE, 0, 0);
  return TRUE;
}

// Runs the dialog modally here while `user` works it from another thread; the dialog's end.
// A dialog the user left open (a failed step) is closed, so that a failure never hangs.
inline INT_PTR RunWorked(winui::Dialog& dialog, const std::function<void()>& user) {
  const DWORD thread = GetCurrentThreadId();
  std::thread worker([&] {
    user();
    for (int i = 0; i < 40; ++i) {
      bool open = false;
      EnumThreadWindows(thread, &NoteVisible, reinterpret_cast<LPARAM>(&open));
      if (!open) return;
      Sleep(50);
    }
    ADD_FAILURE() << "the dialog was left open";
    EnumThreadWindows(thread, &CloseWindow, 0);
  });
  const INT_PTR result = dialog.RunModal(nullptr);
  worker.join();
  return result;
}

}  // namespace zuno::option::win32
