// The configuration application's macro library: named macro sets, each an ordered list of
// macros, kept in config\sequence.dat; and the two ways it meets the key records: finding
// the library macro a key carries (LocateKeyMacro) and bringing every macro a key carries
// into the library (MergeProfileMacros).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_model.h"

namespace zuno::option {

inline constexpr int kMacroLimitEvents = kMaxKeyEvents;  // events per macro
inline constexpr int kMaxMacrosPerSet = 50;              // what the manager and menus offer
inline constexpr int kMaxMacroSets = 39;
inline constexpr std::size_t kMacroSetNameField = 200;  // bytes, with the terminating NUL
inline constexpr const char* kMacroLibrarySection = "SetMacro";
// A damaged file cannot make the loader create more than this many sets, or macros in a
// set: far above what the application offers, far below what would exhaust memory.
inline constexpr int kMaxLoadedSets = 1000;
inline constexpr int kMaxLoadedMacros = 1000;

// One macro, as held in memory and stored in the file (the same 2,056 bytes).
struct MacroRecord {
  char name[52];
  std::int32_t eventCount;  // 0..500 when the editors wrote it; bounded wherever it is used
  KeyEvent events[kMaxKeyEvents];
};
static_assert(sizeof(MacroRecord) == 2056);
static_assert(offsetof(MacroRecord, eventCount) == 52);
static_assert(offsetof(MacroRecord, events) == 56);

// The events a record's count may address: its count bounded to 0..500.
int UsableEventCount(std::int32_t eventCount);

struct MacroSet {
  std::string name;  // as held, surrounding white space kept; at most 199 characters
  std::vector<std::unique_ptr<MacroRecord>> macros;
};

// Where a key record's macro is in the library, -1 for none; `equal` when the library
// macro has the record's count and the same events.
struct MacroLocation {
  int set = -1;
  int macro = -1;
  bool equal = false;
  friend bool operator==(const MacroLocation&, const MacroLocation&) = default;
};

// A name with the white space around it removed, as names are compared and sections named.
std::string_view TrimmedName(std::string_view name);

class MacroLibrary {
 public:
  int SetCount() const { return static_cast<int>(sets_.size()); }
  // None for an index out of range. Objects stay where they are until they are deleted.
  MacroSet* FindMacroSet(int set);
  const MacroSet* FindMacroSet(int set) const;
  MacroRecord* FindMacro(int set, int macro);
  const MacroRecord* FindMacro(int set, int macro) const;

  // Whether some set's trimmed name equals `trimmedName`, ignoring case.
  bool MacroSetNameExists(std::string_view trimmedName) const;
  // Whether a new set may take the name: its trimmed form names no set yet and is not the
  // file's own section, so that every set can be stored apart.
  bool MacroSetNameAllowed(std::string_view name) const;
  // Appends an empty set; false (nothing added) for a name that is not allowed. Names are
  // cut at 199 characters.
  bool AddMacroSet(std::string_view name);
  void DeleteMacroSet(int set);
  // Appends a new all-zero macro with the name (cut at 51 characters) to the set; false
  // when the set does not exist.
  bool AddMacro(int set, std::string_view name);
  void DeleteMacro(int set, int macro);
  void Free() { sets_.clear(); }

 private:
  friend void ParseMacroLibrary(MacroLibrary& library, std::string text);
  friend bool MergeProfileMacros(MacroLibrary& library, const ConfigModel& model);
  MacroSet& AppendSet(std::string_view name);

  std::vector<std::unique_ptr<MacroSet>> sets_;
};


// Appends the file's sets and macros to the (empty) library. A missing file gives an empty
// library; a record that cannot be read is left out. False only when the file exists but
// cannot be read.
bool LoadMacroLibrary(MacroLibrary& library, const std::string& directory);
// The same from the file's text.
void ParseMacroLibrary(MacroLibrary& library, std::string text);
// Writes the whole library as one new file that replaces the old one at once, so a crash
// never loses the macros. False when it could not be written.
bool SaveMacroLibrary(const MacroLibrary& library, const std::string& directory);

MacroLocation LocateKeyMacro(const MacroLibrary& library, const KeyRecord& record);
// Brings every macro that a key record of the configuration carries into the library:
// missing sets and macros are added, library macros that differ take the record's events.
// True when the library changed.
bool MergeProfileMacros(MacroLibrary& library, const ConfigModel& model);

}  // namespace zuno::option
