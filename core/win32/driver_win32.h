// The keyboard driver of the machine: the real device \\.\ZunoFltr when it is installed,
// otherwise the keyboard emulator's pipe \\.\pipe\ZunoFltr, moved onto the emulator's fast
// channel of shared memory when it offers one. All give the same five I/O controls; nothing
// above this class can tell them apart.
#pragma once

#include <mutex>
#include <optional>

#include "core/driver_port.h"
#include "core/win32/driver_channel_objects.h"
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
  // The emulator's calls travel on its fast channel rather than the pipe.
  bool OnChannel() const { return channel_.has_value(); }

  // A client that keeps to the pipe (the emulator's own tests of it).
  void KeepToThePipe() { askChannel_ = false; }

 private:
  // One I/O control: the driver's DeviceIoControl, or one request and answer on the
  // emulator's channel or pipe.
  bool Control(std::uint32_t ioctl, const void* input, std::size_t inputLength, void* output,
               std::size_t outputLength);
  bool PipeTransaction(std::uint32_t ioctl, const void* input, std::size_t inputLength, void* output,
                       std::size_t outputLength);
  bool ChannelTransaction(std::uint32_t ioctl, const void* input, std::size_t inputLength,
                          void* output, std::size_t outputLength);
  // The emulator's pipe, opened and asked for the device (and for a channel when
  // `withChannel`); `channelUnreachable` tells when only the channel failed.
  bool OpenEmulator(bool withChannel, bool& channelUnreachable);
  void CloseLocked();
  // Forgets a connection that broke off mid-call: later calls fail until it is opened again.
  bool Broken();

  std::mutex mutex_;  // threads share the handle; the emulator carries one call at a time
  UniqueHandle device_;
  bool pipe_ = false;
  bool askChannel_ = true;
  std::optional<DriverChannelObjects> channel_;
  std::uint32_t sequence_ = 0;
};

}  // namespace zuno::win32
