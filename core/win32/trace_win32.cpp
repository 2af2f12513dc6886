/*
 * Sends each trace line to the debugger output stream.
 */
#include <windows.h>

namespace zuno {

void PlatformTrace(const char* line) { OutputDebugStringA(line); }

}  // namespace zuno
