// Where an INI file's sections are, found from its text given a piece at a time: a reader
// of a large file learns its layout without holding it whole, then reads only the sections
// it wants. Headers, line breaks and the byte order mark are recognised as `IniDocument`
// recognises them, so a section's bytes parsed alone read as they do in the whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zuno {

struct IniSectionExtent {
  std::string name;  // trimmed; empty for the lines before the first header
  bool hasHeader = false;
  std::uint64_t begin = 0;  // the header's first byte, or the first line's
  std::uint64_t end = 0;    // the next header's first byte, or the end of the text
};

class IniSectionScanner {
 public:
  // The next bytes of the text.
  void Feed(std::string_view bytes);
  // The sections in the order of the text. The first holds the lines before the first
  // header (after a byte order mark) and is there even when empty.
  std::vector<IniSectionExtent> Finish();
  // The lines of the text so far, counted as `IniDocument` splits them: a break is CR, LF
  // or the pair, and the text after the last break is one more line.
  std::uint64_t lineCount() const { return breaks_ + 1; }
  // The bytes fed so far.
  std::uint64_t size() const { return position_ + head_.size(); }

 private:
  enum class LineState : std::uint8_t { kStart, kHeader, kOther };
  void Take(std::string_view bytes);
  void EndLine();

  std::vector<IniSectionExtent> sections_{IniSectionExtent{}};
  std::string head_;  // the first bytes, until it is known whether they are a byte order mark
  bool headDone_ = false;
  std::uint64_t position_ = 0;   // bytes fed so far
  std::uint64_t lineBegin_ = 0;  // where the current line starts
  std::uint64_t breaks_ = 0;
  bool afterCr_ = false;  // the last byte was a CR, so an LF now ends no further line
  LineState state_ = LineState::kStart;
  std::string line_;  // the current line, while it may be a header
};

}  // namespace zuno
