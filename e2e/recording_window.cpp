/*
 * Runs the recording window on its own message thread: the setUp hook creates a small tool popup
 * with the given title there, and tearDown destroys it on the same thread. The window procedure
 * appends WM_USER-and-above messages and WM_CLOSE to a list under the mutex, and Messages copies
 * that list under the same mutex, so tests can read it from their own thread.
 */
#include "e2e/recording_window.h"

namespace zuno::e2e {

RecordingWindow::RecordingWindow(const std::string& title) : title_(title) {
  winui::MessageThread::Hooks hooks;
  hooks.setUp = [this] {
    return window_.Create(winui::WindowClass{"ZunoRecordingWindow"}, title_.c_str(), WS_POPUP,
                          WS_EX_TOOLWINDOW, nullptr, {0, 0, 10, 10});
  };
  hooks.tearDown = [this] { window_.Destroy(); };
  thread_.Start(nullptr, std::move(hooks));
}

std::vector<ReceivedMessage> RecordingWindow::Messages() {
  std::lock_guard<std::mutex> hold(lock_);
  return messages_;
}

// Takes one locked copy first and filters it afterwards, so the filtering never holds the lock.
std::vector<ReceivedMessage> RecordingWindow::Messages(UINT message) {
  std::vector<ReceivedMessage> found;
  for (const ReceivedMessage& received : Messages())
    if (received.message == message) found.push_back(received);
  return found;
}

void RecordingWindow::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  messages_.clear();
}

LRESULT RecordingWindow::Recorder::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER || message == WM_CLOSE) {
    {
      std::lock_guard<std::mutex> hold(owner_.lock_);
      owner_.messages_.push_back({message, wParam, lParam});
    }
    if (message == WM_CLOSE) return 0;  // written down, not obeyed
  }
  return winui::Window::HandleMessage(message, wParam, lParam);
}

}  // namespace zuno::e2e
