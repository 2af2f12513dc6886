// The keyboard driver of the machine: the real device \\.\ZunoFltr when it is installed,
// otherwise the keyboard emulator's pipe \\.\pipe\ZunoFltr. Both give the same five I/O
// controls; nothing above this class can tell them apart.
#pragma once

#include <mutex>

#include "core/driver_port.h"
#include "core/win32/handles.h"

namespace zuno::win32 {

class Win32Driver : public DriverPort {
 public:
  bool Open() override;
  void Close() override;
  bool RegisterSemaphore(std::uint32_t semaphoreHandle) override;
  bool Unregister() override;
  bool FetchEvent(std::uint32_t& eventWord) override;
  bool Send(const std::uint8_t* packet, std::size_t length) override;
  bool Query(std::uint8_t* buffer, std::size_t length) override;

  bool IsEmulator() const { return pipe_; }

 private:
  // One I/O control: the driver's DeviceIoControl, or one request and response on the pipe.
  bool Control(std::uint32_t ioctl, const void* input, std::size_t inputLength, void* output,
               std::size_t outputLength);
  bool PipeTransaction(std::uint32_t ioctl, const void* input, std::size_t inputLength, void* output,
                       std::size_t outputLength);

  std::mutex mutex_;  // threads share the handle; a pipe carries one transaction at a time
  UniqueHandle device_;
  bool pipe_ = false;
};

}  // namespace zuno::win32
