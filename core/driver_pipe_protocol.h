// How the driver's five I/O controls travel over the emulator's named pipe: each call is one
// request (ioctl, input bytes, size of the output wanted) answered by one response (success,
// output bytes). The real driver and the pipe look the same to the rest of the programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zuno {

inline constexpr const char* kDriverDevicePath = "\\\\.\\ZunoFltr";
inline constexpr const char* kDriverPipePath = "\\\\.\\pipe\\ZunoFltr";
// Larger than any packet of the protocol (a key-record query is at most 4,003 bytes).
inline constexpr std::uint32_t kMaxPipePayload = 8192;

struct PipeRequest {
  std::uint32_t ioctl = 0;
  std::uint32_t outputLength = 0;
  std::vector<std::uint8_t> input;
};

struct PipeResponse {
  bool ok = false;
  std::vector<std::uint8_t> output;
};

// Registering the event semaphore over the pipe carries the caller's process id with the
// handle value, so the emulator can duplicate the handle into its own process.
struct PipeSemaphore {
  std::uint32_t processId;
  std::uint32_t handle;
};

// Two requests of the pipe alone: a connection is the device opened (which fails while the
// emulated keyboard is unplugged) and closed.
inline constexpr std::uint32_t kPipeOpen = 1;
inline constexpr std::uint32_t kPipeClose = 2;

inline constexpr std::size_t kPipeRequestHeader = 12;  // ioctl, input length, output length
inline constexpr std::size_t kPipeResponseHeader = 8;  // success, output length

std::vector<std::uint8_t> EncodeRequest(const PipeRequest& request);
// The request header's lengths, checked; nothing when they exceed the limits.
std::optional<PipeRequest> DecodeRequestHeader(const std::uint8_t (&header)[kPipeRequestHeader],
                                               std::uint32_t& inputLength);
std::vector<std::uint8_t> EncodeResponse(const PipeResponse& response);
std::optional<std::uint32_t> DecodeResponseHeader(const std::uint8_t (&header)[kPipeResponseHeader],
                                                  bool& ok);

}  // namespace zuno
