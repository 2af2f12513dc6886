#include "option/macros/macro_library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/config_store.h"
#include "core/ini_document.h"
#include "core/ini_file.h"
#include "core/key_codes.h"
#include "core/tests/temp_dir.h"
#include "option/keys/key_functions.h"

// The bytes asked of operator new that are still held, and the most there were since the last
// PeakBytesOf began: the memory a load holds, whatever the allocator adds to it. Replacing
// the global operators counts every allocation of this program, the library's included.
namespace {
std::atomic<std::size_t> gLiveBytes{0};
std::atomic<std::size_t> gPeakBytes{0};
constexpr std::size_t kSizeHeader = alignof(std::max_align_t);
}  // namespace

void* operator new(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kSizeHeader));
  if (block == nullptr) throw std::bad_alloc();
  std::memcpy(block, &size, sizeof size);
  const std::size_t live = gLiveBytes.fetch_add(size) + size;
  std::size_t peak = gPeakBytes.load();
  while (live > peak && !gPeakBytes.compare_exchange_weak(peak, live)) {
  }
  return block + kSizeHeader;
}

void operator delete(void* memory) noexcept {
  if (memory == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(memory) - kSizeHeader;
  std::size_t size;
  std::memcpy(&size, block, sizeof size);
  gLiveBytes.fetch_sub(size);
  std::free(block);
}

void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
// Every form of the operators: a sanitizer's runtime replaces any form left out, and its
// blocks would come to these.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete[](void* memory) noexcept { operator delete(memory); }
void operator delete[](void* memory, std::size_t) noexcept { operator delete(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { operator delete(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { operator delete(memory); }

namespace zuno::option {
namespace {

// The most bytes held at once, beyond what was held before, while `work` ran.
std::size_t PeakBytesOf(const std::function<void()>& work) {
  const std::size_t before = gLiveBytes.load();
  gPeakBytes.store(before);
  work();
  return gPeakBytes.load() - before;
}

using zuno::testing::ReadTextFile;
using zuno::testing::TempDir;
using zuno::testing::WriteTextFile;

// A record whose events and the slots beyond its count all carry something, so a round trip
// shows that every byte survives.
MacroRecord Filled(const char* name, int count, std::uint8_t seed) {
  MacroRecord record;
  std::memset(&record, 0, sizeof record);
  SetText(record.name, name, std::strlen(name));
  record.eventCount = count;
  for (int e = 0; e < kMaxKeyEvents; ++e)
    record.events[e] = KeyEvent{static_cast<std::uint8_t>(seed + e), static_cast<std::uint8_t>(1 + e % 2),
                                static_cast<std::uint16_t>(e * 7)};
  return record;
}

KeyRecord KeyMacro(const char* set, const char* macro, int count, std::uint8_t seed) {
  KeyRecord key = DefaultKeyRecord(3);
  key.functionCode = kFunctionMacro;
  SetText(key.setName, set, std::strlen(set));
  SetText(key.macroName, macro, std::strlen(macro));
  key.eventCount = static_cast<std::uint16_t>(count);
  for (int e = 0; e < kMaxKeyEvents; ++e)
    key.events[e] = KeyEvent{static_cast<std::uint8_t>(seed + e), 1, static_cast<std::uint16_t>(e)};
  return key;
}

TEST(MacroLibrary, AnEmptyLibraryIsOneCountAndLoadsEmpty) {
  TempDir dir;
  MacroLibrary library;
  ASSERT_TRUE(SaveMacroLibrary(library, dir.Directory()));
  EXPECT_EQ(ReadTextFile(MacroLibraryPath(dir.Directory())), "[SetMacro]\r\nnumber=0\r\n");
  MacroLibrary loaded;
  ASSERT_TRUE(LoadMacroLibrary(loaded, dir.Directory()));
  EXPECT_EQ(loaded.SetCount(), 0);
  // No file at all is an empty library too.
  TempDir none;
  EXPECT_TRUE(LoadMacroLibrary(loaded, none.Directory()));
  EXPECT_EQ(loaded.SetCount(), 0);
}

TEST(MacroLibrary, SaveAndLoadKeepNamesOrderAndEveryByte) {
  TempDir dir;
  MacroLibrary library;
  ASSERT_TRUE(library.AddMacroSet(" Spaced Set "));
  ASSERT_TRUE(library.AddMacroSet("Empty"));
  ASSERT_TRUE(library.AddMacroSet("Second"));
  for (auto [set, name, seed] : {std::tuple{0, "Jump", 1}, {0, "Dash", 2}, {2, "Only", 3}}) {
    ASSERT_TRUE(library.AddMacro(set, name));
    *library.FindMacro(set, static_cast<int>(library.FindMacroSet(set)->macros.size()) - 1) =
        Filled(name, 3, static_cast<std::uint8_t>(seed));
  }
  ASSERT_TRUE(SaveMacroLibrary(library, dir.Directory()));
  IniFile file(MacroLibraryPath(dir.Directory()));
  // Reading trims a value: a name with spaces at its ends is stored inside quotes.
  EXPECT_EQ(file.Load()->FindRaw("SetMacro", "0").value_or(""), "\" Spaced Set \"");
  EXPECT_EQ(file.ReadString("SetMacro", "0", ""), " Spaced Set ");
  EXPECT_EQ(file.ReadInt("Spaced Set", "number", -1), 2);
  EXPECT_EQ(file.ReadInt("Empty", "number", -1), 0);

  MacroLibrary loaded;
  ASSERT_TRUE(LoadMacroLibrary(loaded, dir.Directory()));
  ASSERT_EQ(loaded.SetCount(), 3);
  EXPECT_EQ(loaded.FindMacroSet(0)->name, " Spaced Set ");
  EXPECT_EQ(loaded.FindMacroSet(1)->name, "Empty");
  EXPECT_TRUE(loaded.FindMacroSet(1)->macros.empty());
  for (auto [set, macro] : {std::pair{0, 0}, {0, 1}, {2, 0}})
    EXPECT_EQ(std::memcmp(loaded.FindMacro(set, macro), library.FindMacro(set, macro), sizeof(MacroRecord)), 0)
        << set << "," << macro;
  // Saved again, the file is the same.
  const std::string first = ReadTextFile(MacroLibraryPath(dir.Directory()));
  ASSERT_TRUE(SaveMacroLibrary(loaded, dir.Directory()));
  EXPECT_EQ(ReadTextFile(MacroLibraryPath(dir.Directory())), first);
}

// A set name with white space around it is written as held under "SetMacro", its macros
// under the trimmed name; loaded, it has its spaces again and its macros are found.
TEST(MacroLibrary, SurroundingSpacesStayInTheNameNotInTheSection) {
  TempDir dir;
  WriteTextFile(MacroLibraryPath(dir.Directory()),
                "[SetMacro]\r\nnumber=1\r\n0=\" Games \"\r\n[Games]\r\nnumber=0\r\n");
  MacroLibrary library;
  ASSERT_TRUE(LoadMacroLibrary(library, dir.Directory()));
  ASSERT_EQ(library.SetCount(), 1);
  EXPECT_EQ(library.FindMacroSet(0)->name, " Games ");
  EXPECT_TRUE(library.MacroSetNameExists("games"));
}

TEST(MacroLibrary, SetNamesThatCouldNotBeStoredApartAreRefused) {
  MacroLibrary library;
  ASSERT_TRUE(library.AddMacroSet("Jump"));
  struct Case {
    const char* name;
    bool allowed;
  };
  const std::string longest(kMaxMacroSetName, 'x');
  const std::string tooLong(kMaxMacroSetName + 1, 'y');
  const Case cases[] = {{"Jump", false},     {" jump ", false},     {"JUMP", false},      {"Jumper", true},
                        {"SetMacro", false}, {" setmacro", false},  {"Set Macro", true},  {"Line\nbreak", false},
                        {"Cr\r", false},     {longest.c_str(), true}, {tooLong.c_str(), false}};
  for (const Case& c : cases) EXPECT_EQ(library.AddMacroSet(c.name), c.allowed) << c.name;
  EXPECT_EQ(library.SetCount(), 4);
  // Macros of a set are refused by the same comparison.
  ASSERT_TRUE(library.AddMacro(0, " Dash "));
  EXPECT_FALSE(library.AddMacro(0, "dash"));
  EXPECT_FALSE(library.AddMacro(0, "DASH  "));
  EXPECT_TRUE(library.AddMacro(0, "Dash 2"));
  EXPECT_TRUE(library.AddMacro(1, "dash")) << "another set's names do not count";
  EXPECT_EQ(library.FindMacroSet(0)->macros.size(), 2u);
}

TEST(MacroLibrary, FindAddAndDeleteByIndex) {
  MacroLibrary library;
  EXPECT_EQ(library.FindMacroSet(0), nullptr);
  EXPECT_FALSE(library.AddMacro(0, "Nowhere"));
  ASSERT_TRUE(library.AddMacroSet("A"));
  ASSERT_TRUE(library.AddMacroSet("B"));
  ASSERT_TRUE(library.AddMacro(1, "One"));
  ASSERT_TRUE(library.AddMacro(1, "Two"));
  const MacroRecord* two = library.FindMacro(1, 1);
  EXPECT_EQ(library.FindMacro(0, 0), nullptr);
  EXPECT_EQ(library.FindMacro(1, 2), nullptr);
  EXPECT_EQ(library.FindMacro(1, -1), nullptr);
  library.DeleteMacro(1, 0);
  EXPECT_EQ(library.FindMacro(1, 0), two);  // the others stay where they are
  EXPECT_EQ(two->eventCount, 0);
  library.DeleteMacro(1, 5);
  library.DeleteMacroSet(7);
  library.DeleteMacroSet(0);
  ASSERT_EQ(library.SetCount(), 1);
  EXPECT_EQ(library.FindMacroSet(0)->name, "B");
}

TEST(MacroLibrary, LocateKeyMacroByTrimmedNamesIgnoringCase) {
  MacroLibrary library;
  ASSERT_TRUE(library.AddMacroSet("Other"));
  ASSERT_TRUE(library.AddMacroSet(" Games "));
  ASSERT_TRUE(library.AddMacro(1, "Dash"));
  ASSERT_TRUE(library.AddMacro(1, " Jump "));
  MacroRecord& jump = *library.FindMacro(1, 1);
  const KeyRecord key = KeyMacro("games", "JUMP", 4, 9);
  jump.eventCount = 4;
  std::copy(key.events, key.events + 4, jump.events);
  struct Case {
    KeyRecord record;
    MacroLocation expected;
  };
  KeyRecord changed = key;
  changed.events[2].delayMs = 999;
  KeyRecord longer = key;
  longer.eventCount = 5;
  KeyRecord tooMany = key;
  tooMany.eventCount = 60000;  // more than a record holds: compared within the 500 events
  // Names copied with their spaces (as keys assigned before the names' one rule hold them).
  KeyRecord spaced = KeyMacro(" GAMES ", " jump", 4, 9);
  const Case cases[] = {
      {key, {1, 1, true}},
      {spaced, {1, 1, true}},
      {changed, {1, 1, false}},
      {longer, {1, 1, false}},
      {tooMany, {1, 1, false}},
      {KeyMacro("Games", "Fly", 4, 9), {1, -1, false}},
      {KeyMacro("Nope", "Jump", 4, 9), {-1, -1, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(LocateKeyMacro(library, c.record), c.expected);
}

TEST(MacroLibrary, MergeBringsKeyMacrosIntoTheLibrary) {
  auto model = std::make_unique<ConfigModel>();
  ClearConfig(*model);
  SetDefaultConfig(*model);
  MacroLibrary library;
  ASSERT_TRUE(library.AddMacroSet("Games"));
  ASSERT_TRUE(library.AddMacro(0, "Jump"));
  LayerRecord& layer = model->profiles[1].layers[2];
  layer.macroKeyInfo[0] = KeyMacro("Games", "Jump", 3, 20);      // differs: takes the events
  layer.sMacroKeyInfo[5] = KeyMacro("Games", "Dash", 2, 30);     // a new macro of a set
  layer.macroKeyInfo[6] = KeyMacro("New Set", "Roll", 600, 40);  // a new set; count bounded
  layer.macroKeyInfo[7] = KeyMacro(" setmacro ", "Bad", 1, 50);  // could not be stored apart
  layer.macroKeyInfo[8] = KeyMacro("Other", "Skip", 2, 60);
  layer.macroKeyInfo[8].functionCode = 24;                       // not a macro
  EXPECT_TRUE(MergeProfileMacros(library, *model));

  ASSERT_EQ(library.SetCount(), 2);
  const MacroRecord& jump = *library.FindMacro(0, 0);
  EXPECT_EQ(jump.eventCount, 3);
  EXPECT_EQ(std::memcmp(jump.events, layer.macroKeyInfo[0].events, sizeof jump.events), 0);
  // The keyboard's copies come first: Dash is added before anything of the PC's records.
  ASSERT_EQ(library.FindMacroSet(0)->macros.size(), 2u);
  EXPECT_STREQ(library.FindMacro(0, 1)->name, "Dash");
  EXPECT_EQ(library.FindMacroSet(1)->name, "New Set");
  const MacroRecord& roll = *library.FindMacro(1, 0);
  EXPECT_STREQ(roll.name, "Roll");
  EXPECT_EQ(roll.eventCount, kMacroLimitEvents);
  // Merging again changes nothing.
  const MacroLocation again = LocateKeyMacro(library, layer.macroKeyInfo[0]);
  EXPECT_TRUE(again.equal);
  EXPECT_FALSE(MergeProfileMacros(library, *model)) << "the library is not written again for nothing";
  EXPECT_EQ(library.SetCount(), 2);
  EXPECT_EQ(library.FindMacroSet(0)->macros.size(), 2u);
}

// A damaged file: the library holds what could be read, and never more than it can hold.
TEST(MacroLibrary, DamagedFilesLoadWhatTheyCan) {
  const MacroRecord good = Filled("Good", 2, 7);
  IniDocument valid;
  valid.WriteStruct("S", "0", &good, sizeof good);
  const std::string goodValue(*valid.FindRaw("S", "0"));
  const std::string longName(2047, 'n');
  struct Case {
    const char* name;
    std::string text;
    int sets;
    std::size_t macros;  // of the first set
  };
  const Case cases[] = {
      {"wrong checksum", "[SetMacro]\nnumber=1\n0=S\n[S]\nnumber=1\n0=" + goodValue.substr(0, goodValue.size() - 2) + "00\n", 1, 0},
      {"truncated record", "[SetMacro]\nnumber=1\n0=S\n[S]\nnumber=2\n0=" + goodValue.substr(0, 100) + "\n1=" + goodValue + "\n", 1, 1},
      // The names the count promises but the list lacks are one set with an empty name.
      {"huge counts", "[SetMacro]\nnumber=99999\n0=S\n[S]\nnumber=99999\n0=" + goodValue + "\n", 2, 1},
      {"long name", "[SetMacro]\nnumber=1\n0=" + longName + "\n", 1, 0},
      {"duplicate sections", "[SetMacro]\nnumber=1\n0=S\n[S]\nnumber=1\n0=" + goodValue + "\n[S]\nnumber=5\n", 1, 1},
      {"cut off", "[SetMacro]\nnumber=2\n0=S\n[S]\nnum", 2, 0},
      {"negative count", "[SetMacro]\nnumber=-5\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MacroLibrary library;
    ParseMacroLibrary(library, c.text);
    ASSERT_EQ(library.SetCount(), c.sets);
    if (c.sets == 0) continue;
    EXPECT_LE(library.FindMacroSet(0)->name.size(), kMaxMacroSetName);
    EXPECT_EQ(library.FindMacroSet(0)->macros.size(), c.macros);
    if (c.macros > 0) {
      EXPECT_EQ(std::memcmp(library.FindMacro(0, static_cast<int>(c.macros) - 1), &good, sizeof good), 0);
    }
  }
}

// A library of sets (name, number of macros), each macro a filled record of its own.
struct SetSpec {
  std::string name;
  int macros;
};

MacroLibrary LibraryOf(const std::vector<SetSpec>& sets) {
  MacroLibrary library;
  for (const SetSpec& spec : sets) {
    EXPECT_TRUE(library.AddMacroSet(spec.name)) << spec.name.substr(0, 40);
    const int set = library.SetCount() - 1;
    for (int m = 0; m < spec.macros; ++m) {
      const std::string name = "M" + std::to_string(m);
      if (!library.AddMacro(set, name)) {
        ADD_FAILURE() << "macro " << m << " of " << spec.name.substr(0, 40);
        break;
      }
      *library.FindMacro(set, m) = Filled(name.c_str(), m % 500, static_cast<std::uint8_t>(set * 7 + m));
    }
  }
  return library;
}

std::string TextOf(const std::vector<SetSpec>& sets) { return MacroLibraryText(LibraryOf(sets)); }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string RecordLine(int index, const char* name, std::uint8_t seed) {
  const MacroRecord record = Filled(name, 3, seed);
  IniDocument line;
  line.WriteStruct("S", std::to_string(index), &record, sizeof record);
  return std::to_string(index) + "=" + std::string(*line.FindRaw("S", std::to_string(index))) + "\r\n";
}

constexpr std::size_t kMiB = 1u << 20;
// What a load may hold at most: names, records and carried sections that together take no
// more than the file, and the file's largest section with its line table while it is read.
constexpr std::size_t kLoadMemoryBound = 32 * kMiB;

// Damaged and hostile libraries: what loads, whether the load kept the whole file (only then
// may the library be saved over it), what the next save writes, and the most memory the load
// held. Each is a file a user could have: a save cut short, an older program's duplicates, a
// hand edit, or one made to exhaust memory.
TEST(MacroLibrary, DamagedLibrariesKeepEverythingAndStayWithinTheirMemory) {
  const std::string longName(250, 'L');
  const std::string spacedLongest = " " + std::string(kMaxMacroSetName - 2, 'W') + " ";
  const std::string tooLongName(3000, 'c');
  const std::string cutName(kMaxMacroSetName, 'c');

  std::string identicalNames = "[SetMacro]\r\nnumber=1000\r\n";
  for (int i = 0; i < 1000; ++i)
    identicalNames += std::to_string(i) + "=" + (i % 3 == 0 ? "Games" : i % 3 == 1 ? "\" games \"" : "GAMES") + "\r\n";
  identicalNames += "[Games]\r\nnumber=100\r\n";
  for (int m = 0; m < 100; ++m) identicalNames += RecordLine(m, ("M" + std::to_string(m)).c_str(), 1);
  std::string identicalSaved = "[SetMacro]\r\nnumber=1\r\n0=Games\r\n[Games]\r\nnumber=100\r\n";
  for (int m = 0; m < 100; ++m) identicalSaved += RecordLine(m, ("M" + std::to_string(m)).c_str(), 1);

  const std::string tooLongSection = "[" + tooLongName + "]\r\nnumber=1\r\n" + RecordLine(0, "Kept", 4);

  // At the bounds: 4,000 records over 80 sets; every set name the library may hold, at its
  // longest; sections no set reads, as much as the file may hold.
  std::vector<SetSpec> largest;
  for (int s = 0; s < kMaxLoadedSets; ++s)
    largest.push_back({" " + std::to_string(s) + std::string(kMaxMacroSetName - 2 - std::to_string(s).size(), 'n') + " ",
                       s < 80 ? 50 : 0});
  const std::string largestText = TextOf(largest);
  // What the macro manager makes at its fullest (39 sets of 50): some 8 MB of text for 4 MB
  // of records. Read a section at a time, the load holds the records and little more.
  std::vector<SetSpec> managerFull;
  for (int s = 0; s < 39; ++s) managerFull.push_back({"Set " + std::to_string(s), 50});
  const std::string managerFullText = TextOf(managerFull);
  const std::size_t managerFullRecords = 39 * 50 * sizeof(MacroRecord);
  std::string carriedOnly = "[SetMacro]\r\nnumber=0\r\n";
  for (int i = 0; carriedOnly.size() < kMaxLibraryBytes - 8 * 1024; ++i)
    carriedOnly += "[Orphan " + std::to_string(i) + "]\r\nnumber=1\r\n" + RecordLine(0, "Lost", 5);
  std::string tooManyRecords = "[SetMacro]\r\nnumber=2\r\n0=Big\r\n1=After\r\n[Big]\r\nnumber=" +
                               std::to_string(kMaxLoadedMacros + 1) + "\r\n";
  for (int m = 0; m <= kMaxLoadedMacros; ++m) tooManyRecords += RecordLine(m, "Many", 6);
  std::string tooManySets = "[SetMacro]\r\nnumber=" + std::to_string(kMaxLoadedSets + 1) + "\r\n";
  for (int s = 0; s <= kMaxLoadedSets; ++s) tooManySets += std::to_string(s) + "=Set " + std::to_string(s) + "\r\n";

  struct Case {
    const char* name;
    std::string file;             // empty: a folder stands where the file should be
    bool whole;                   // the library holds all the file does
    std::vector<SetSpec> loaded;  // the sets' names and macros (when whole)
    std::string saved;            // what the next save writes (when whole)
    std::size_t memory;           // the most the load may hold
    int cutSets = 0, cutMacros = 0;  // what a load cut short holds
  };
  const std::vector<Case> cases = {
      {"unreadable file", "", false, {}, "", 64 * 1024},
      {"lost number= line",
       Replaced(TextOf({{"Games", 2}, {"Other", 1}}), "[SetMacro]\r\nnumber=2\r\n",
                "[SetMacro]\r\n"),
       true,
       {{"Games", 2}, {"Other", 1}},
       TextOf({{"Games", 2}, {"Other", 1}}),
       256 * 1024},
      {"a short set count",
       Replaced(TextOf({{"Games", 2}, {"Other", 1}}), "[SetMacro]\r\nnumber=2\r\n",
                "[SetMacro]\r\nnumber=1\r\n"),
       true,
       {{"Games", 2}, {"Other", 1}},
       TextOf({{"Games", 2}, {"Other", 1}}),
       256 * 1024},
      {"a short macro count (an older save of a duplicate set wrote it)",
       Replaced(TextOf({{"Games", 3}}), "[Games]\r\nnumber=3\r\n", "[Games]\r\nnumber=1\r\n"),
       true,
       {{"Games", 3}},
       TextOf({{"Games", 3}}),
       256 * 1024},
      {"1,000 identical set names",
       identicalNames,
       true,
       {{"Games", 100}},
       identicalSaved,
       4 * identicalNames.size()},
      {"over-long names",
       TextOf({{longName, 2}, {spacedLongest, 1}}),
       true,
       {{longName, 2}, {spacedLongest, 1}},
       TextOf({{longName, 2}, {spacedLongest, 1}}),
       256 * 1024},
      {"a name longer than a value holds",
       "[SetMacro]\r\nnumber=1\r\n0=" + tooLongName + "\r\n" + tooLongSection,
       true,
       {{cutName, 0}},
       TextOf({{cutName, 0}}) + tooLongSection,
       256 * 1024},
      {"names with spaces at their ends",
       Replaced(TextOf({{" Games ", 3}}), "number=1\r\n0=\" Games \"\r\n",
                "number=3\r\n0=\" Games \"\r\n1=games\r\n2=\"GAMES \"\r\n"),
       true,
       {{" Games ", 3}},
       TextOf({{" Games ", 3}}),
       256 * 1024},
      {"a set named SetMacro",
       Replaced(TextOf({{"Games", 1}}), "number=1\r\n0=Games\r\n",
                "number=3\r\n0=SetMacro\r\n1=Games\r\n2=\" setmacro \"\r\n"),
       true,
       {{"Games", 1}},
       TextOf({{"Games", 1}}),
       256 * 1024},
      {"a damaged record and a repeated section",
       "[SetMacro]\r\nnumber=1\r\n0=Games\r\n[Games]\r\nnumber=2\r\n0=0042\r\n" +
           RecordLine(1, "M1", 3) + "[games]\r\nnumber=9\r\n",
       true,
       {{"Games", 1}},
       "[SetMacro]\r\nnumber=1\r\n0=Games\r\n[Games]\r\nnumber=1\r\n" + RecordLine(0, "M1", 3) +
           "1=0042\r\n[games]\r\nnumber=9\r\n",
       256 * 1024},
      {"the largest library", largestText, true, largest, largestText, kLoadMemoryBound},
      {"the macro manager's fullest library", managerFullText, true, managerFull, managerFullText,
       managerFullRecords + kMiB},
      {"sections no set reads, as many as fit",
       carriedOnly,
       true,
       {},
       carriedOnly,
       kLoadMemoryBound},
      {"more records than the bound",
       tooManyRecords,
       false,
       {},
       "",
       kLoadMemoryBound,
       2,
       kMaxLoadedMacros},
      {"more sets than the bound", tooManySets, false, {}, "", kLoadMemoryBound, kMaxLoadedSets, 0},
      {"a file longer than the bound",
       std::string(kMaxLibraryBytes + 1, ' '),
       false,
       {},
       "",
       kMaxLibraryBytes + kMiB},
      {"more lines than the bound",
       std::string(kMaxLibraryLines + 1, '\n'),
       false,
       {},
       "",
       2 * kMaxLibraryLines},
  };
  ASSERT_LE(largestText.size(), kMaxLibraryBytes) << "the largest library the bounds allow loads whole";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = MacroLibraryPath(dir.Directory());
    if (c.file.empty())
      std::filesystem::create_directory(path);
    else
      WriteTextFile(path, c.file);
    auto library = std::make_unique<MacroLibrary>();
    bool whole = true;
    const std::size_t memory = PeakBytesOf([&] { whole = LoadMacroLibrary(*library, dir.Directory()); });
    EXPECT_EQ(whole, c.whole);
    EXPECT_LE(memory, c.memory) << "bytes held by the load";
    RecordProperty(std::string("peak bytes: ") + c.name, std::to_string(memory));
    if (!c.whole) {
      // What came before the bound, or nothing: the caller saves nothing over such a file.
      EXPECT_EQ(library->SetCount(), c.cutSets);
      EXPECT_EQ(library->MacroCount(), c.cutMacros);
      continue;
    }
    ASSERT_EQ(library->SetCount(), static_cast<int>(c.loaded.size()));
    for (std::size_t s = 0; s < c.loaded.size(); ++s) {
      EXPECT_EQ(library->FindMacroSet(static_cast<int>(s))->name, c.loaded[s].name) << s;
      EXPECT_EQ(library->FindMacroSet(static_cast<int>(s))->macros.size(), static_cast<std::size_t>(c.loaded[s].macros)) << s;
    }
    ASSERT_TRUE(SaveMacroLibrary(*library, dir.Directory()));
    EXPECT_TRUE(ReadTextFile(path) == c.saved) << "the next save";
  }
}

// The fault as users met it: a set named with spaces at its ends, a macro of it on a key, and
// the program started three times. Each start loads, merges the keys' macros and saves; the
// set keeps its three macros and stays one set, whether the key holds the names as assignment
// writes them now or with their spaces, as older programs wrote them.
TEST(MacroLibrary, StartsWithAKeyOfASetNamedWithSpacesChangeNothing) {
  for (const bool spacedKey : {false, true}) {
    SCOPED_TRACE(spacedKey ? "key with spaces" : "key as assigned");
    TempDir dir;
    MacroLibrary made = LibraryOf({{"Other", 1}, {" Games ", 3}});
    ASSERT_TRUE(SaveMacroLibrary(made, dir.Directory()));
    const std::string before = ReadTextFile(MacroLibraryPath(dir.Directory()));
    auto model = std::make_unique<ConfigModel>();
    ClearConfig(*model);
    SetDefaultConfig(*model);
    KeyRecord& key = model->profiles[0].layers[0].macroKeyInfo[5];
    ASSERT_TRUE(AssignMacro(key, made, 1, 2));
    if (spacedKey) SetText(key.setName, " Games ", 7);
    for (int start = 0; start < 3; ++start) {
      MacroLibrary library;
      ASSERT_TRUE(LoadMacroLibrary(library, dir.Directory()));
      EXPECT_EQ(LocateKeyMacro(library, key), (MacroLocation{1, 2, true}));
      EXPECT_FALSE(MergeProfileMacros(library, *model)) << "start " << start;
      ASSERT_TRUE(SaveMacroLibrary(library, dir.Directory()));
      ASSERT_EQ(library.SetCount(), 2);
      EXPECT_EQ(library.FindMacroSet(1)->macros.size(), 3u);
    }
    EXPECT_EQ(ReadTextFile(MacroLibraryPath(dir.Directory())), before);
  }
}

// A key whose set the library lacks brings its set along, unless the name could not be
// stored apart; a key set name that is another set's with spaces finds that set.
TEST(MacroLibrary, MergeMakesNoSetThatCollides) {
  auto model = std::make_unique<ConfigModel>();
  ClearConfig(*model);
  SetDefaultConfig(*model);
  MacroLibrary library = LibraryOf({{" Games ", 1}});
  LayerRecord& layer = model->profiles[2].layers[1];
  layer.macroKeyInfo[0] = KeyMacro("GAMES  ", "New", 2, 1);
  layer.macroKeyInfo[1] = KeyMacro("SetMacro", "Bad", 2, 2);
  layer.macroKeyInfo[2] = KeyMacro("Line\nbreak", "Bad", 2, 3);
  layer.macroKeyInfo[3] = KeyMacro("Racing", "Drift", 2, 4);
  EXPECT_TRUE(MergeProfileMacros(library, *model));
  ASSERT_EQ(library.SetCount(), 2);
  EXPECT_EQ(library.FindMacroSet(0)->macros.size(), 2u);
  EXPECT_STREQ(library.FindMacro(0, 1)->name, "New");
  EXPECT_EQ(library.FindMacroSet(1)->name, "Racing");
}

}  // namespace
}  // namespace zuno::option
