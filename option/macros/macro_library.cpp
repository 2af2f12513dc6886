#include "option/macros/macro_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/config_store.h"
#include "core/file_io.h"
#include "core/ini_document.h"
#include "core/ini_file.h"
#include "core/key_codes.h"
#include "core/program_directory.h"
#include "core/text_case.h"

namespace zuno::option {
namespace {

constexpr const char* kCountKey = "number";

// The white space the file's own names are trimmed of, so sets and sections agree.
bool IsNameSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' ||
         c == '\x1a';
}

std::string IndexKey(int index) {
  char key[16];
  std::snprintf(key, sizeof key, "%d", index);
  return key;
}

// A set name as the file holds it. Reading a value trims it and takes off a pair of quotes
// around it, so a name with white space (or quotes) at its ends is written inside quotes:
// it reads back as it was.
std::string StoredSetName(std::string_view name) {
  const bool quoted = name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
                      name.back() == name.front();
  if (!quoted && TrimmedName(name) == name) return std::string(name);
  // Built by appending: GCC 12 at -O3 reports a false overlap for "\"" + std::string.
  std::string stored;
  stored.reserve(name.size() + 2);
  stored += '"';
  stored += name;
  stored += '"';
  return stored;
}

template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return std::string_view(field, static_cast<std::size_t>(TextEnd(field) - field));
}

// The record's macro as a new library record: its name, count and the events it uses.
std::unique_ptr<MacroRecord> RecordOfKey(const KeyRecord& key) {
  auto record = std::make_unique<MacroRecord>();
  std::memset(record.get(), 0, sizeof *record);
  const std::string_view name = FieldText(key.macroName);
  SetText(record->name, name.data(), name.size());
  const int count = UsableEventCount(key.eventCount);
  record->eventCount = count;
  std::copy(key.events, key.events + count, record->events);
  return record;
}

}  // namespace

int UsableEventCount(std::int32_t eventCount) {
  return std::clamp<std::int32_t>(eventCount, 0, kMacroLimitEvents);
}

std::string_view TrimmedName(std::string_view name) {
  while (!name.empty() && IsNameSpace(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsNameSpace(name.back())) name.remove_suffix(1);
  return name;
}

MacroSet* MacroLibrary::FindMacroSet(int set) {
  return set >= 0 && set < SetCount() ? sets_[static_cast<std::size_t>(set)].get() : nullptr;
}

const MacroSet* MacroLibrary::FindMacroSet(int set) const {
  return const_cast<MacroLibrary*>(this)->FindMacroSet(set);
}

MacroRecord* MacroLibrary::FindMacro(int set, int macro) {
  MacroSet* found = FindMacroSet(set);
  if (!found || macro < 0 || macro >= static_cast<int>(found->macros.size())) return nullptr;
  return found->macros[static_cast<std::size_t>(macro)].get();
}

const MacroRecord* MacroLibrary::FindMacro(int set, int macro) const {
  return const_cast<MacroLibrary*>(this)->FindMacro(set, macro);
}

bool MacroLibrary::MacroSetNameExists(std::string_view trimmedName) const {
  return std::any_of(sets_.begin(), sets_.end(), [&](const std::unique_ptr<MacroSet>& set) {
    return EqualsIgnoringCase(TrimmedName(set->name), trimmedName);
  });
}

bool MacroLibrary::MacroSetNameAllowed(std::string_view name) const {
  const std::string_view trimmed = TrimmedName(name);
  return !EqualsIgnoringCase(trimmed, kMacroLibrarySection) && !MacroSetNameExists(trimmed);
}

MacroSet& MacroLibrary::AppendSet(std::string_view name) {
  auto set = std::make_unique<MacroSet>();
  set->name.assign(name.substr(0, kMacroSetNameField - 1));
  sets_.push_back(std::move(set));
  return *sets_.back();
}

bool MacroLibrary::AddMacroSet(std::string_view name) {
  if (!MacroSetNameAllowed(name)) return false;
  AppendSet(name);
  return true;
}

void MacroLibrary::DeleteMacroSet(int set) {
  if (FindMacroSet(set)) sets_.erase(sets_.begin() + set);
}

bool MacroLibrary::AddMacro(int set, std::string_view name) {
  MacroSet* found = FindMacroSet(set);
  if (!found) return false;
  auto record = std::make_unique<MacroRecord>();
  std::memset(record.get(), 0, sizeof *record);
  SetText(record->name, name.data(), name.size());
  found->macros.push_back(std::move(record));
  return true;
}

void MacroLibrary::DeleteMacro(int set, int macro) {
  if (FindMacro(set, macro)) {
    auto& macros = sets_[static_cast<std::size_t>(set)]->macros;
    macros.erase(macros.begin() + macro);
  }
}

bool LoadMacroLibrary(MacroLibrary& library, const std::string& directory) {
  bool notFound = false;
  std::optional<std::string> text = ReadWholeFile(MacroLibraryPath(directory), &notFound);
  if (!text) return notFound;
  ParseMacroLibrary(library, std::move(*text));
  return true;
}

void ParseMacroLibrary(MacroLibrary& library, std::string text) {
  const IniDocument file = IniDocument::Parse(std::move(text));
  const int sets = std::min(file.ReadInt(kMacroLibrarySection, kCountKey, -1), kMaxLoadedSets);
  for (int i = 0; i < sets; ++i)
    library.AppendSet(file.ReadString(kMacroLibrarySection, IndexKey(i), ""));
  for (const std::unique_ptr<MacroSet>& set : library.sets_) {
    const std::string section(TrimmedName(set->name));
    const int macros = std::min(file.ReadInt(section, kCountKey, -1), kMaxLoadedMacros);
    // No more records can be found than the section has keys.
    std::size_t left = file.KeyCount(section);
    for (int j = 0; j < macros && left > 0; ++j) {
      auto record = std::make_unique<MacroRecord>();
      if (!file.ReadStruct(section, IndexKey(j), record.get(), sizeof *record)) continue;
      --left;
      set->macros.push_back(std::move(record));
    }
  }
}

bool SaveMacroLibrary(const MacroLibrary& library, const std::string& directory) {
  IniDocument file;
  file.WriteInt(kMacroLibrarySection, kCountKey, library.SetCount());
  for (int i = 0; i < library.SetCount(); ++i)
    file.WriteString(kMacroLibrarySection, IndexKey(i), StoredSetName(library.FindMacroSet(i)->name));
  for (int i = 0; i < library.SetCount(); ++i) {
    const MacroSet& set = *library.FindMacroSet(i);
    const std::string section(TrimmedName(set.name));
    file.WriteInt(section, kCountKey, static_cast<std::int32_t>(set.macros.size()));
    for (std::size_t j = 0; j < set.macros.size(); ++j)
      file.WriteStruct(section, IndexKey(static_cast<int>(j)), set.macros[j].get(), sizeof(MacroRecord));
  }
  const std::string path = MacroLibraryPath(directory);
  FileWriteLock lock(path);
  return WriteFileAtomically(path, file.Text());
}

MacroLocation LocateKeyMacro(const MacroLibrary& library, const KeyRecord& record) {
  MacroLocation location;
  const std::string_view setName = FieldText(record.setName);
  for (int s = 0; s < library.SetCount() && location.set < 0; ++s)
    if (EqualsIgnoringCase(TrimmedName(library.FindMacroSet(s)->name), setName)) location.set = s;
  if (location.set < 0) return location;
  const MacroSet& set = *library.FindMacroSet(location.set);
  const std::string_view macroName = FieldText(record.macroName);
  for (std::size_t m = 0; m < set.macros.size(); ++m) {
    if (!EqualsIgnoringCase(TrimmedName(FieldText(set.macros[m]->name)), macroName)) continue;
    location.macro = static_cast<int>(m);
    const MacroRecord& macro = *set.macros[m];
    const int count = UsableEventCount(record.eventCount);
    location.equal = macro.eventCount == record.eventCount &&
                     std::memcmp(macro.events, record.events, count * sizeof(KeyEvent)) == 0;
    break;
  }
  return location;
}

bool MergeProfileMacros(MacroLibrary& library, const ConfigModel& model) {
  bool changed = false;
  auto merge = [&library, &changed](const KeyRecord& record) {
    if (record.functionCode != kFunctionMacro) return;
    const MacroLocation found = LocateKeyMacro(library, record);
    if (found.set < 0 || found.macro < 0) {
      MacroSet* set = library.FindMacroSet(found.set);
      if (!set) {
        // A set the file could not store apart from its own section is not made.
        const std::string_view name = FieldText(record.setName);
        if (EqualsIgnoringCase(TrimmedName(name), kMacroLibrarySection)) return;
        set = &library.AppendSet(name);
      }
      set->macros.push_back(RecordOfKey(record));
      changed = true;
    } else if (!found.equal) {
      MacroRecord& macro = *library.FindMacro(found.set, found.macro);
      const std::int32_t count = UsableEventCount(record.eventCount);
      // A record counting more events than it holds never equals its macro, yet taking it
      // again changes nothing.
      changed = changed || macro.eventCount != count ||
                std::memcmp(macro.events, record.events, sizeof macro.events) != 0;
      std::copy(std::begin(record.events), std::end(record.events), macro.events);
      macro.eventCount = count;
    }
  };
  for (const ProfileRecord& profile : model.profiles)
    for (const LayerRecord& layer : profile.layers) {
      for (const KeyRecord& record : layer.sMacroKeyInfo) merge(record);
      for (const KeyRecord& record : layer.macroKeyInfo) merge(record);
    }
  return changed;
}

}  // namespace zuno::option
