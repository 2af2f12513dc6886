// The service's one configuration. The window, reader and worker threads all use it, and
// reach it only through Read and Change, which hold its lock for the length of the call: every
// reader sees whole records, never one half-written by another thread.
//
// The lock is never held across a wait for the keyboard, and never taken twice by one
// thread: device work copies out what it sends and stores what it read afterwards, and a
// callback passed here does no device work and calls nothing that takes the lock again.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include "core/config_model.h"

namespace zuno::monitor {

class GuardedModel {
 public:
  GuardedModel() : model_(std::make_unique<ConfigModel>()) {}
  GuardedModel(const GuardedModel&) = delete;
  GuardedModel& operator=(const GuardedModel&) = delete;

  template <typename Reader>
  decltype(auto) Read(Reader&& reader) const {
    std::lock_guard lock(lock_);
    return std::forward<Reader>(reader)(static_cast<const ConfigModel&>(*model_));
  }

  template <typename Changer>
  decltype(auto) Change(Changer&& changer) {
    std::lock_guard lock(lock_);
    return std::forward<Changer>(changer)(*model_);
  }

 private:
  mutable std::mutex lock_;
  std::unique_ptr<ConfigModel> model_;  // 3.3 MB: never on a stack
};

}  // namespace zuno::monitor
