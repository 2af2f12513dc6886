/*
 * Exercises IniDocument and the struct-value codec through their public calls only. Edits must
 * leave untouched lines byte for byte and match section and key names without regard to case. New
 * lines must end in CR LF, and values are cut at the first line break or NUL. Struct values are
 * upper-case hex followed by a checksum byte, and a damaged value must leave the destination
 * buffer as it was. Random, huge and mark-prefixed inputs check that parsing always completes and
 * that a later write still reads back after a reparse.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/ini_document.h"
#include "core/struct_value.h"

namespace zuno {
namespace {

TEST(IniDocument, WritesKeepEveryLineTheyDoNotChange) {
  // The last line, x=1, has no break of its own, so appending y=2 after it first ends it with CR
  // LF.
  IniDocument d = IniDocument::Parse(
      "; made by hand\n[Setting]\n  Row1Speed = 150   ; fast\nTabKey=1\n\n\n[Layer0]\nx=1");
  // A lower-case section and an upper-case key still find TabKey; the rewritten line keeps its own
  // spelling and its LF ending.
  d.WriteInt("setting", "TABKEY", 0);
  // The new key goes right after the section's last key line, ahead of the two blank lines rather
  // than at the section's end.
  d.WriteString("Setting", "New", "v");
  d.WriteString("Layer0", "y", "2");
  // An unknown section is appended whole at the end of the text, with its header and its key each
  // ending in CR LF.
  d.WriteString("Layer9", "z", "3");
  EXPECT_EQ(d.Text(),
            "; made by hand\n[Setting]\n  Row1Speed = 150   ; fast\nTabKey=0\nNew=v\r\n\n\n"
            "[Layer0]\nx=1\r\ny=2\r\n[Layer9]\r\nz=3\r\n");
  EXPECT_TRUE(d.Modified());
}

TEST(IniDocument, WritingTheSameValueChangesNothing) {
  IniDocument d = IniDocument::Parse("[S]\r\nk=v\r\n");
  d.WriteString("S", "K", "v");
  EXPECT_FALSE(d.Modified());
}

TEST(IniDocument, ValuesAreCutAtLineBreaksSoTheyCannotAddLines) {
  IniDocument d;
  d.WriteString("S", "k", "first\r\n[Evil]\r\nb=c");
  // This three-byte value holds a NUL, so only the a before it is stored.
  d.WriteString("S", "n", std::string("a\0b", 3));
  EXPECT_EQ(d.ReadString("S", "k", "-"), "first");
  EXPECT_EQ(d.ReadString("Evil", "b", "-"), "-");
  EXPECT_EQ(d.ReadString("S", "n", "-"), "a");
  EXPECT_EQ(d.Text(), "[S]\r\nk=first\r\nn=a\r\n");
}

TEST(StructValue, EncodesUpperCaseHexWithChecksum) {
  const std::uint8_t bytes[] = {0xAB, 0x01, 0xFF, 0x10};
  // Worked checksum: 0xAB+0x01+0xFF+0x10 is 443, or 0x1BB, whose low byte is the trailing BB. No
  // bytes sum to 0, which gives just 00.
  EXPECT_EQ(EncodeStructValue(bytes, 4), "AB01FF10BB");
  EXPECT_EQ(EncodeStructValue(nullptr, 0), "00");
  std::uint8_t back[4] = {};
  // Decoding accepts lower-case hex even though encoding writes upper case.
  EXPECT_TRUE(DecodeStructValue("ab01ff10bb", back, 4));
  EXPECT_EQ(std::memcmp(back, bytes, 4), 0);
}

TEST(StructValue, DamagedValuesLeaveTheDestinationUntouched) {
  const std::uint8_t bytes[7] = {0x01, 0x02, 0x03, 0x0A, 0x0B, 0x0C, 0x0D};
  const std::string good = EncodeStructValue(bytes, 7);
  // The checksum here is 1+2+3+10+11+12+13 = 52, or 0x34.
  ASSERT_EQ(good, "0102030A0B0C0D34");
  const std::string damaged[] = {
      "",
      good.substr(0, 15),                     // odd digit count
      good + "0",                             // odd digit count
      good.substr(0, 14),                     // one byte short
      good + "00",                            // one byte long
      "0102030A0B0C0D35",                     // checksum off by one
      "0102030A0B0C0D3G",                     // non-hex checksum
      "01020 0A0B0C0D34",                     // blank inside
      "0x02030A0B0C0D34",                     // non-hex data
      std::string(good).replace(4, 1, 1, '\0'),  // NUL inside
  };
  for (const std::string& text : damaged) {
    // The buffer is one byte larger than the seven asked for, so a write past the end would show
    // as a changed 0xEE sentinel.
    std::uint8_t buffer[8];
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_FALSE(DecodeStructValue(text, buffer, 7)) << text;
    for (std::uint8_t b : buffer) ASSERT_EQ(b, 0xEE) << text;
  }
  std::uint8_t buffer[8];
  std::memset(buffer, 0xEE, sizeof buffer);
  EXPECT_TRUE(DecodeStructValue(good, buffer, 7));
  EXPECT_EQ(buffer[7], 0xEE);
}

// Bad input of every kind parses without fault and never yields a struct value that was
// not written whole.
TEST(IniDocument, SurvivesBadInput) {
  // The fixed seed keeps the random inputs the same on every run.
  std::mt19937 random(1234);
  std::vector<std::string> inputs;
  for (int n = 0; n < 50; ++n) {
    std::string garbage(1 + random() % 5000, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    inputs.push_back(garbage);
  }
  const std::string record = EncodeStructValue("0123456789abcdef", 16);
  // The 16-byte record encodes to 34 digits, so half is 17 digits, an odd count that must not
  // decode.
  inputs.push_back("[S]\r\nrec=" + record.substr(0, record.size() / 2));  // truncated mid-value
  // This value is far longer than kMaxStringLength, and the section after it must still parse.
  inputs.push_back("[S]\r\nrec=" + std::string(100000, 'F') + "\r\n[T]\r\nk=1\r\n");
  inputs.push_back(std::string(100000, '[') + "\r\n" + std::string(100000, '=') + "\r\n");
  for (const std::string& text : inputs) {
    IniDocument d = IniDocument::Parse(text);
    char destination[17];
    std::memset(destination, 0x11, sizeof destination);
    EXPECT_FALSE(d.ReadStruct("S", "rec", destination, 16));
    EXPECT_EQ(destination[0], 0x11);
    // However long the stored line is, a read returns at most kMaxStringLength characters.
    EXPECT_LE(d.ReadString("S", "rec", "").size(), IniDocument::kMaxStringLength);
    d.WriteString("S", "written", "yes");
    // Whatever the input held, a key written afterwards must survive a round trip through Text and
    // Parse.
    EXPECT_EQ(IniDocument::Parse(d.Text()).ReadString("S", "written", "no"), "yes");
  }
}

TEST(IniDocument, HandlesAFiftyMegabyteFile) {
  std::string text = "[Big]\r\n";
  // Each line is 96 bytes, and whole lines are added until the text reaches 50 MiB.
  const std::string line = "key=" + std::string(90, 'v') + "\r\n";
  while (text.size() < 50u * 1024 * 1024) text += line;
  text += "[Tail]\r\nlast=found\r\n";
  IniDocument d = IniDocument::Parse(text);
  EXPECT_EQ(d.ReadString("Tail", "last", ""), "found");
  d.WriteString("Tail", "more", "1");
  // The write adds only the 8 bytes of more=1 plus CR LF; nothing else in the 50 MiB is rewritten.
  EXPECT_EQ(d.Text().size(), text.size() + 8);
}

}  // namespace
}  // namespace zuno

namespace zuno {
namespace {

TEST(IniDocument, AByteOrderMarkIsWrittenBackAndOnlyTheFirstCounts) {
  // A second mark belongs to the first line, which is then no section header.
  IniDocument d = IniDocument::Parse("\xEF\xBB\xBF\xEF\xBB\xBF[Setting]\r\nk=1\r\n");
  // Because the second mark is glued to it, [Setting] is no header here, so its key cannot be
  // found.
  EXPECT_EQ(d.ReadString("Setting", "k", "-"), "-");
  // The write therefore creates a new Setting section, and a reparse does find it.
  d.WriteString("Setting", "n", "2");
  IniDocument reparsed = IniDocument::Parse(d.Text());
  EXPECT_EQ(reparsed.ReadString("Setting", "n", "-"), "2");
  // rfind at position 0 checks that the text still begins with both marks and the unchanged first
  // line.
  EXPECT_EQ(d.Text().rfind("\xEF\xBB\xBF\xEF\xBB\xBF[Setting]\r\n", 0), 0u);
}

}  // namespace
}  // namespace zuno
