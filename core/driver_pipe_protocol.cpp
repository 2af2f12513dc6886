/*
 * Serializes pipe requests and responses as little-endian 32-bit header fields followed by the
 * payload. It also decodes the fixed headers, refusing lengths above kMaxPipePayload before they
 * are used.
 */
#include "core/driver_pipe_protocol.h"

namespace zuno {
namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // The lowest byte goes first, so ioctl 0x222478 is sent as 78 24 22 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t GetU32(const std::uint8_t* in) {
  // The top byte is widened before the shift of 24, so a byte of 0x80 or more does not land in an
  // int's sign bit.
  return in[0] | in[1] << 8 | in[2] << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

}  // namespace

std::vector<std::uint8_t> EncodeRequest(const PipeRequest& request) {
  std::vector<std::uint8_t> out;
  out.reserve(kPipeRequestHeader + request.input.size());
  PutU32(out, request.ioctl);
  PutU32(out, static_cast<std::uint32_t>(request.input.size()));
  PutU32(out, request.outputLength);
  out.insert(out.end(), request.input.begin(), request.input.end());
  return out;
}

std::optional<PipeRequest> DecodeRequestHeader(const std::uint8_t (&header)[kPipeRequestHeader],
                                               std::uint32_t& inputLength) {
  PipeRequest request;
  request.ioctl = GetU32(header);
  // The input length is handed back on its own because the input bytes follow the header and the
  // caller reads them.
  inputLength = GetU32(header + 4);
  request.outputLength = GetU32(header + 8);
  if (inputLength > kMaxPipePayload || request.outputLength > kMaxPipePayload) return std::nullopt;
  return request;
}

std::vector<std::uint8_t> EncodeResponse(const PipeResponse& response) {
  std::vector<std::uint8_t> out;
  out.reserve(kPipeResponseHeader + response.output.size());
  PutU32(out, response.ok ? 1 : 0);
  PutU32(out, static_cast<std::uint32_t>(response.output.size()));
  out.insert(out.end(), response.output.begin(), response.output.end());
  return out;
}

std::optional<std::uint32_t> DecodeResponseHeader(const std::uint8_t (&header)[kPipeResponseHeader],
                                                  bool& ok) {
  // Only exactly 1 counts as success, and ok is set even when the length is then refused.
  ok = GetU32(header) == 1;
  std::uint32_t length = GetU32(header + 4);
  if (length > kMaxPipePayload) return std::nullopt;
  return length;
}

}  // namespace zuno
