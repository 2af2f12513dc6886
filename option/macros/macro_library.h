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
inline constexpr const char* kMacroLibrarySection = "SetMacro";
// The longest set name the file gives back: its values are read through 2,048 bytes.
inline constexpr std::size_t kMaxMacroSetName = 2047;
// A key record holds a set or macro name in 20 bytes: 19 characters and the NUL.
inline constexpr std::size_t kKeyNameLength = sizeof(KeyRecord::setName) - 1;

// What one library may hold, so that a damaged or hostile file cannot take the program's
// memory: far above what the manager (39 sets of 50) and the keys' 1,640 records can
// make, and chosen so that the largest library the bounds allow is written to a file the
// loader takes. A load reads the file a section at a time: it never holds more than the
// library it makes, the file's largest section with its line table, and the sections it
// carries through.
inline constexpr std::size_t kMaxLibraryBytes = 24u << 20;
inline constexpr std::size_t kMaxLibraryLines = 65536;
inline constexpr int kMaxLoadedSets = 2048;
inline constexpr int kMaxLoadedMacros = 4000;  // in all sets together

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
  std::string name;  // as held, surrounding white space kept; at most 2,047 characters
  std::vector<std::unique_ptr<MacroRecord>> macros;
  // Values of the set's section that are no readable record (a wrong length or checksum),
  // as the file held them: written back after the macros, so a damaged record stays in the
  // file for whoever can mend it.
  std::vector<std::string> unreadable;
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
// The one comparison of set and macro names, wherever they meet (a new name against the
// library, a key record against the library, the file's sets against each other): the
// white space around both removed, case ignored. The file stores a set's macros under its
// trimmed name, so two sets that compare equal could not be stored apart.
bool SameMacroName(std::string_view a, std::string_view b);
// A library name as a key record's name field holds it: trimmed and cut at the field.
std::string_view KeyFieldName(std::string_view name);
// Whether a key record's name field (set or macro name) names the library's `name`.
bool KeyNameMatches(std::string_view name, std::string_view keyField);

class MacroLibrary {
 public:
  int SetCount() const { return static_cast<int>(sets_.size()); }
  // None for an index out of range. Objects stay where they are until they are deleted.
  MacroSet* FindMacroSet(int set);
  const MacroSet* FindMacroSet(int set) const;
  MacroRecord* FindMacro(int set, int macro);
  const MacroRecord* FindMacro(int set, int macro) const;

  // The macros of all sets together.
  int MacroCount() const;

  // Whether some set's name is the same as `name` (SameMacroName).
  bool MacroSetNameExists(std::string_view name) const;
  // Whether a new set may take the name: the same as no set's and not the file's own
  // section, so that every set can be stored apart, and a name a line of the file holds and
  // gives back (no line break, at most 2,047 characters).
  bool MacroSetNameAllowed(std::string_view name) const;
  // Appends an empty set; false (nothing added) for a name that is not allowed or when the
  // library holds kMaxLoadedSets sets.
  bool AddMacroSet(std::string_view name);
  void DeleteMacroSet(int set);
  // Appends a new all-zero macro with the name (cut at 51 characters) to the set; false when
  // the set does not exist, already has a macro of the same name (SameMacroName), or the
  // library holds kMaxLoadedMacros macros.
  bool AddMacro(int set, std::string_view name);
  void DeleteMacro(int set, int macro);
  void Free() {
    sets_.clear();
    carried_.clear();
  }

  // Sections of the file that belong to no set (a set name lost from the list, a section
  // repeated): kept as the file held them and written back after the library's own.
  const std::string& carriedSections() const { return carried_; }

 private:
  friend class MacroLibraryReader;
  MacroSet& AppendSet(std::string_view name);

  std::vector<std::unique_ptr<MacroSet>> sets_;
  std::string carried_;
};


// Appends the file's sets and macros to the (empty) library. True when the library now holds
// everything the file does, so that saving it loses nothing: a missing file (an empty
// library), and a damaged one whose every part was kept. False when the file exists but
// cannot be read, or is larger than kMaxLibraryBytes, or the load stopped at a bound (the
// library holds what came before it): the caller must not save the library over that file.
//
// Damage is kept rather than lost: a lost or short set count still loads every name the
// list holds, a short macro count every record the section holds; set names are kept whole;
// a name listed twice (SameMacroName) is one set, and a set named like the list's own section
// none, as neither can be stored apart; each section is read once; sections no set reads, and
// values that are no readable record, are written back by the next save as they were.
bool LoadMacroLibrary(MacroLibrary& library, const std::string& directory);
// The same from the file's text.
bool ParseMacroLibrary(MacroLibrary& library, std::string text);
// The file's text for the library: the set list, each set's section, then what the load
// carried through.
std::string MacroLibraryText(const MacroLibrary& library);
// Writes the whole library as one new file that replaces the old one at once, so a crash
// never loses the macros. False when it could not be written.
bool SaveMacroLibrary(const MacroLibrary& library, const std::string& directory);

MacroLocation LocateKeyMacro(const MacroLibrary& library, const KeyRecord& record);
// Brings every macro that a key record of the configuration carries into the library:
// missing sets and macros are added, library macros that differ take the record's events.
// A set the file could not store apart (MacroSetNameAllowed) is not made, and nothing is
// added past the library's bounds. True when the library changed.
bool MergeProfileMacros(MacroLibrary& library, const ConfigModel& model);

}  // namespace zuno::option
