// Tests that need a second process start this same test program again with "--child", a
// role name and arguments; each role is a function registered by the test file that uses it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/win32/handles.h"

namespace zuno::testing {

using ChildMain = int (*)(const std::vector<std::string>& args);

struct ChildRole {
  ChildRole(const char* name, ChildMain main);
};

// Starts the child role with space-separated arguments; no handle when it cannot start.
UniqueHandle StartChild(const std::string& role, const std::string& args);
// The child's exit code, or -1 when it did not end within the time.
int WaitForChild(HANDLE process, DWORD timeoutMs);

// Called from main(): runs the role named on the command line and returns its exit code,
// or -1 when this process is not a child.
int RunChildIfAsked(int argc, char** argv);

}  // namespace zuno::testing
