/*
 * Test helpers that drive the service and the emulator and watch them by polling. WaitFor is the
 * core loop, and the emulator's control log, the service's window and its ini file are its usual
 * conditions. LogLength gives a line count that a later LogNames call can start from, so a test
 * sees only the packets its own actions caused. StartServiceOnKeyboard and
 * StartServiceAndPublishReadBack each run the previous stage first and then wait for one more
 * sign. StopAll tears down in order: the service, then its leftover companions, then the emulator.
 */
#include "e2e/service_harness.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "core/config_store.h"
#include "core/ini_file.h"
#include "core/process_links.h"
#include "core/win32/shared_block.h"
#include "e2e/recording_window.h"
#include "sim/win32/control_client.h"

namespace zuno::e2e {

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    // The unsigned subtraction stays correct across a GetTickCount wrap, and the condition is
    // always tried once before any time-out.
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(50);
  }
  return true;
}

std::string EmulatorSays(const std::string& command) {
  auto answer = sim::SendControlCommand(command);
  // A refused or missing answer gives an empty string, so LogNames and LogLength then see no lines
  // at all.
  return answer && answer->ok ? answer->text : std::string();
}

std::vector<std::string> LogNames(const std::string& direction, std::size_t from) {
  std::vector<std::string> names;
  std::istringstream log(EmulatorSays("log"));
  std::size_t index = 0;
  for (std::string line; std::getline(log, line); ++index) {
    // The index counts lines of every direction, so `from` matches LogLength. For example, if the
    // log is 10 lines long before an action, LogNames("send", 10) returns only the sends logged
    // after it.
    if (index < from || line.find(" " + direction + " ") == std::string::npos) continue;
    names.push_back(line.substr(line.find(" | ") + 3));
  }
  return names;
}

std::size_t LogLength() {
  std::istringstream log(EmulatorSays("log"));
  std::size_t lines = 0;
  for (std::string line; std::getline(log, line);) ++lines;
  return lines;
}

bool WaitForReadBack() {
  bool renewed = WaitFor([] {
    auto sends = LogNames("send");
    return std::find(sends.begin(), sends.end(), "access code") != sends.end();
  });
  Sleep(500);  // the job's last steps after the code
  return renewed;
}

bool ApplyThroughBlock(RecordingWindow& option, const std::function<void(ConfigModel&)>& change,
                       DWORD timeoutMs) {
  auto block = win32::SharedBlock::Open();
  auto model = std::make_unique<ConfigModel>();
  if (!block || !block->CopyOut(*model)) return false;
  // Clearing these words first means the service sees only the change words that `change` sets as
  // changed.
  model->globalSettingsChanged = 0;
  model->profileOrLayerChanged = 0;
  model->escSwitchChanged = 0;
  change(*model);
  if (!block->CopyIn(*model)) return false;
  // Clearing before posting keeps an UM_APPLY_DONE from an earlier apply from ending the wait at
  // once.
  option.Clear();
  PostMessageA(FindWindowA(nullptr, kMonitorWindowTitle), UM_APPLY_ALL, 0, 0);
  return WaitFor([&] { return !option.Messages(UM_APPLY_DONE).empty(); }, timeoutMs);
}

bool ServiceHarness::StartService(const std::string& arguments) {
  service = install.Start("ZunoMonitor.exe", arguments);
  return service && WaitFor([] { return FindWindowA(nullptr, kMonitorWindowTitle) != nullptr; });
}

bool ServiceHarness::StartServiceOnKeyboard() {
  // The ini's Setting/Device key must read 1 before the read-back is awaited.
  return StartService() && WaitFor([&] { return Setting("Device") == 1; }) && WaitForReadBack();
}

bool ServiceHarness::StartServiceAndPublishReadBack(RecordingWindow& option) {
  return StartServiceOnKeyboard() && WaitFor([&] { return !option.Messages(UM_RELOAD_ALL).empty(); });
}

namespace {

// Posts WM_CLOSE to `window` when it is a companion of another process than this one, and
// adds that process to the list in `found`.
BOOL CALLBACK CloseCompanionWindow(HWND window, LPARAM found) {
  char title[64] = {};
  GetWindowTextA(window, title, sizeof title);
  for (const char* companion : {kOptionWindowTitle, kOsdWindowTitle, kClockWindowTitle,
                                kCpuRamWindowTitle, kPop3WindowTitle, kSkypeWindowTitle}) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (std::strcmp(title, companion) != 0 || process == GetCurrentProcessId()) continue;
    PostMessageA(window, WM_CLOSE, 0, 0);
    reinterpret_cast<std::vector<DWORD>*>(found)->push_back(process);
  }
  return TRUE;
}

// Companions that the service started just before it closed can miss its WM_CLOSE: any of
// them still running (in another process than the test's own stand-in windows) is closed,
// so that no test leaves one behind for the next.
void CloseLeftoverCompanions() {
  std::vector<DWORD> processes;
  EnumWindows(&CloseCompanionWindow, reinterpret_cast<LPARAM>(&processes));
  for (DWORD id : processes) {
    UniqueHandle process(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id));
    // Each closed process gets up to 5 s to exit after its WM_CLOSE before it is terminated.
    if (process && WaitForSingleObject(process.Get(), 5000) != WAIT_OBJECT_0) TerminateProcess(process.Get(), 1);
  }
}

}  // namespace

void ServiceHarness::StopAll() {
  if (HWND window = FindWindowA(nullptr, kMonitorWindowTitle)) PostMessageA(window, WM_CLOSE, 0, 0);
  if (service && WaitForSingleObject(service.Get(), 15000) != WAIT_OBJECT_0) TerminateProcess(service.Get(), 1);
  // Companions are checked only after the service has ended, so none it starts while closing is
  // missed.
  CloseLeftoverCompanions();
  emulator.Stop();
}

int ServiceHarness::Setting(const char* key) const {
  // Returns -99 when the key cannot be read.
  return IniFile(ConfigIniPath(install.Directory())).ReadInt("Setting", key, -99);
}

}  // namespace zuno::e2e
