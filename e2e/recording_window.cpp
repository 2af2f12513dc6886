#include "recording_window.h"

namespace zuno::e2e {
namespace {

constexpr const char* kClassName = "ZunoRecordingWindow";

}  // namespace

RecordingWindow::RecordingWindow(const std::string& title) : title_(title) {
  ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  thread_ = CreateThread(nullptr, 0, &RecordingWindow::Run, this, 0, &threadId_);
  WaitForSingleObject(ready_, 5000);
}

RecordingWindow::~RecordingWindow() {
  PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
  WaitForSingleObject(thread_, 5000);
  CloseHandle(thread_);
  CloseHandle(ready_);
}

std::vector<ReceivedMessage> RecordingWindow::Messages() {
  std::lock_guard<std::mutex> hold(lock_);
  return messages_;
}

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

DWORD WINAPI RecordingWindow::Run(void* self) {
  auto* recorder = static_cast<RecordingWindow*>(self);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &RecordingWindow::Proc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = kClassName;
  RegisterClassA(&windowClass);  // fails harmlessly when another recorder registered it
  recorder->window_ = CreateWindowExA(WS_EX_TOOLWINDOW, kClassName, recorder->title_.c_str(), WS_POPUP, 0, 0, 10, 10,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), recorder);
  SetEvent(recorder->ready_);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  DestroyWindow(recorder->window_);
  return 0;
}

LRESULT CALLBACK RecordingWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE)
    SetWindowLongPtrA(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
  auto* recorder = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (recorder && (message >= WM_USER || message == WM_CLOSE)) {
    std::lock_guard<std::mutex> hold(recorder->lock_);
    recorder->messages_.push_back({message, wParam, lParam});
    if (message == WM_CLOSE) return 0;  // written down, not obeyed
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace zuno::e2e
