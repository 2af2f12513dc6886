// Records the system's keyboard and mouse input with low-level hooks on a thread of its
// own, each event stamped with the performance counter when the hook sees it. Tests, the
// macro timing benchmark and the demo use it to observe the synthetic input of the service.
#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "core/win32/handles.h"
#include "winui/message_thread.h"

namespace zuno::tools {

struct RecordedInput {
  bool mouse;          // a mouse button event (virtualKey then holds the message)
  DWORD virtualKey;    // keyboard: the virtual key; mouse: WM_LBUTTONDOWN ... WM_XBUTTONUP
  bool up;             // a key or button release
  bool extended;       // keyboard: LLKHF_EXTENDED
  DWORD mouseData;     // mouse: the X button number in the high word
  std::int64_t timeUs; // performance counter, in microseconds
};

class InputRecorder {
 public:
  // Installs the hooks; returns once they are in place.
  InputRecorder();
  ~InputRecorder() { thread_.QuitAndJoin(); }
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  bool Hooked() const { return hooked_; }
  std::vector<RecordedInput> Events();
  std::size_t Count();
  void Clear();

  static std::int64_t NowUs();

 private:
  static LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam);
  void Add(const RecordedInput& input);

  static inline InputRecorder* active_ = nullptr;
  std::mutex lock_;
  std::vector<RecordedInput> events_;
  bool hooked_ = false;
  // Installed and removed on the thread, which is ended before the members go.
  InstalledHook keyboard_;
  InstalledHook mouse_;
  winui::MessageThread thread_;
};

}  // namespace zuno::tools
