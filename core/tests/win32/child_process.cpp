/*
 * Keeps a registry of child roles by name, starts this same executable again with "--child" and a
 * role, and waits for its exit code; on the child side it runs the registered role named on the
 * command line.
 */
#include "core/tests/win32/child_process.h"

#include <cstring>
#include <map>

namespace zuno::testing {
namespace {

std::map<std::string, ChildMain>& Roles() {
  // A function-local static is built on first use, so ChildRole objects constructed before main()
  // can register regardless of initialisation order.
  static std::map<std::string, ChildMain> roles;
  return roles;
}

}  // namespace

ChildRole::ChildRole(const char* name, ChildMain main) { Roles()[name] = main; }

UniqueHandle StartChild(const std::string& role, const std::string& args) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, sizeof self);
  std::string command = "\"" + std::string(self) + "\" --child " + role + " " + args;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info))
    return UniqueHandle();
  CloseHandle(info.hThread);
  return UniqueHandle(info.hProcess);
}

int WaitForChild(HANDLE process, DWORD timeoutMs) {
  if (WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  return static_cast<int>(code);
}

int RunChildIfAsked(int argc, char** argv) {
  if (argc < 3 || std::strcmp(argv[1], "--child") != 0) return -1;
  auto role = Roles().find(argv[2]);
  // Exit code 100 marks an unknown role name; the role receives the arguments from argv[3] on.
  if (role == Roles().end()) return 100;
  return role->second(std::vector<std::string>(argv + 3, argv + argc));
}

}  // namespace zuno::testing
