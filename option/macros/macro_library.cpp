#include "option/macros/macro_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "core/config_store.h"
#include "core/file_io.h"
#include "core/ini_document.h"
#include "core/ini_file.h"
#include "core/ini_section_scanner.h"
#include "core/key_codes.h"
#include "core/program_directory.h"
#include "core/struct_value.h"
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

// The index a key names when it is spelled as IndexKey spells it; -1 for any other key.
int IndexOfKey(std::string_view key) {
  if (key.empty() || key.size() > 9 || (key.size() > 1 && key.front() == '0')) return -1;
  int index = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return -1;
    index = index * 10 + (c - '0');
  }
  return index;
}

// Section and set names as the file compares them: ASCII case ignored.
struct NoCaseHash {
  std::size_t operator()(std::string_view text) const {
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211ull;
    return static_cast<std::size_t>(hash);
  }
};
struct NoCaseEqual {
  bool operator()(std::string_view a, std::string_view b) const { return EqualsIgnoringCase(a, b); }
};
using NameIndex = std::unordered_map<std::string_view, std::size_t, NoCaseHash, NoCaseEqual>;

// What a reader of a section finds in it: the first count value, and the first value of each
// record index, in index order.
struct SectionValues {
  std::optional<std::string_view> count;
  std::vector<std::pair<int, std::string_view>> records;
};

SectionValues ReadSection(const IniDocument& file, const IniDocument::SectionSpan& section) {
  SectionValues values;
  for (const auto& [key, value] : file.Keys(section)) {
    if (EqualsIgnoringCase(key, kCountKey)) {
      if (!values.count) values.count = value;
      continue;
    }
    const int index = IndexOfKey(key);
    if (index >= 0) values.records.emplace_back(index, value);
  }
  // The first of a repeated index is the one a reader finds.
  std::stable_sort(values.records.begin(), values.records.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  values.records.erase(std::unique(values.records.begin(), values.records.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }),
                       values.records.end());
  return values;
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

// The first macro of the set that the key record's macro name names; -1 for none.
int FindKeyMacro(const MacroSet& set, const KeyRecord& record) {
  const std::string_view macroName = FieldText(record.macroName);
  for (std::size_t m = 0; m < set.macros.size(); ++m)
    if (KeyNameMatches(FieldText(set.macros[m]->name), macroName)) return static_cast<int>(m);
  return -1;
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

bool SameMacroName(std::string_view a, std::string_view b) {
  return EqualsIgnoringCase(TrimmedName(a), TrimmedName(b));
}

std::string_view KeyFieldName(std::string_view name) { return TrimmedName(name).substr(0, kKeyNameLength); }

bool KeyNameMatches(std::string_view name, std::string_view keyField) {
  return SameMacroName(KeyFieldName(name), keyField);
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

int MacroLibrary::MacroCount() const {
  std::size_t count = 0;
  for (const std::unique_ptr<MacroSet>& set : sets_) count += set->macros.size();
  return static_cast<int>(count);
}

bool MacroLibrary::MacroSetNameExists(std::string_view name) const {
  return std::any_of(sets_.begin(), sets_.end(),
                     [&](const std::unique_ptr<MacroSet>& set) { return SameMacroName(set->name, name); });
}

bool MacroLibrary::MacroSetNameAllowed(std::string_view name) const {
  if (name.size() > kMaxMacroSetName || name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
    return false;
  return !SameMacroName(name, kMacroLibrarySection) && !MacroSetNameExists(name);
}

MacroSet& MacroLibrary::AppendSet(std::string_view name) {
  auto set = std::make_unique<MacroSet>();
  set->name.assign(name.substr(0, kMaxMacroSetName));
  sets_.push_back(std::move(set));
  return *sets_.back();
}

bool MacroLibrary::AddMacroSet(std::string_view name) {
  if (!MacroSetNameAllowed(name) || SetCount() >= kMaxLoadedSets) return false;
  AppendSet(name);
  return true;
}

void MacroLibrary::DeleteMacroSet(int set) {
  if (FindMacroSet(set)) sets_.erase(sets_.begin() + set);
}

bool MacroLibrary::AddMacro(int set, std::string_view name) {
  MacroSet* found = FindMacroSet(set);
  if (!found || MacroCount() >= kMaxLoadedMacros) return false;
  auto record = std::make_unique<MacroRecord>();
  std::memset(record.get(), 0, sizeof *record);
  SetText(record->name, name.data(), name.size());
  const std::string_view stored = FieldText(record->name);
  for (const std::unique_ptr<MacroRecord>& macro : found->macros)
    if (SameMacroName(FieldText(macro->name), stored)) return false;
  found->macros.push_back(std::move(record));
  return true;
}

void MacroLibrary::DeleteMacro(int set, int macro) {
  if (FindMacro(set, macro)) {
    auto& macros = sets_[static_cast<std::size_t>(set)]->macros;
    macros.erase(macros.begin() + macro);
  }
}

// Takes the file's sections into a library: the set list, then each set's section, then
// what no set read. Reads one section's bytes at a time, in that order.
class MacroLibraryReader {
 public:
  // The bytes of the text from `begin` to `end`; nothing when they cannot be read.
  using ReadBytes =
      std::function<std::optional<std::string>(std::uint64_t begin, std::uint64_t end)>;

  MacroLibraryReader(MacroLibrary& library, std::vector<IniSectionExtent> sections, ReadBytes read)
      : library_(library), sections_(std::move(sections)), read_(std::move(read)) {}

  bool Read();

 private:
  // The section's bytes parsed on their own, as they read within the whole file.
  std::optional<IniDocument> SectionDocument(std::size_t section) const;
  // A section's values, with the document whose text they view.
  struct ParsedSection {
    IniDocument document;
    SectionValues values;
  };
  std::optional<ParsedSection> ReadSectionValues(std::size_t section);

  MacroLibrary& library_;
  const std::vector<IniSectionExtent> sections_;
  const ReadBytes read_;
  std::vector<bool> sectionsRead_;
  bool whole_ = true;
};

std::optional<IniDocument> MacroLibraryReader::SectionDocument(std::size_t section) const {
  const IniSectionExtent& extent = sections_[section];
  std::optional<std::string> bytes = read_(extent.begin, extent.end);
  if (!bytes || bytes->size() != extent.end - extent.begin) return std::nullopt;
  // The lines before the first header start after the file's byte order mark; a second
  // mark there is text the parser must not take for the first.
  if (section == 0 && bytes->compare(0, 3, "\xEF\xBB\xBF") == 0) bytes->insert(0, "\xEF\xBB\xBF");
  return IniDocument::Parse(std::move(*bytes));
}

std::optional<MacroLibraryReader::ParsedSection> MacroLibraryReader::ReadSectionValues(
    std::size_t section) {
  sectionsRead_[section] = true;
  std::optional<IniDocument> document = SectionDocument(section);
  if (!document) return std::nullopt;
  // The section is its document's last: a header's bytes parse as an empty part before it.
  SectionValues values = ReadSection(*document, document->Sections().back());
  return ParsedSection{std::move(*document), std::move(values)};
}

bool MacroLibraryReader::Read() {
  // The section a name reaches is the first of that name.
  NameIndex firstOfName;
  firstOfName.reserve(sections_.size());
  for (std::size_t i = 0; i < sections_.size(); ++i) firstOfName.emplace(sections_[i].name, i);
  sectionsRead_.assign(sections_.size(), false);

  // The set list. Each set is taken once: a name listed again (or one of the list's own
  // section) would read, and later write, a section that is another set's or the list's.
  NameIndex taken;
  auto take = [&](std::string_view name) {
    const std::string_view trimmed = TrimmedName(name);
    if (SameMacroName(trimmed, kMacroLibrarySection) || taken.count(trimmed) > 0) return;
    if (library_.SetCount() >= kMaxLoadedSets) {
      whole_ = false;
      return;
    }
    taken.emplace(TrimmedName(library_.AppendSet(name).name), 0);
  };
  if (auto list = firstOfName.find(kMacroLibrarySection); list != firstOfName.end()) {
    const std::optional<ParsedSection> listSection = ReadSectionValues(list->second);
    if (!listSection) return false;
    const SectionValues* names = &listSection->values;
    std::int64_t count = names->count ? IniDocument::IntOfValue(*names->count).value_or(-1) : -1;
    // A lost or damaged count loses none of the names listed.
    if (!names->records.empty())
      count = std::max<std::int64_t>(count, names->records.back().first + 1);
    // Every index without a name is a set with an empty name: one set, where the first is.
    std::int64_t next = 0;
    for (const auto& [index, value] : names->records) {
      if (index > next) take("");
      take(IniDocument::StringOfValue(value));
      next = index + 1;
    }
    if (next < count) take("");
  }

  // Each set's section, read once: every record it holds, in index order, whatever its
  // count says.
  int records = 0;
  for (int s = 0; s < library_.SetCount(); ++s) {
    MacroSet& set = *library_.FindMacroSet(s);
    const auto section = firstOfName.find(TrimmedName(set.name));
    if (section == firstOfName.end()) continue;
    const std::optional<ParsedSection> parsed = ReadSectionValues(section->second);
    if (!parsed) return false;
    for (const auto& [index, value] : parsed->values.records) {
      MacroRecord record;
      if (!DecodeStructValue(value, &record, sizeof record)) {
        // Trimmed again: a value cut at a NUL may end in white space, which a reader of the
        // written value would not see.
        set.unreadable.emplace_back(TrimmedName(value));
        continue;
      }
      if (records >= kMaxLoadedMacros) {
        whole_ = false;
        break;
      }
      set.macros.push_back(std::make_unique<MacroRecord>(record));
      ++records;
    }
  }

  // What no set read, but the lines before the first header: they belong to no section a
  // save could place them in. Kept byte for byte.
  std::string& carried = library_.carried_;
  std::uint64_t carriedSize = 0;
  for (std::size_t i = 1; i < sections_.size(); ++i)
    if (!sectionsRead_[i]) carriedSize += sections_[i].end - sections_[i].begin;
  // Sized first: the text may be most of a large file.
  carried.reserve(static_cast<std::size_t>(carriedSize) + 2);
  for (std::size_t i = 1; i < sections_.size(); ++i) {
    if (sectionsRead_[i]) continue;
    const IniSectionExtent& extent = sections_[i];
    std::optional<std::string> bytes = read_(extent.begin, extent.end);
    if (!bytes || bytes->size() != extent.end - extent.begin) return false;
    carried += *bytes;
  }
  // The file's last line may lack its break; the carried text never does.
  if (!carried.empty() && carried.back() != '\n' && carried.back() != '\r') carried += "\r\n";
  return whole_;
}

// The bytes a library file is read in while its sections are found.
constexpr std::size_t kScanPiece = 64 * 1024;

bool LoadMacroLibrary(MacroLibrary& library, const std::string& directory) {
  const FileReader file(MacroLibraryPath(directory));
  if (!file.opened()) return file.notFound();
  // First where the sections are, then each section as it is wanted: the file's text is
  // never held whole next to the library it makes.
  IniSectionScanner scanner;
  for (;;) {
    const std::optional<std::string> piece = file.Read(scanner.size(), kScanPiece);
    if (!piece) return false;
    scanner.Feed(*piece);
    if (scanner.size() > kMaxLibraryBytes || scanner.lineCount() > kMaxLibraryLines) return false;
    if (piece->size() < kScanPiece) break;
  }
  const auto read = [&file](std::uint64_t begin, std::uint64_t end) {
    return file.Read(begin, static_cast<std::size_t>(end - begin));
  };
  return MacroLibraryReader(library, scanner.Finish(), read).Read();
}

bool ParseMacroLibrary(MacroLibrary& library, std::string text) {
  IniSectionScanner scanner;
  scanner.Feed(text);
  if (scanner.size() > kMaxLibraryBytes || scanner.lineCount() > kMaxLibraryLines) return false;
  const auto read = [&text](std::uint64_t begin, std::uint64_t end) -> std::optional<std::string> {
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
  };
  return MacroLibraryReader(library, scanner.Finish(), read).Read();
}

std::string MacroLibraryText(const MacroLibrary& library) {
  IniDocument file;
  file.WriteInt(kMacroLibrarySection, kCountKey, library.SetCount());
  for (int i = 0; i < library.SetCount(); ++i)
    file.WriteString(kMacroLibrarySection, IndexKey(i), StoredSetName(library.FindMacroSet(i)->name));
  for (int i = 0; i < library.SetCount(); ++i) {
    const MacroSet& set = *library.FindMacroSet(i);
    const std::string section(TrimmedName(set.name));
    const int macros = static_cast<int>(set.macros.size());
    file.WriteInt(section, kCountKey, macros);
    for (int j = 0; j < macros; ++j)
      file.WriteStruct(section, IndexKey(j), set.macros[static_cast<std::size_t>(j)].get(), sizeof(MacroRecord));
    // Past the count, where a reader of the count never looks.
    for (std::size_t k = 0; k < set.unreadable.size(); ++k)
      file.WriteString(section, IndexKey(macros + static_cast<int>(k)), set.unreadable[k]);
  }
  return file.Text() + library.carriedSections();
}

bool SaveMacroLibrary(const MacroLibrary& library, const std::string& directory) {
  const std::string path = MacroLibraryPath(directory);
  FileWriteLock lock(path);
  return WriteFileAtomically(path, MacroLibraryText(library));
}

MacroLocation LocateKeyMacro(const MacroLibrary& library, const KeyRecord& record) {
  MacroLocation location;
  const std::string_view setName = FieldText(record.setName);
  for (int s = 0; s < library.SetCount() && location.set < 0; ++s)
    if (KeyNameMatches(library.FindMacroSet(s)->name, setName)) location.set = s;
  if (location.set < 0) return location;
  location.macro = FindKeyMacro(*library.FindMacroSet(location.set), record);
  if (location.macro < 0) return location;
  const MacroRecord& macro = *library.FindMacro(location.set, location.macro);
  const int count = UsableEventCount(record.eventCount);
  location.equal = macro.eventCount == record.eventCount &&
                   std::memcmp(macro.events, record.events, count * sizeof(KeyEvent)) == 0;
  return location;
}

bool MergeProfileMacros(MacroLibrary& library, const ConfigModel& model) {
  bool changed = false;
  auto merge = [&library, &changed](const KeyRecord& record) {
    if (record.functionCode != kFunctionMacro) return;
    const MacroLocation found = LocateKeyMacro(library, record);
    if (found.set < 0 || found.macro < 0) {
      if (library.MacroCount() >= kMaxLoadedMacros) return;
      MacroSet* set = library.FindMacroSet(found.set);
      if (!set) {
        // The key names no set: it gets one, unless the file could not store it apart. No
        // set is the same as the key's name, or the key would have found it.
        if (!library.AddMacroSet(FieldText(record.setName))) return;
        set = library.FindMacroSet(library.SetCount() - 1);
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
