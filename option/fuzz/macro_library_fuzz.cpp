// Feeds arbitrary text to the macro library's loader, then merges key records made from the
// same bytes into what was loaded and saves it to text again: nothing may read or write
// outside its fields, and what is loaded stays within the loader's limits.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/config_model.h"
#include "core/key_codes.h"
#include "option/macros/macro_library.h"

using namespace zuno;
using namespace zuno::option;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MacroLibrary library;
  ParseMacroLibrary(library, std::string(reinterpret_cast<const char*>(data), size));
  if (library.SetCount() > kMaxLoadedSets) std::abort();
  for (int s = 0; s < library.SetCount(); ++s) {
    const MacroSet& set = *library.FindMacroSet(s);
    if (set.name.size() >= kMacroSetNameField || set.macros.size() > static_cast<std::size_t>(kMaxLoadedMacros))
      std::abort();
  }

  // Key records whose names, counts and events come from the input.
  static auto model = std::make_unique<ConfigModel>();
  ClearConfig(*model);
  KeyRecord* records = &model->profiles[0].layers[0].macroKeyInfo[0];
  for (int k = 0; k < 4 && static_cast<std::size_t>(k) * sizeof(KeyRecord) < size; ++k) {
    KeyRecord& record = records[k];
    const std::size_t from = static_cast<std::size_t>(k) * sizeof(KeyRecord);
    std::memcpy(&record, data + from, std::min(sizeof record, size - from));
    record.functionCode = kFunctionMacro;
  }
  MergeProfileMacros(library, *model);
  for (int k = 0; k < 4; ++k) LocateKeyMacro(library, records[k]);
  for (int s = 0; s < library.SetCount(); ++s)
    for (const auto& macro : library.FindMacroSet(s)->macros)
      if (UsableEventCount(macro->eventCount) > kMacroLimitEvents) std::abort();
  return 0;
}
