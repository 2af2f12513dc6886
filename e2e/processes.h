// Starting a program for a test: a command line, optionally a working directory; nothing is
// waited for.
#pragma once

#include <string>

#include "core/win32/handles.h"

namespace zuno::e2e {

// The process handle, or an empty handle when the program could not be started.
UniqueHandle StartProcess(const std::string& commandLine, const std::string& directory = "");

}  // namespace zuno::e2e
