#include "e2e/applet_observers.h"

#include <cstring>

#include "core/process_links.h"
#include "winui/message_loop.h"

namespace zuno::e2e {

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    winui::PumpMessages();
    if (condition()) return true;
    // The condition gets one last test before the time-out is checked; unsigned subtraction keeps
    // the elapsed time right across a GetTickCount wrap.
    if (GetTickCount() - start > timeoutMs) return false;
    // Waits at most 20 ms, waking early when any input or message arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

ServiceStandIn::ServiceStandIn() {
  Create(winui::WindowClass{"ZunoServiceStandIn"}, kMonitorWindowTitle, WS_POPUP, 0, nullptr, {});
}

LRESULT ServiceStandIn::OnCopyData(HWND, const COPYDATASTRUCT& data) {
  // Records of any other size, or without data, are dropped but still answered TRUE.
  if (data.cbData == sizeof(LcdLineRecord) && data.lpData) {
    LcdLineRecord record;
    std::memcpy(&record, data.lpData, sizeof record);
    // The whole text array is kept, zero bytes included, which is why tests compare against
    // LcdText's zero-padded form.
    lines_.push_back({record.item, std::string(record.text, sizeof record.text)});
  }
  return TRUE;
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
  // No such window counts as already ended.
  if (!process) return true;
  PostMessageA(FindWindowA(nullptr, title), WM_CLOSE, 0, 0);
  const bool ended = PumpUntil([&] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }, timeoutMs);
  if (!ended) TerminateProcess(process, 1);
  CloseHandle(process);
  return ended;
}

}  // namespace zuno::e2e
