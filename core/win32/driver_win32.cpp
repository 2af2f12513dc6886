#include "core/win32/driver_win32.h"

#include <cstring>
#include <optional>
#include <vector>

#include "core/driver_pipe_protocol.h"
#include "core/win32/pipe_io.h"

namespace zuno::win32 {

bool Win32Driver::Open() {
  std::lock_guard<std::mutex> lock(mutex_);
  device_.Reset();
  device_ = UniqueHandle(CreateFileA(kDriverDevicePath, GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  pipe_ = false;
  if (device_) return true;
  // The emulator serves one connection per pipe instance; a busy pipe frees up quickly.
  for (int attempt = 0; attempt < 2 && !device_; ++attempt) {
    device_ = UniqueHandle(CreateFileA(kDriverPipePath, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    if (!device_ && GetLastError() == ERROR_PIPE_BUSY) WaitNamedPipeA(kDriverPipePath, 2000);
  }
  pipe_ = static_cast<bool>(device_);
  if (pipe_ && !PipeTransaction(kPipeOpen, nullptr, 0, nullptr, 0)) {
    device_.Reset();
    pipe_ = false;
  }
  return pipe_;
}

void Win32Driver::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (device_ && pipe_) PipeTransaction(kPipeClose, nullptr, 0, nullptr, 0);
  device_.Reset();
  pipe_ = false;
}

bool Win32Driver::PipeTransaction(std::uint32_t ioctl, const void* input, std::size_t inputLength,
                                  void* output, std::size_t outputLength) {
  if (inputLength > kMaxPipePayload || outputLength > kMaxPipePayload) return false;
  PipeRequest request;
  request.ioctl = ioctl;
  request.outputLength = static_cast<std::uint32_t>(outputLength);
  const auto* in = static_cast<const std::uint8_t*>(input);
  request.input.assign(in, in + inputLength);
  std::vector<std::uint8_t> bytes = EncodeRequest(request);
  // A transaction that breaks off leaves the pipe in an unknown place: the connection is
  // closed, and later calls fail until the device is opened again.
  auto broken = [this] {
    device_.Reset();
    return false;
  };
  if (!WriteAll(device_.Get(), bytes.data(), bytes.size())) return broken();
  // The header and the output usually arrive together: one read takes both.
  std::vector<std::uint8_t> answer(kPipeResponseHeader + outputLength);
  std::size_t received = ReadAtLeast(device_.Get(), answer.data(), answer.size(), kPipeResponseHeader);
  if (received == 0) return broken();
  std::uint8_t header[kPipeResponseHeader];
  std::memcpy(header, answer.data(), sizeof header);
  bool ok = false;
  const std::optional<std::uint32_t> length = DecodeResponseHeader(header, ok);
  if (!length) return broken();
  const std::size_t whole = kPipeResponseHeader + *length;
  if (*length > outputLength) {
    // An answer longer than asked for is read to its end and refused, so the next
    // transaction starts at the next answer.
    answer.resize(whole);
  }
  if (received < whole && !ReadAll(device_.Get(), answer.data() + received, whole - received)) return broken();
  if (*length > outputLength) return false;
  if (*length > 0) std::memcpy(output, answer.data() + kPipeResponseHeader, *length);
  return ok;
}

bool Win32Driver::Control(std::uint32_t ioctl, const void* input, std::size_t inputLength, void* output,
                          std::size_t outputLength) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!device_) return false;
  if (pipe_) return PipeTransaction(ioctl, input, inputLength, output, outputLength);
  DWORD returned = 0;
  return DeviceIoControl(device_.Get(), ioctl, const_cast<void*>(input), static_cast<DWORD>(inputLength),
                         output, static_cast<DWORD>(outputLength), &returned, nullptr) != FALSE;
}

bool Win32Driver::RegisterSemaphore(std::uint32_t semaphoreHandle) {
  if (!pipe_) return Control(kIoctlRegisterSemaphore, &semaphoreHandle, sizeof semaphoreHandle, nullptr, 0);
  PipeSemaphore semaphore{static_cast<std::uint32_t>(GetCurrentProcessId()), semaphoreHandle};
  return Control(kIoctlRegisterSemaphore, &semaphore, sizeof semaphore, nullptr, 0);
}

bool Win32Driver::Unregister() { return Control(kIoctlUnregister, nullptr, 0, nullptr, 0); }

bool Win32Driver::FetchEvent(std::uint32_t& eventWord) {
  std::uint32_t word = 0;
  if (!Control(kIoctlFetchEvent, &word, sizeof word, &word, sizeof word)) return false;
  eventWord = word;
  return true;
}

bool Win32Driver::Send(const std::uint8_t* packet, std::size_t length) {
  return Control(kIoctlSend, packet, length, nullptr, 0);
}

bool Win32Driver::Query(std::uint8_t* buffer, std::size_t length) {
  return Control(kIoctlQuery, buffer, length, buffer, length);
}

}  // namespace zuno::win32
