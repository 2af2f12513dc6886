// Feeds arbitrary keyboard answers to the answer parsers: nothing is read past the buffer,
// and a model changes only in the fields an answer may set, with values in their ranges.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/device_packets.h"

using namespace zuno;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so reading one byte too far is caught by the sanitizer.
  std::vector<std::uint8_t> answer(data, data + size);
  const std::uint8_t* bytes = answer.data();

  if (auto settings = ParseGeneralSettings(bytes, size)) {
    if (settings->row1Speed < 0 || settings->row1Speed > 0xFFFF) std::abort();
    if (settings->leftWinKey > 1 || settings->tabKey > 1) std::abort();
    if (Checksum16(bytes, 14) != (bytes[14] | bytes[15] << 8)) std::abort();
  }
  if (auto code = ParseAccessCode(bytes, size)) {
    if (std::memcmp(&*code, bytes + 2, sizeof *code) != 0) std::abort();
  }
  if (auto types = ParseStorageTypes(bytes, size)) {
    for (std::int32_t type : *types)
      if (type < 0 || type > 255) std::abort();
  }

  static auto model = [] {
    auto m = std::make_unique<ConfigModel>();
    ClearConfig(*m);
    SetDefaultConfig(*m);
    return m;
  }();
  if (auto selection = ParseSelection(bytes, size)) ApplySelection(*selection, *model);
  if (model->settings[Setting::CurrentProfile] < 0 || model->settings[Setting::CurrentProfile] > 4) std::abort();
  for (const ProfileRecord& profile : model->profiles)
    if (profile.currentLayer < 0 || profile.currentLayer > 3) std::abort();
  return 0;
}
