#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ini_document.h"
#include "core/ini_section_scanner.h"

namespace zuno {
namespace {

// The sections a scanner finds in the text when fed pieces of `piece` bytes.
std::vector<IniSectionExtent> Scan(std::string_view text, std::size_t piece,
                                   std::uint64_t* lines = nullptr) {
  IniSectionScanner scanner;
  for (std::size_t at = 0; at < text.size(); at += piece) scanner.Feed(text.substr(at, piece));
  if (lines) *lines = scanner.lineCount();
  EXPECT_EQ(scanner.size(), text.size());
  return scanner.Finish();
}

// The lines the document splits a text into: what its Text() writes back, split at breaks.
std::uint64_t DocumentLines(std::string_view text) {
  std::uint64_t lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i)
    lines += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
  return lines;
}

// Every section the scanner finds is the document's section of the same name and place,
// byte for byte, and its bytes parsed alone hold the same keys: whatever pieces the text
// came in, and whatever breaks, marks and near-headers it holds.
TEST(IniSectionScanner, FindsTheDocumentsOwnSectionsWhateverThePieces) {
  const std::vector<std::string> texts = {
      "",
      "k=v",
      "[A]\r\nx=1\r\n[B]\r\ny=2\r\n",
      "before=1\n[A]\nx=1\n\n[b ]\ny=2",                     // lines before any header
      "\xEF\xBB\xBF[A]\r\nx=1\r\n",                          // a byte order mark
      "\xEF\xBB\xBF",                                        // nothing but the mark
      "\xEF\xBB",                                            // the start of one only
      "\xEF\xBB\xBF\xEF\xBB\xBFk=v\r\n[A]\r\n",              // a second mark is text
      "  \t[ Spaced ]  ; note\r[Cr]\rk=v\r[Last]",           // CR breaks, a header last
      "[open\r\nk=v\r\n[x]]y]\r\n[]\r\n",                    // no ']', the last ']', no name
      "[A]\r\n\r\n\n\r\r\n[B]\n\n",                          // empty lines of each break
      std::string("x\0[no]\r\n [A\0B] \r\nk=v\0w\r\n", 24),  // NULs inside lines
      "k=[not a header]\r\n;[comment]\r\n[A]\r\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(::testing::PrintToString(text));
    const IniDocument document = IniDocument::Parse(text);
    const std::vector<IniDocument::SectionSpan> spans = document.Sections();
    for (std::size_t piece :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{4096}}) {
      SCOPED_TRACE(piece);
      std::uint64_t lines = 0;
      const std::vector<IniSectionExtent> found = Scan(text, piece, &lines);
      EXPECT_EQ(lines, DocumentLines(text));
      ASSERT_EQ(found.size(), spans.size());
      for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found[i].name, spans[i].name);
        EXPECT_EQ(found[i].hasHeader, spans[i].hasHeader);
        ASSERT_LE(found[i].begin, found[i].end);
        ASSERT_LE(found[i].end, text.size());
        if (i > 0) {
          EXPECT_EQ(found[i].begin, found[i - 1].end);
        }
        const std::string bytes = text.substr(found[i].begin, found[i].end - found[i].begin);
        EXPECT_EQ(bytes, document.SectionsText({spans[i]}));
        if (i == 0) continue;
        const IniDocument alone = IniDocument::Parse(bytes);
        EXPECT_EQ(alone.Keys(alone.Sections().back()), document.Keys(spans[i]));
      }
      EXPECT_EQ(found.back().end, text.size());
    }
  }
}

}  // namespace
}  // namespace zuno
