#include "sim/engine_driver.h"

#include <utility>

namespace zuno::sim {

// Shared with the engine's callback, so a word queued while this driver is being torn down
// never reaches a destroyed object.
struct EngineDriver::Registration {
  ReleaseFunction release;
  std::uint32_t semaphore;
  std::atomic<int> owed{0};  // releases refused by a full semaphore

  // Makes the owed releases the semaphore has room for now. Each is claimed before it is
  // tried, so two threads never make the same one.
  void PayOwed() {
    for (;;) {
      int owing = owed.load();
      if (owing <= 0) return;
      if (!owed.compare_exchange_weak(owing, owing - 1)) continue;
      if (!release(semaphore)) {
        ++owed;
        return;
      }
    }
  }
  void Release() {
    if (release && !release(semaphore)) {
      ++owed;
      PayOwed();  // the host may have made room meanwhile
    }
  }
};

EngineDriver::EngineDriver(KeyboardEngine& engine, ReleaseFunction release)
    : engine_(engine), release_(std::move(release)) {}

EngineDriver::~EngineDriver() { Unregister(); }

bool EngineDriver::Open() {
  open_ = engine_.Present();
  return open_;
}

void EngineDriver::Close() {
  Unregister();
  open_ = false;
}

bool EngineDriver::RegisterSemaphore(std::uint32_t semaphoreHandle) {
  if (!open_) return false;
  std::lock_guard lock(registrationLock_);
  semaphore_ = semaphoreHandle;
  auto registration = std::make_shared<Registration>();
  registration->release = release_;
  registration->semaphore = semaphoreHandle;
  registration_ = registration;
  callbackToken_ = engine_.SetEventCallback([registration] { registration->Release(); });
  return true;
}

bool EngineDriver::Unregister() {
  std::lock_guard lock(registrationLock_);
  if (callbackToken_ != 0) engine_.ClearEventCallback(callbackToken_);
  callbackToken_ = 0;
  semaphore_ = 0;
  registration_.reset();
  return true;
}

// Events stay fetchable while the keyboard is unplugged: the word that reports it gone is
// one of them.
bool EngineDriver::FetchEvent(std::uint32_t& eventWord) {
  if (!open_ || !engine_.PopEvent(eventWord)) return false;
  std::shared_ptr<Registration> registration;
  {
    std::lock_guard lock(registrationLock_);
    registration = registration_;
  }
  if (registration) registration->PayOwed();
  return true;
}

bool EngineDriver::Send(const std::uint8_t* packet, std::size_t length) {
  return open_ && engine_.Send(packet, length);
}

bool EngineDriver::Query(std::uint8_t* buffer, std::size_t length) {
  return open_ && engine_.Query(buffer, length);
}

}  // namespace zuno::sim
