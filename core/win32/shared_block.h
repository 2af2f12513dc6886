// The named shared memory block that carries the whole ConfigModel between the service and
// the configuration application, and the named mutex around every copy into or out of it.
#pragma once

#include <optional>

#include "core/config_model.h"
#include "core/win32/handles.h"

namespace zuno::win32 {

class SharedBlock {
 public:
  // The service: creates the mutex and the mapping and copies `model` in. Objects that
  // already exist are taken over (`existed` tells): the service's own instance mutex keeps
  // services single, so they are what a configuration application still holds from a
  // service that ended. Nothing when an object cannot be created or the copy fails.
  static std::optional<SharedBlock> Create(const ConfigModel& model, bool* existed = nullptr);
  // The configuration application: opens the service's objects; nothing when the service
  // is not running, or when the mapping exists but no view of it can be mapped
  // (`unmappable` tells).
  static std::optional<SharedBlock> Open(bool* unmappable = nullptr);

  // Whole-block copies under the mutex; false (and nothing copied) when the mutex could not
  // be acquired, including when its last owner died holding it.
  [[nodiscard]] bool CopyIn(const ConfigModel& model);
  bool CopyOut(ConfigModel& model);

 private:
  SharedBlock(UniqueHandle mutex, UniqueHandle mapping, MappedView view);
  UniqueHandle mutex_;
  UniqueHandle mapping_;
  MappedView view_;
};

}  // namespace zuno::win32
