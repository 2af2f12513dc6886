// Feeds arbitrary text to the macro library's loader, then merges key records made from the
// same bytes into what was loaded: nothing may read or write outside its fields, what is
// loaded stays within the loader's bounds, no two sets answer to one name, and a library
// loaded whole is saved to a text that loads as the same library and saves to the same text.
// Run with -rss_limit_mb=128: no input, however damaged, may take the memory of the program.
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

namespace {

void CheckBounds(const MacroLibrary& library) {
  if (library.SetCount() > kMaxLoadedSets || library.MacroCount() > kMaxLoadedMacros) std::abort();
  for (int s = 0; s < library.SetCount(); ++s) {
    const MacroSet& set = *library.FindMacroSet(s);
    if (set.name.size() > kMaxMacroSetName || SameMacroName(set.name, kMacroLibrarySection)) std::abort();
    for (int t = 0; t < s; ++t)
      if (SameMacroName(library.FindMacroSet(t)->name, set.name)) std::abort();
  }
}

bool SameLibrary(const MacroLibrary& a, const MacroLibrary& b) {
  if (a.SetCount() != b.SetCount() || a.carriedSections() != b.carriedSections()) return false;
  for (int s = 0; s < a.SetCount(); ++s) {
    const MacroSet& x = *a.FindMacroSet(s);
    const MacroSet& y = *b.FindMacroSet(s);
    if (x.name != y.name || x.macros.size() != y.macros.size() || x.unreadable != y.unreadable) return false;
    for (std::size_t m = 0; m < x.macros.size(); ++m)
      if (std::memcmp(x.macros[m].get(), y.macros[m].get(), sizeof(MacroRecord)) != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MacroLibrary library;
  const bool whole = ParseMacroLibrary(library, std::string(reinterpret_cast<const char*>(data), size));
  CheckBounds(library);
  if (whole) {
    const std::string text = MacroLibraryText(library);
    MacroLibrary again;
    if (!ParseMacroLibrary(again, text) || !SameLibrary(library, again) || MacroLibraryText(again) != text)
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
  CheckBounds(library);
  for (int k = 0; k < 4; ++k) LocateKeyMacro(library, records[k]);
  for (int s = 0; s < library.SetCount(); ++s)
    for (const auto& macro : library.FindMacroSet(s)->macros)
      if (UsableEventCount(macro->eventCount) > kMacroLimitEvents) std::abort();
  return 0;
}
