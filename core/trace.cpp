/*
 * Sends each trace line to a sink a test has installed or, when none is set, to the platform's
 * output. One mutex guards the sink both while it is replaced and while it is called.
 */
#include "core/trace.h"

#include <mutex>
#include <string>

namespace zuno {

void PlatformTrace(const char* line);  // posix/ or win32/

namespace {

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<void(std::string_view)>& Sink() {
  static std::function<void(std::string_view)> sink;
  return sink;
}

}  // namespace

void Trace(std::string_view line) {
  {
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (Sink()) {
      Sink()(line);
      return;
    }
  }
  // The platform call is made outside the lock and needs a terminated string, hence the copy.
  PlatformTrace(std::string(line).c_str());
}

void SetTraceSink(std::function<void(std::string_view)> sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  Sink() = std::move(sink);
}

}  // namespace zuno
