// A top-level window with a given title, on a thread of its own, that writes down every
// message the service sends it: the suite's own messages (WM_USER and above) and WM_CLOSE,
// which it records without closing. Tests put it in the place of the configuration
// application, the on-screen display or an applet.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

namespace zuno::e2e {

struct ReceivedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const ReceivedMessage&) const = default;
};

class RecordingWindow {
 public:
  explicit RecordingWindow(const std::string& title);
  ~RecordingWindow();
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

  HWND Handle() const { return window_; }
  std::vector<ReceivedMessage> Messages();
  // The messages with this number.
  std::vector<ReceivedMessage> Messages(UINT message);
  void Clear();

 private:
  static DWORD WINAPI Run(void* self);
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  std::string title_;
  std::mutex lock_;
  std::vector<ReceivedMessage> messages_;
  HWND window_ = nullptr;
  HANDLE ready_ = nullptr;
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
};

}  // namespace zuno::e2e
