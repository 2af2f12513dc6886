/*
 * Implements the service's Windows ports: programs and companions started through the shell,
 * keyboard and mouse input sent as synthetic events, and the module name of the foreground
 * window's program. Handles of started companions are kept under a lock so EndCompanions can wait
 * for them and end any that outlive the grace period. The foreground name is cached per window and
 * process id, so the costly module lookup runs only when either changes.
 */
#include "monitor/win32/win32_ports.h"

#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <string>

#include "core/process_links.h"
#include "core/win32/handles.h"
#include "core/win32/latency_probe.h"

namespace zuno::monitor::win32 {

bool ShellLauncher::StartProgram(const std::string& path, const std::string& arguments) {
  HINSTANCE result = ShellExecuteA(nullptr, "open", path.c_str(), arguments.empty() ? nullptr : arguments.c_str(),
                                   nullptr, SW_SHOWNORMAL);
  // ShellExecute returns a value above 32 on success; anything at or below 32 is an error code.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool ShellLauncher::StartCompanion(const std::string& path, const std::string& arguments) {
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  // No error box: a companion that is not installed is simply not started.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = "open";
  info.lpFile = path.c_str();
  info.lpParameters = arguments.empty() ? nullptr : arguments.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExA(&info)) return false;
  UniqueHandle process(info.hProcess);
  // When the shell gives no process handle, the start still counts, but there is nothing to keep
  // and end later.
  if (!process) return true;
  std::lock_guard hold(lock_);
  // Companions that have ended are forgotten, so the list stays as short as what runs.
  std::erase_if(companions_, [](const UniqueHandle& h) {
    return WaitForSingleObject(h.Get(), 0) == WAIT_OBJECT_0;
  });
  companions_.push_back(std::move(process));
  return true;
}

void ShellLauncher::EndCompanions(std::uint32_t graceMs) {
  std::vector<UniqueHandle> started;
  {
    std::lock_guard hold(lock_);
    // The list is taken out under the lock and waited on outside it, so the grace wait never
    // blocks other threads' starts; companions started after the swap are not ended here.
    started.swap(companions_);
  }
  // One deadline for all: the grace period bounds the total wait, not each companion's.
  const DWORD deadline = GetTickCount() + graceMs;
  for (const UniqueHandle& process : started) {
    const DWORD now = GetTickCount();
    // The unsigned difference read as signed survives the tick count wrapping. Past the deadline
    // each remaining companion gets a zero wait: with deadline 5000 and now 5200 the wait is 0,
    // not a huge unsigned value.
    const DWORD left = static_cast<int>(deadline - now) > 0 ? deadline - now : 0;
    if (WaitForSingleObject(process.Get(), left) != WAIT_OBJECT_0) TerminateProcess(process.Get(), 1);
  }
}

void KeybdInput::SendKey(unsigned virtualKey, unsigned scanCode, unsigned flags) {
  DWORD eventFlags = 0;
  if (flags & kKeyExtended) eventFlags |= KEYEVENTF_EXTENDEDKEY;
  if (flags & kKeyUp) eventFlags |= KEYEVENTF_KEYUP;
  zuno::win32::StampLatency(zuno::win32::LatencyStage::kInputSent);
  keybd_event(static_cast<BYTE>(virtualKey), static_cast<BYTE>(scanCode), eventFlags,
              kServiceInputTag);
}

void KeybdInput::SendMouseButton(unsigned flags, unsigned data) {
  // The mouse event carries the thread's current message extra information, not kServiceInputTag
  // as keys do.
  mouse_event(flags, 0, 0, data, GetMessageExtraInfo());
}

std::optional<std::string> ForegroundProcess::ForegroundModuleName() {
  HWND window = GetForegroundWindow();
  if (!window) return std::nullopt;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  // The lookup runs again only when the foreground window or its process id changes; a failed
  // lookup (nullopt) is cached just like a name.
  if (window != lastWindow_ || processId != lastProcessId_) {
    lastWindow_ = window;
    lastProcessId_ = processId;
    lastName_ = LookUp(processId);
  }
  return lastName_;
}

std::optional<std::string> ForegroundProcess::LookUp(DWORD processId) {
  // The process must be among the enumerated ones, as the service has always looked it up.
  DWORD processes[1024];
  DWORD bytes = 0;
  if (!EnumProcesses(processes, sizeof processes, &bytes)) return std::nullopt;
  bool listed = false;
  // bytes / sizeof(DWORD) is the number of ids written; a process beyond the first 1024 enumerated
  // is not found.
  for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) listed |= processes[i] == processId;
  if (!listed) return std::nullopt;
  zuno::UniqueHandle process(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  if (!process) return std::nullopt;
  HMODULE module = nullptr;
  DWORD needed = 0;
  // Only the first module is asked for, which is the process's executable, so its base name is the
  // program's file name.
  if (!EnumProcessModules(process.Get(), &module, sizeof module, &needed)) return std::nullopt;
  char name[MAX_PATH];
  DWORD length = GetModuleBaseNameA(process.Get(), module, name, sizeof name);
  if (length == 0) return std::nullopt;
  return std::string(name, length);
}

}  // namespace zuno::monitor::win32
