#include "core/win32/driver_win32.h"

#include <cstring>
#include <optional>
#include <vector>

#include "core/driver_channel.h"
#include "core/driver_pipe_protocol.h"
#include "core/win32/pipe_io.h"

namespace zuno::win32 {
namespace {

// How long a channel call looks for its answer before it sleeps on the answer event.
constexpr LONGLONG kChannelSpinUs = 250;

}  // namespace

bool Win32Driver::Open() {
  std::lock_guard<std::mutex> lock(mutex_);
  CloseLocked();
  device_ = UniqueHandle(CreateFileA(kDriverDevicePath, GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (device_) return true;
  // An emulator that offers a channel but whose objects cannot be opened is asked again
  // for the pipe alone; one that is absent or unplugged is not asked twice.
  bool channelUnreachable = false;
  if (!askChannel_) return OpenEmulator(false, channelUnreachable);
  return OpenEmulator(true, channelUnreachable) ||
         (channelUnreachable && OpenEmulator(false, channelUnreachable));
}

bool Win32Driver::OpenEmulator(bool withChannel, bool& channelUnreachable) {
  CloseLocked();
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
  if (!pipe_ || !withChannel) return pipe_;
  const auto processId = static_cast<std::uint32_t>(GetCurrentProcessId());
  char name[kChannelNameMax + 1] = {};
  if (!PipeTransaction(kPipeChannel, &processId, sizeof processId, name, kChannelNameMax)) {
    // An emulator without channels keeps serving the pipe; a broken pipe was let go.
    return pipe_ = static_cast<bool>(device_);
  }
  channel_ = DriverChannelObjects::Open(name);
  if (channel_) return true;
  channelUnreachable = true;
  device_.Reset();  // the emulator now waits on a channel we cannot reach
  pipe_ = false;
  return false;
}

void Win32Driver::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  CloseLocked();
}

void Win32Driver::CloseLocked() {
  if (channel_) {
    ChannelTransaction(kPipeClose, nullptr, 0, nullptr, 0);
  } else if (device_ && pipe_) {
    PipeTransaction(kPipeClose, nullptr, 0, nullptr, 0);
  }
  channel_.reset();
  device_.Reset();
  pipe_ = false;
}

bool Win32Driver::Broken() {
  channel_.reset();
  device_.Reset();
  return false;
}

bool Win32Driver::ChannelTransaction(std::uint32_t ioctl, const void* input,
                                     std::size_t inputLength, void* output,
                                     std::size_t outputLength) {
  DriverChannelBlock& block = channel_->Block();
  const std::uint32_t sequence = ++sequence_;
  if (!PutChannelRequest(block, sequence, ioctl, input, inputLength, outputLength)) return false;
  if (!SetEvent(channel_->RequestEvent())) return Broken();
  // The emulator answers within microseconds of waking: a short look at the block saves this
  // thread's own wake-up, the larger half of a call's cost under Wine. Only then it sleeps.
  LARGE_INTEGER now, frequency, until;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  until.QuadPart = now.QuadPart + frequency.QuadPart * kChannelSpinUs / 1000000;
  while (now.QuadPart < until.QuadPart) {
    if (const std::optional<bool> answer = TakeChannelAnswer(block, sequence, output, outputLength))
      return *answer;
    YieldProcessor();
    QueryPerformanceCounter(&now);
  }
  for (;;) {
    if (const std::optional<bool> answer = TakeChannelAnswer(block, sequence, output, outputLength))
      return *answer;
    // An emulator that ended or dropped this client leaves no answer: its pipe tells.
    const DWORD woken = WaitForSingleObject(channel_->AnswerEvent(), 1000);
    if (woken == WAIT_FAILED) return Broken();
    if (woken == WAIT_TIMEOUT &&
        PeekNamedPipe(device_.Get(), nullptr, 0, nullptr, nullptr, nullptr) == FALSE)
      return Broken();
  }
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
  if (!WriteAll(device_.Get(), bytes.data(), bytes.size())) return Broken();
  // The header and the output usually arrive together: one read takes both.
  std::vector<std::uint8_t> answer(kPipeResponseHeader + outputLength);
  std::size_t received = ReadAtLeast(device_.Get(), answer.data(), answer.size(), kPipeResponseHeader);
  if (received == 0) return Broken();
  std::uint8_t header[kPipeResponseHeader];
  std::memcpy(header, answer.data(), sizeof header);
  bool ok = false;
  const std::optional<std::uint32_t> length = DecodeResponseHeader(header, ok);
  if (!length) return Broken();
  const std::size_t whole = kPipeResponseHeader + *length;
  if (*length > outputLength) {
    // An answer longer than asked for is read to its end and refused, so the next
    // transaction starts at the next answer.
    answer.resize(whole);
  }
  if (received < whole && !ReadAll(device_.Get(), answer.data() + received, whole - received))
    return Broken();
  if (*length > outputLength) return false;
  if (*length > 0) std::memcpy(output, answer.data() + kPipeResponseHeader, *length);
  return ok;
}

bool Win32Driver::Control(std::uint32_t ioctl, const void* input, std::size_t inputLength, void* output,
                          std::size_t outputLength) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!device_) return false;
  if (channel_) return ChannelTransaction(ioctl, input, inputLength, output, outputLength);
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
