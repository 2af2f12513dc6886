#include "e2e/processes.h"

#include <cstdint>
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

// Processor time of a process in milliseconds. Under Wine, GetProcessTimes does not report
// another process's time, so the Linux process whose command line names `program` is read
// from /proc (reached through drive Z:); on Windows, where there is no Z:\proc, the
// platform's figure is used.
double ProcessorMs(HANDLE process, const std::string& program) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
  if (search != INVALID_HANDLE_VALUE) {
    double ms = -1;
    do {
      const std::string pid = found.cFileName;
      if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
      std::string text;
      if (FILE* file = std::fopen(("Z:\\proc\\" + pid + "\\cmdline").c_str(), "rb")) {
        char buffer[1024];
        text.assign(buffer, std::fread(buffer, 1, sizeof buffer, file));
        std::fclose(file);
      }
      if (text.find(program) == std::string::npos) continue;
      if (FILE* file = std::fopen(("Z:\\proc\\" + pid + "\\stat").c_str(), "rb")) {
        char buffer[1024];
        const std::string stat(buffer, std::fread(buffer, 1, sizeof buffer, file));
        std::fclose(file);
        // Fields after the command name in parentheses: state is field 3, utime 14, stime 15.
        unsigned long long user = 0, system = 0;
        const std::size_t close = stat.rfind(')');
        if (close != std::string::npos &&
            std::sscanf(stat.c_str() + close + 2,
                        "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user,
                        &system) == 2)
          ms = static_cast<double>(user + system) * 10.0;  // clock ticks of 10 ms
      }
      break;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    if (ms >= 0) return ms;
  }
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
  auto ticks = [](const FILETIME& time) {
    return static_cast<double>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                               time.dwLowDateTime);
  };
  return (ticks(kernel) + ticks(user)) / 10000.0;
}

}  // namespace zuno::e2e
