// The emulated keyboard behind the driver port, in-process: what the native tests use, and
// what the emulator's pipe server puts behind each client.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "core/driver_port.h"
#include "sim/keyboard_engine.h"

namespace zuno::sim {

class EngineDriver : public DriverPort {
 public:
  // Releases the registered semaphore once; called once for every event the keyboard queues
  // while a semaphore is registered. False when the semaphore is at its maximum count (the
  // host makes it 100): that release is owed and made after the host fetches an event.
  using ReleaseFunction = std::function<bool(std::uint32_t semaphoreHandle)>;

  EngineDriver(KeyboardEngine& engine, ReleaseFunction release);
  ~EngineDriver() override;
  EngineDriver(const EngineDriver&) = delete;
  EngineDriver& operator=(const EngineDriver&) = delete;

  // Fails while the keyboard is unplugged.
  bool Open() override;
  // Also ends the registration: nobody is left to wake.
  void Close() override;
  bool RegisterSemaphore(std::uint32_t semaphoreHandle) override;
  bool Unregister() override;
  bool FetchEvent(std::uint32_t& eventWord) override;
  bool Send(const std::uint8_t* packet, std::size_t length) override;
  bool Query(std::uint8_t* buffer, std::size_t length) override;

  std::uint32_t RegisteredSemaphore() const { return semaphore_; }

 private:
  KeyboardEngine& engine_;
  ReleaseFunction release_;
  std::atomic<bool> open_{false};
  std::mutex registrationLock_;
  std::atomic<std::uint32_t> semaphore_{0};
  int callbackToken_ = 0;  // 0 while nothing is registered
  struct Registration;
  std::shared_ptr<Registration> registration_;
};

}  // namespace zuno::sim
