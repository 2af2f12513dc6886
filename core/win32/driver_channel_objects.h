// The named objects of the emulator's fast driver channel (core/driver_channel.h): the
// emulator makes them for one client, the client opens them by the name it was given.
#pragma once

#include <optional>
#include <string>

#include "core/driver_channel.h"
#include "core/win32/handles.h"

namespace zuno::win32 {

class DriverChannelObjects {
 public:
  // Nothing when an object cannot be made (or already exists: names are never reused).
  static std::optional<DriverChannelObjects> Create(const std::string& name);
  // Nothing when the emulator has no such channel.
  static std::optional<DriverChannelObjects> Open(const std::string& name);

  DriverChannelBlock& Block() const { return *static_cast<DriverChannelBlock*>(view_.Get()); }
  // Auto-reset events: set by the client with each request, by the server with each answer.
  HANDLE RequestEvent() const { return request_.Get(); }
  HANDLE AnswerEvent() const { return answer_.Get(); }

 private:
  DriverChannelObjects() = default;

  UniqueHandle mapping_;
  MappedView view_;
  UniqueHandle request_;
  UniqueHandle answer_;
};

}  // namespace zuno::win32
