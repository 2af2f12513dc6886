// The emulator's fast driver channel. A client connected on the emulator's pipe may ask for a
// channel (`kPipeChannel`): a block of shared memory and two events, one a direction. From
// then on each of the five I/O controls is written into the block, the server is woken once,
// and it writes the answer into the same block and wakes the client once: the cost of a
// kernel driver's DeviceIoControl is two thread wake-ups, not a pipe's four transfers.
//
// The block belongs to two processes: every length in it is read once, checked, and never
// trusted again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/driver_pipe_protocol.h"

namespace zuno {

// A pipe request: input the client's process id, output the channel's name (a NUL-ended
// text of at most kChannelNameMax bytes). Refused on a connection already served by a
// channel, and by an emulator that has none (the client then keeps the pipe).
inline constexpr std::uint32_t kPipeChannel = 3;
inline constexpr std::size_t kChannelNameMax = 64;

// A request goes in, its answer comes back in the same bytes. `sequence` numbers the
// exchanges: the server copies it into `answered` with the answer, so a client never takes a
// stale wake-up for its answer.
struct DriverChannelBlock {
  std::uint32_t sequence;
  std::uint32_t ioctl;
  std::uint32_t inputLength;
  std::uint32_t outputLength;
  std::uint32_t answered;
  std::uint32_t ok;
  std::uint32_t answerLength;
  std::uint8_t bytes[kMaxPipePayload];
};

// The name a server gives its `serial`th channel; the block and its two events are named by
// it followed by ".block", ".request" and ".answer".
std::string ChannelName(std::uint32_t serverProcessId, std::uint32_t serial);

// The client's side. False (and the block untouched) when a length exceeds the block.
bool PutChannelRequest(DriverChannelBlock& block, std::uint32_t sequence, std::uint32_t ioctl,
                       const void* input, std::size_t inputLength, std::size_t outputLength);
// The answer to `sequence`: nothing while it has not come; otherwise whether the call
// succeeded, its output copied to `output`. An answer longer than was asked for is refused.
std::optional<bool> TakeChannelAnswer(const DriverChannelBlock& block, std::uint32_t sequence,
                                      void* output, std::size_t outputLength);

// The server's side: the request as a pipe request, read once; nothing when its lengths are
// out of range.
std::optional<PipeRequest> TakeChannelRequest(const DriverChannelBlock& block,
                                              std::uint32_t& sequence);
// Writes the answer and marks it as the answer to `sequence`, last; an output longer than
// the block is refused (answered as failed, no bytes).
void PutChannelAnswer(DriverChannelBlock& block, std::uint32_t sequence,
                      const PipeResponse& response);

}  // namespace zuno
