// Starting a program for a test: a command line, optionally a working directory; nothing is
// waited for.
#pragma once

#include <string>

#include "core/win32/handles.h"

namespace zuno::e2e {

// The process handle, or an empty handle when the program could not be started.
UniqueHandle StartProcess(const std::string& commandLine, const std::string& directory = "");

// Processor time of a process in milliseconds, user and kernel, in clock ticks of 10 ms under
// Wine; `program` is the path it was started with.
double ProcessorMs(HANDLE process, const std::string& program);

}  // namespace zuno::e2e
