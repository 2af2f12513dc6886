#include "sim/win32/control_client.h"

#include <windows.h>

#include "core/win32/handles.h"
#include "core/win32/pipe_io.h"

namespace zuno::sim {

std::optional<ControlAnswer> SendControlCommand(const std::string& line, int patienceMs) {
  UniqueHandle pipe;
  // The emulator serves one command at a time and makes a new pipe for the next: retry
  // briefly while it is between two.
  const DWORD start = GetTickCount();
  for (;;) {
    pipe = UniqueHandle(CreateFileA(kControlPipePath, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    if (pipe) break;
    DWORD error = GetLastError();
    if (error != ERROR_PIPE_BUSY && error != ERROR_FILE_NOT_FOUND) return std::nullopt;
    if (GetTickCount() - start >= static_cast<DWORD>(patienceMs)) return std::nullopt;
    if (error == ERROR_PIPE_BUSY) WaitNamedPipeA(kControlPipePath, 100);
    else Sleep(5);
  }
  const std::string request = line + "\n";
  if (!win32::WriteAll(pipe.Get(), reinterpret_cast<const std::uint8_t*>(request.data()), request.size()))
    return std::nullopt;
  std::string answer;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(pipe.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) answer.append(buffer, read);
  if (answer.empty()) return std::nullopt;
  return ControlAnswer{answer[0] == '0', answer.substr(1)};
}

}  // namespace zuno::sim
