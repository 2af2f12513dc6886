// A top-level window with a given title, on a thread of its own, that writes down every
// message the service sends it: the suite's own messages (WM_USER and above) and WM_CLOSE,
// which it records without closing. Tests put it in the place of the configuration
// application, the on-screen display or an applet.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "winui/message_thread.h"
#include "winui/window.h"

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
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

  HWND Handle() const { return window_.hwnd(); }
  std::vector<ReceivedMessage> Messages();
  // The messages with this number.
  std::vector<ReceivedMessage> Messages(UINT message);
  void Clear();

 private:
  class Recorder : public winui::Window {
   public:
    explicit Recorder(RecordingWindow& owner) : owner_(owner) {}

   protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

   private:
    RecordingWindow& owner_;
  };

  std::string title_;
  std::mutex lock_;
  std::vector<ReceivedMessage> messages_;
  // Made and destroyed on the thread, which is joined before the members go.
  Recorder window_{*this};
  winui::MessageThread thread_;
};

}  // namespace zuno::e2e
