// One table of INI cases, each a starting file and a list of reads and writes with the
// results the platform's private-profile functions give. Natively the table checks our
// IniFile; under Wine it checks our IniFile and the real functions, and each side reads back
// what the other wrote.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ini_file.h"
#include "core/tests/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace zuno {
namespace {

using testing::TempDir;

// The six operations behind one interface so a case can run on either side.
class ProfileApi {
 public:
  // The destructor is virtual so that MakeApi's unique_ptr<ProfileApi> destroys the derived side.
  virtual ~ProfileApi() = default;
  // The table expects def back for a missing key.
  virtual std::string ReadString(const char* s, const char* k, const char* def) = 0;
  virtual int ReadInt(const char* s, const char* k, int def) = 0;
  virtual bool ReadStruct(const char* s, const char* k, void* dst, unsigned size) = 0;
  virtual bool WriteString(const char* s, const char* k, const char* v) = 0;
  virtual bool WriteInt(const char* s, const char* k, int v) = 0;
  virtual bool WriteStruct(const char* s, const char* k, const void* src, unsigned size) = 0;
};

class OurIni : public ProfileApi {
 public:
  // Wraps an IniFile for the path and forwards each call unchanged.
  explicit OurIni(std::string path) : file_(std::move(path)) {}
  std::string ReadString(const char* s, const char* k, const char* def) override {
    return file_.ReadString(s, k, def);
  }
  int ReadInt(const char* s, const char* k, int def) override { return file_.ReadInt(s, k, def); }
  bool ReadStruct(const char* s, const char* k, void* dst, unsigned size) override {
    return file_.ReadStruct(s, k, dst, size);
  }
  bool WriteString(const char* s, const char* k, const char* v) override {
    return file_.WriteString(s, k, v);
  }
  bool WriteInt(const char* s, const char* k, int v) override { return file_.WriteInt(s, k, v); }
  bool WriteStruct(const char* s, const char* k, const void* src, unsigned size) override {
    return file_.WriteStruct(s, k, src, size);
  }

 private:
  IniFile file_;
};

#ifdef _WIN32
// Routes each operation to the Windows private-profile functions on the same path.
class PlatformIni : public ProfileApi {
 public:
  explicit PlatformIni(std::string path) : path_(std::move(path)) {}
  std::string ReadString(const char* s, const char* k, const char* def) override {
    // 2,048 bytes hold at most 2,047 characters plus the terminator, which is the read limit the
    // table checks.
    char buffer[2048];
    GetPrivateProfileStringA(s, k, def, buffer, sizeof buffer, path_.c_str());
    return buffer;
  }
  int ReadInt(const char* s, const char* k, int def) override {
    return static_cast<int>(GetPrivateProfileIntA(s, k, def, path_.c_str()));
  }
  bool ReadStruct(const char* s, const char* k, void* dst, unsigned size) override {
    return GetPrivateProfileStructA(s, k, dst, size, path_.c_str()) != FALSE;
  }
  bool WriteString(const char* s, const char* k, const char* v) override {
    return WritePrivateProfileStringA(s, k, v, path_.c_str()) != FALSE;
  }
  bool WriteInt(const char* s, const char* k, int v) override {
    // There is no WritePrivateProfileInt, so integers are written as their decimal text.
    return WriteString(s, k, std::to_string(v).c_str());
  }
  bool WriteStruct(const char* s, const char* k, const void* src, unsigned size) override {
    // The const_cast is needed because the platform function takes a non-const pointer.
    return WritePrivateProfileStructA(s, k, const_cast<void*>(src), size, path_.c_str()) != FALSE;
  }

 private:
  std::string path_;
};
#endif

// One value per ProfileApi method; RunSteps switches on it.
enum class Op { ReadString, ReadInt, ReadStruct, WriteString, WriteInt, WriteStruct };

// For reads `value` is the expected result: the string, the integer as text, or the struct's
// bytes in hex ("fail" when the read must fail). For writes it is what is written (struct
// bytes in hex; integers as text); a write must succeed.
struct Step {
  Op op;
  std::string section;
  std::string key;
  std::string value;
  unsigned size = 0;  // struct size for ReadStruct
};

struct Case {
  std::string name;
  std::optional<std::string> initial;  // nothing: the file does not exist
  std::vector<Step> steps;
};

// No case stores these markers, so a read that fell back to its default can be told apart from one
// that found a value. The -7 also differs from the 0 that a non-numeric value reads as.
constexpr const char* kDefault = "<def>";
constexpr int kIntDefault = -7;

// Builders for table steps. All but Struct leave size at 0; a struct write's size comes from its
// hex length.
Step Str(std::string s, std::string k, std::string expected) {
  return {Op::ReadString, std::move(s), std::move(k), std::move(expected)};
}
Step Int(std::string s, std::string k, int expected) {
  return {Op::ReadInt, std::move(s), std::move(k), std::to_string(expected)};
}
Step Struct(std::string s, std::string k, unsigned size, std::string expectedHex) {
  return {Op::ReadStruct, std::move(s), std::move(k), std::move(expectedHex), size};
}
Step PutStr(std::string s, std::string k, std::string v) {
  return {Op::WriteString, std::move(s), std::move(k), std::move(v)};
}
Step PutInt(std::string s, std::string k, int v) {
  return {Op::WriteInt, std::move(s), std::move(k), std::to_string(v)};
}
Step PutStruct(std::string s, std::string k, std::string hex) {
  return {Op::WriteStruct, std::move(s), std::move(k), std::move(hex)};
}

// Turns hex pairs into bytes; a trailing single digit is dropped.
std::vector<std::uint8_t> FromHex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string ToHex(const std::uint8_t* bytes, std::size_t size) {
  // The digits are uppercase, so expected hex in the table is uppercase even when the file holds
  // lowercase.
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (std::size_t i = 0; i < size; ++i) {
    hex.push_back(digits[bytes[i] >> 4]);
    hex.push_back(digits[bytes[i] & 15]);
  }
  return hex;
}

// A struct value as the file holds it: the bytes and their checksum.
std::string StructText(const std::vector<std::uint8_t>& bytes, int checksumDelta = 0) {
  // The checksum is the low byte of the sum plus checksumDelta. For bytes 01 02 03 04 the sum is
  // 10, giving 010203040A. A delta of 1 yields a line whose checksum no longer matches.
  unsigned sum = 0;
  for (auto b : bytes) sum += b;
  std::uint8_t checksum = static_cast<std::uint8_t>(sum + checksumDelta);
  return ToHex(bytes.data(), bytes.size()) + ToHex(&checksum, 1);
}

std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  // The bytes step by 7 from 3 and wrap at 256, so neighbouring bytes always differ.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

// Each case starts from its own file. The expected results follow the platform functions: lookup
// ignores case, the first of duplicate sections and keys wins, and writes go to the first
// duplicate section.
std::vector<Case> Cases() {
  using namespace std::string_literals;
  // Both sizes run far past the 2,047-character string limit once written as hex. Each must read
  // back at its exact size and fail at any other. A string read of the 2,044-byte value gives the
  // first 2,047 characters of its hex and checksum text.
  const std::string big2044 = ToHex(Pattern(2044).data(), 2044);
  const std::string big2056 = ToHex(Pattern(2056).data(), 2056);
  // Expected integers wrap to 32 bits: 4294967295 reads -1, and 99999999999 reads its low 32 bits,
  // 1215752191. 010 reads 10 and 0x10 reads 16, but 0X1f reads 0. A non-numeric value such as abc
  // reads 0, while an empty or missing value gives the default.
  return {
      {"lookup is case-insensitive and trims white space",
       "  [ Sec ]  \r\n  Key  =  Value  \r\n\tTab\t=\t1\t\r\n",
       {Str("Sec", "Key", "Value"), Str("sEC", "kEY", "Value"), Str(" Sec ", " Key ", "Value"),
        Str("Sec", "Tab", "1"), Str("Sec", "Missing", kDefault), Str("Other", "Key", kDefault)}},
      {"quotes, comments and odd lines",
       "[S]\r\nq=\"quoted v\"\r\nq2='x y'\r\nq3=\"unbal\r\nq4=\"a\" b\r\n;c=5\r\nk5=v ; cmt\r\n"
       "noeq\r\nempty=\r\n# hash=1\r\nnull=a\0b\r\nafter=2\r\n"
       "[bad\r\nx=3\r\n"s,
       {Str("S", "q", "quoted v"), Str("S", "q2", "x y"), Str("S", "q3", "\"unbal"),
        Str("S", "q4", "\"a\" b"), Str("S", ";c", "5"), Str("S", "k5", "v ; cmt"),
        Str("S", "noeq", kDefault), Str("S", "empty", ""), Str("S", "# hash", "1"),
        Str("S", "null", "a"), Str("S", "after", "2"), Str("S", "x", "3"), Str("bad", "x", kDefault)}},
      {"first section and first key win",
       "[A]\r\nk=1\r\nk=9\r\n[B]\r\nx=1\r\n[a]\r\nk=2\r\nj=3\r\n",
       {Str("A", "k", "1"), Str("A", "j", kDefault), Str("B", "x", "1")}},
      {"keys before the first section and header oddities",
       "top=1\r\n[S]\r\nk=2\r\n[C]]\r\ny=3\r\n[D]x\r\nz=4\r\n[]\r\ne=5\r\n",
       {Str("", "top", "1"), Str("S", "k", "2"), Str("C]", "y", "3"), Str("D", "z", "4"),
        Str("", "e", kDefault)}},
      {"line breaks of every kind",
       "\xEF\xBB\xBF[S]\rk=1\nj=2\r\nc=3\x1a\r\n",
       {Str("S", "k", "1"), Str("S", "j", "2"), Str("S", "c", "3")}},
      {"integers",
       "[S]\r\na=12abc\r\nb= -5\r\nc=\r\nd=abc\r\ne=0x10\r\nf=+7\r\ng=4294967295\r\n"
       "h=99999999999\r\ni=-2147483648\r\nj=\"5\"\r\nk=010\r\nl=- 3\r\nm=0b11\r\nn=0X1f\r\n",
       {Int("S", "a", 12), Int("S", "b", -5), Int("S", "c", kIntDefault), Int("S", "d", 0),
        Int("S", "e", 16), Int("S", "f", 7), Int("S", "g", -1), Int("S", "h", 1215752191),
        Int("S", "i", -2147483648), Int("S", "j", 5), Int("S", "k", 10), Int("S", "l", 0),
        Int("S", "m", 3), Int("S", "n", 0), Int("S", "missing", kIntDefault)}},
      {"the 2,047-character read limit",
       "[S]\r\nlong=" + std::string(3000, 'x') + "\r\nhuge=" + std::string(100000, 'y') +
           "\r\nafter=1\r\n",
       {Str("S", "long", std::string(2047, 'x')), Str("S", "huge", std::string(2047, 'y')),
        Str("S", "after", "1")}},
      {"struct values",
       "[S]\r\nok=010203040A\r\nlow=0a0b0c0d2e\r\nsum=010203040B\r\nodd=01020304000A\r\n"
       "short=0102030A\r\nhex=01020G040A\r\nquoted=\"010203040A\"\r\nempty=\r\n",
       {Struct("S", "ok", 4, "01020304"), Struct("S", "low", 4, "0A0B0C0D"),
        Struct("S", "sum", 4, "fail"), Struct("S", "odd", 4, "fail"),
        Struct("S", "short", 4, "fail"), Struct("S", "hex", 4, "fail"),
        Struct("S", "quoted", 4, "fail"), Struct("S", "empty", 4, "fail"),
        Struct("S", "missing", 4, "fail"), Struct("S", "ok", 3, "fail"),
        Struct("S", "ok", 5, "fail")}},
      {"a 2,044-byte and a 2,056-byte struct value",
       "[S]\r\n",
       {PutStruct("S", "rec", big2044), PutStruct("S", "wide", big2056),
        Struct("S", "rec", 2044, big2044), Struct("S", "rec", 2043, "fail"),
        Struct("S", "wide", 2056, big2056), Struct("S", "wide", 2044, "fail"),
        Str("S", "rec", StructText(Pattern(2044)).substr(0, 2047))}},
      {"a hand-edited struct line fails its checksum",
       "[S]\r\nrec=" + StructText(Pattern(16), 1) + "\r\n",
       {Struct("S", "rec", 16, "fail")}},
      {"writes into an existing file",
       "; header\r\n[S]\n; c1\nk=1\n\n[T]\nx=2\n",
       {PutStr("S", "new", "v"), PutStr("s", "K", "changed"), PutStr("U", "n", "1"),
        PutStr("S", "sp", "  lead trail  "), PutStr("S", "q", "\"quoted\""), PutStr("S", "e", ""),
        Str("S", "new", "v"), Str("S", "k", "changed"), Str("U", "n", "1"), Str("T", "x", "2"),
        Str("S", "sp", "lead trail"), Str("S", "q", "quoted"), Str("S", "e", "")}},
      {"writes go to the first of duplicate sections",
       "[A]\r\nk=1\r\n[B]\r\n[a]\r\nk=2\r\nj=3\r\n",
       {PutStr("a", "j", "4"), PutStr("A", "z", "5"), Str("A", "j", "4"), Str("A", "z", "5"),
        Str("A", "k", "1")}},
      {"a missing file is created by the first write",
       std::nullopt,
       {Str("A", "k", kDefault), Int("A", "k", kIntDefault), Struct("A", "k", 2, "fail"),
        PutStr("A", "k", "v"), PutInt("A", "n", -42), PutStruct("B", "r", "FF00"),
        Str("A", "k", "v"), Int("A", "n", -42), Struct("B", "r", 2, "FF00")}},
      {"a file without a final line break",
       "[A]\r\nk=1",
       {PutStr("A", "n", "2"), PutStr("B", "m", "3"), Str("A", "k", "1"), Str("A", "n", "2"),
        Str("B", "m", "3")}},
      {"binary garbage",
       "\x00\xff[\x01]\r\n\x80=\x81\r\n[S]\r\nk=\x7f\r\n\xfe\xfe\xfe"s,
       {Str("S", "k", "\x7f"), Str("S", "none", kDefault), PutStr("S", "w", "ok"),
        Str("S", "w", "ok"), Str("S", "k", "\x7f")}},
  };
}

// Runs a case's steps on one side, checking every result against the table.
void RunSteps(ProfileApi& api, const Case& c, bool checkUnchangedOnFailure) {
  // Steps run in table order, so reads after writes see what those writes left.
  for (const Step& step : c.steps) {
    // Names the section and key in any failure message.
    SCOPED_TRACE("[" + step.section + "] " + step.key);
    const char* s = step.section.c_str();
    const char* k = step.key.c_str();
    switch (step.op) {
      case Op::ReadString:
        EXPECT_EQ(api.ReadString(s, k, kDefault), step.value);
        break;
      case Op::ReadInt:
        EXPECT_EQ(std::to_string(api.ReadInt(s, k, kIntDefault)), step.value);
        break;
      case Op::ReadStruct: {
        // Eight spare bytes filled with 0xEE catch any write past size and, on our side, any write
        // at all after a failure.
        std::vector<std::uint8_t> buffer(step.size + 8, 0xEE);
        bool ok = api.ReadStruct(s, k, buffer.data(), step.size);
        EXPECT_EQ(ok ? ToHex(buffer.data(), step.size) : "fail", step.value);
        // The platform writes a partial record before it finds a bad checksum; ours must not.
        if (!ok && checkUnchangedOnFailure) {
          EXPECT_EQ(buffer, std::vector<std::uint8_t>(step.size + 8, 0xEE));
        }
        // This check holds for both sides, on success or failure.
        EXPECT_EQ(buffer[step.size], 0xEE) << "wrote past the destination";
        break;
      }
      case Op::WriteString:
        EXPECT_TRUE(api.WriteString(s, k, step.value.c_str()));
        break;
      case Op::WriteInt:
        // PutInt stored the integer as text, so it is parsed back here.
        EXPECT_TRUE(api.WriteInt(s, k, std::stoi(step.value)));
        break;
      case Op::WriteStruct: {
        auto bytes = FromHex(step.value);
        EXPECT_TRUE(api.WriteStruct(s, k, bytes.data(), static_cast<unsigned>(bytes.size())));
        break;
      }
    }
  }
}

// Everything the case reads, as one side sees it after all steps ran.
[[maybe_unused]] std::vector<std::string> Observe(ProfileApi& api, const Case& c) {
  // For every step's key it records a string read and an integer read, plus a struct read for
  // struct steps, whatever the step's own operation. Only EachSideReadsWhatTheOtherWrote uses it,
  // and that test is built only under _WIN32, hence the [[maybe_unused]].
  std::vector<std::string> seen;
  for (const Step& step : c.steps) {
    const char* s = step.section.c_str();
    const char* k = step.key.c_str();
    seen.push_back(api.ReadString(s, k, kDefault));
    seen.push_back(std::to_string(api.ReadInt(s, k, kIntDefault)));
    if (step.op == Op::ReadStruct || step.op == Op::WriteStruct) {
      // A write step has no size, so half the hex length gives the byte count.
      unsigned size = step.op == Op::ReadStruct ? step.size
                                                : static_cast<unsigned>(step.value.size() / 2);
      std::vector<std::uint8_t> buffer(size + 1);
      seen.push_back(api.ReadStruct(s, k, buffer.data(), size) ? ToHex(buffer.data(), size) : "fail");
    }
  }
  return seen;
}

std::unique_ptr<ProfileApi> MakeApi(bool platform, const std::string& path) {
#ifdef _WIN32
  // Only Windows builds have the platform side; everywhere else each call gets our IniFile.
  if (platform) return std::make_unique<PlatformIni>(path);
#else
  (void)platform;
#endif
  return std::make_unique<OurIni>(path);
}

class IniConformance : public ::testing::TestWithParam<bool> {};

TEST_P(IniConformance, TableMatchesThePlatformFunctions) {
  // true runs the table against the platform functions, and false against our IniFile.
  const bool platform = GetParam();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // A fresh directory per case keeps one case's writes out of the next.
    TempDir dir;
    const std::string path = dir.File("case.ini");
    // A case with no initial text leaves the file absent, which the missing-file case relies on.
    if (c.initial) testing::WriteTextFile(path, *c.initial);
    auto api = MakeApi(platform, path);
    // Only our side is held to leaving the struct buffer untouched after a failed read.
    RunSteps(*api, c, /*checkUnchangedOnFailure=*/!platform);
  }
}

#ifdef _WIN32
// Runs the table once per side, naming the instances Ours and Platform.
INSTANTIATE_TEST_SUITE_P(Sides, IniConformance, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Platform" : "Ours"; });

// A file written by one side reads the same through the other.
TEST(IniConformance, EachSideReadsWhatTheOtherWrote) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    for (bool writerIsPlatform : {false, true}) {
      SCOPED_TRACE(writerIsPlatform ? "written by the platform" : "written by ours");
      TempDir dir;
      const std::string path = dir.File("case.ini");
      if (c.initial) testing::WriteTextFile(path, *c.initial);
      // The writer runs the steps first. The other side then opens the same file afresh, and both
      // must observe identical results.
      auto writer = MakeApi(writerIsPlatform, path);
      // The unchanged-buffer check is off here because the writer may be the platform; the check
      // past the end still runs.
      RunSteps(*writer, c, false);
      std::vector<std::string> byWriter = Observe(*writer, c);
      std::vector<std::string> byReader = Observe(*MakeApi(!writerIsPlatform, path), c);
      EXPECT_EQ(byWriter, byReader);
    }
  }
}
#else
// Without the platform functions, only our side runs.
INSTANTIATE_TEST_SUITE_P(Sides, IniConformance, ::testing::Values(false),
                         [](const auto&) { return "Ours"; });
#endif

}  // namespace
}  // namespace zuno
