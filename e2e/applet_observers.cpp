#include "applet_observers.h"

#include <cstring>

#include "core/process_links.h"

namespace zuno::e2e {

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    if (condition()) return true;
    if (GetTickCount() - start > timeoutMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

ServiceStandIn::ServiceStandIn() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &ServiceStandIn::Proc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "ZunoServiceStandIn";
  RegisterClassA(&windowClass);
  window_ = CreateWindowExA(0, "ZunoServiceStandIn", kMonitorWindowTitle, WS_POPUP, 0, 0, 0, 0,
                            nullptr, nullptr, GetModuleHandleA(nullptr), this);
}

ServiceStandIn::~ServiceStandIn() {
  if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK ServiceStandIn::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE)
    SetWindowLongPtrA(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
  auto* self = reinterpret_cast<ServiceStandIn*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_COPYDATA && self) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data && data->cbData == sizeof(LcdLineRecord) && data->lpData) {
      LcdLineRecord record;
      std::memcpy(&record, data->lpData, sizeof record);
      self->lines_.push_back({record.item, std::string(record.text, sizeof record.text)});
    }
    return TRUE;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<std::string> ServiceStandIn::TextsOf(std::uint8_t type) const {
  std::vector<std::string> texts;
  for (const Line& line : lines_)
    if (line.type == type) texts.push_back(line.text);
  return texts;
}

std::string LcdText(const std::string& text) {
  std::string padded = text.substr(0, 16);
  padded.resize(16, '\0');
  return padded;
}

HANDLE OpenProcessOfWindow(const char* title) {
  HWND window = FindWindowA(nullptr, title);
  if (!window) return nullptr;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  return OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, processId);
}

bool CloseProgramWindow(const char* title, DWORD timeoutMs) {
  HANDLE process = OpenProcessOfWindow(title);
  if (!process) return true;
  PostMessageA(FindWindowA(nullptr, title), WM_CLOSE, 0, 0);
  const bool ended = PumpUntil([&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }, timeoutMs);
  if (!ended) TerminateProcess(process, 1);
  CloseHandle(process);
  return ended;
}

}  // namespace zuno::e2e
