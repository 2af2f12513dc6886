#include <cstdio>
#include <cstdlib>

namespace zuno {

// Without a debugger to talk to, lines go to standard error when ZUNO_TRACE is set.
void PlatformTrace(const char* line) {
  static const bool enabled = std::getenv("ZUNO_TRACE") != nullptr;
  if (enabled) std::fputs(line, stderr);
}

}  // namespace zuno
