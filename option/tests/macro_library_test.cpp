#include "option/macros/macro_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/config_store.h"
#include "core/ini_file.h"
#include "core/key_codes.h"
#include "core/tests/temp_dir.h"

namespace zuno::option {
namespace {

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
  const Case cases[] = {{"Jump", false},     {" jump ", false}, {"JUMP", false}, {"Jumper", true},
                        {"SetMacro", false}, {" setmacro", false}, {"Set Macro", true}};
  for (const Case& c : cases) EXPECT_EQ(library.AddMacroSet(c.name), c.allowed) << c.name;
  EXPECT_EQ(library.SetCount(), 3);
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
  const Case cases[] = {
      {key, {1, 1, true}},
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
      {"huge counts", "[SetMacro]\nnumber=99999\n0=S\n[S]\nnumber=99999\n0=" + goodValue + "\n", kMaxLoadedSets, 1},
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
    EXPECT_LT(library.FindMacroSet(0)->name.size(), kMacroSetNameField);
    EXPECT_EQ(library.FindMacroSet(0)->macros.size(), c.macros);
    if (c.macros > 0) {
      EXPECT_EQ(std::memcmp(library.FindMacro(0, static_cast<int>(c.macros) - 1), &good, sizeof good), 0);
    }
  }
}

}  // namespace
}  // namespace zuno::option
