// The keyboard driver as the host sees it: five I/O controls. The real driver, the
// emulator's pipe and in-process fakes all implement this port.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zuno {

// I/O control codes of the driver.
inline constexpr std::uint32_t kIoctlRegisterSemaphore = 0x222400;
inline constexpr std::uint32_t kIoctlUnregister = 0x222404;
inline constexpr std::uint32_t kIoctlFetchEvent = 0x222408;
inline constexpr std::uint32_t kIoctlSend = 0x222478;
inline constexpr std::uint32_t kIoctlQuery = 0x22247C;

class DriverPort {
 public:
  virtual ~DriverPort() = default;
  // Opens the device; false when it is not there.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // The driver releases the semaphore (a handle value of the calling process) once for
  // every event it queues.
  virtual bool RegisterSemaphore(std::uint32_t semaphoreHandle) = 0;
  virtual bool Unregister() = 0;
  virtual bool FetchEvent(std::uint32_t& eventWord) = 0;
  virtual bool Send(const std::uint8_t* packet, std::size_t length) = 0;
  // The buffer goes out and comes back overwritten by the keyboard's answer from byte 0.
  virtual bool Query(std::uint8_t* buffer, std::size_t length) = 0;
};

}  // namespace zuno
