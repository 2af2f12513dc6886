// The debugger-output trace lines of the programs ("OpenUSBDriver Success!\n").
#pragma once

#include <functional>
#include <string_view>

namespace zuno {

// Sends one line to the platform's debugger output (OutputDebugStringA on Windows).
void Trace(std::string_view line);

// Tests observe the lines through a sink; an empty function restores the default.
void SetTraceSink(std::function<void(std::string_view)> sink);

}  // namespace zuno
