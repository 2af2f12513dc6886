#include "e2e/processes.h"

#include <cstdio>

#include <windows.h>

namespace zuno::e2e {

UniqueHandle StartProcess(const std::string& commandLine, const std::string& directory) {
  std::string command = commandLine;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      directory.empty() ? nullptr : directory.c_str(), &startup, &info)) {
    std::fprintf(stderr, "could not start %s: error %lu\n", commandLine.c_str(), GetLastError());
    return UniqueHandle();
  }
  CloseHandle(info.hThread);
  return UniqueHandle(info.hProcess);
}

}  // namespace zuno::e2e
