/*
 * Packs and unpacks one exchange of the shared-memory driver channel. Each writer fills every
 * other field first and publishes the sequence number last with a release store. Each reader loads
 * it with acquire, so what was written before the publish is visible once the number is seen.
 * Every length is loaded once into a local and checked before it bounds a copy.
 */
#include "core/driver_channel.h"

#include <atomic>
#include <cstring>

namespace zuno {
namespace {

// The fields the other process writes are read exactly once each, through these.
std::uint32_t ReadOnce(const std::uint32_t& field) {
  // atomic_ref needs a non-const referent, hence the const_cast; the access only loads.
  return std::atomic_ref<std::uint32_t>(const_cast<std::uint32_t&>(field))
      .load(std::memory_order_acquire);
}
void Publish(std::uint32_t& field, std::uint32_t value) {
  std::atomic_ref<std::uint32_t>(field).store(value, std::memory_order_release);
}

}  // namespace

std::string ChannelName(std::uint32_t serverProcessId, std::uint32_t serial) {
  return "Local\\ZunoFltrChannel." + std::to_string(serverProcessId) + "." + std::to_string(serial);
}

bool PutChannelRequest(DriverChannelBlock& block, std::uint32_t sequence, std::uint32_t ioctl,
                       const void* input, std::size_t inputLength, std::size_t outputLength) {
  // Both lengths are checked before anything is written, so a refused request leaves the block
  // untouched; for example, 9000 exceeds the 8192-byte buffer.
  if (inputLength > sizeof block.bytes || outputLength > sizeof block.bytes) return false;
  if (inputLength > 0) std::memcpy(block.bytes, input, inputLength);
  block.ioctl = ioctl;
  block.inputLength = static_cast<std::uint32_t>(inputLength);
  block.outputLength = static_cast<std::uint32_t>(outputLength);
  Publish(block.sequence, sequence);
  return true;
}

std::optional<bool> TakeChannelAnswer(const DriverChannelBlock& block, std::uint32_t sequence,
                                      void* output, std::size_t outputLength) {
  // Any other number in answered means the answer to this sequence has not arrived yet.
  if (ReadOnce(block.answered) != sequence) return std::nullopt;
  const std::uint32_t length = ReadOnce(block.answerLength);
  // An answer that has arrived but is too long gives false, not nothing.
  if (length > outputLength || length > sizeof block.bytes) return false;
  if (length > 0) std::memcpy(output, block.bytes, length);
  return ReadOnce(block.ok) == 1;
}

std::optional<PipeRequest> TakeChannelRequest(const DriverChannelBlock& block,
                                              std::uint32_t& sequence) {
  sequence = ReadOnce(block.sequence);
  PipeRequest request;
  request.ioctl = ReadOnce(block.ioctl);
  const std::uint32_t inputLength = ReadOnce(block.inputLength);
  request.outputLength = ReadOnce(block.outputLength);
  if (inputLength > sizeof block.bytes || request.outputLength > sizeof block.bytes)
    return std::nullopt;
  // The copy is bounded by the checked local length, not by a second read of the block.
  request.input.assign(block.bytes, block.bytes + inputLength);
  return request;
}

void PutChannelAnswer(DriverChannelBlock& block, std::uint32_t sequence,
                      const PipeResponse& response) {
  const bool fits = response.output.size() <= sizeof block.bytes;
  if (fits && !response.output.empty())
    std::memcpy(block.bytes, response.output.data(), response.output.size());
  block.ok = fits && response.ok ? 1 : 0;
  block.answerLength = fits ? static_cast<std::uint32_t>(response.output.size()) : 0;
  Publish(block.answered, sequence);
}

}  // namespace zuno
