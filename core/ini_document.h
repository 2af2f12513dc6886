// One INI file's text, parsed once, with the reading and writing rules of the platform's
// private-profile functions: sections and keys match case-insensitively after trimming
// white space, the first matching section and the first matching key in it win, a value
// wrapped in matching quotes loses them, and struct values are checked hexadecimal records.
// Lines the document does not change are kept byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zuno {

class IniDocument {
 public:
  // Values longer than this are cut, as a read through a 2,048-byte buffer would be.
  static constexpr std::size_t kMaxStringLength = 2047;

  IniDocument() = default;
  static IniDocument Parse(std::string text);
  // Lines view the document's own buffers, which a copy would not carry along.
  IniDocument(IniDocument&&) = default;
  IniDocument& operator=(IniDocument&&) = default;
  IniDocument(const IniDocument&) = delete;
  IniDocument& operator=(const IniDocument&) = delete;

  // The value as stored: trimmed, no quotes removed, cut at a NUL byte.
  std::optional<std::string_view> FindRaw(std::string_view section, std::string_view key) const;
  // The value as the string reader returns it: quotes removed, at most 2,047 characters.
  std::optional<std::string> FindString(std::string_view section, std::string_view key) const;
  // The value as the integer reader parses it; missing or empty values have none.
  std::optional<std::int32_t> FindInt(std::string_view section, std::string_view key) const;

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultText) const;
  std::int32_t ReadInt(std::string_view section, std::string_view key,
                       std::int32_t defaultValue) const;
  // Leaves the destination untouched unless the value is a whole, valid struct value.
  bool ReadStruct(std::string_view section, std::string_view key, void* destination,
                  std::size_t size) const;

  // A value is cut at its first line break, which the file could not hold.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInt(std::string_view section, std::string_view key, std::int32_t value);
  void WriteStruct(std::string_view section, std::string_view key, const void* source,
                   std::size_t size);

  // The number of key lines in the first section of that name; 0 when there is none.
  std::size_t KeyCount(std::string_view section) const;

  // A section as the text holds it, for a reader that takes a whole file apart in one pass
  // instead of looking keys up one by one. The lines before the first header come first, as
  // a section without a name or header; a name that appears again is a section of its own
  // that lookups never reach (the first section of a name wins).
  struct SectionSpan {
    std::string_view name;  // trimmed
    bool hasHeader = false;
    std::size_t firstLine = 0;  // the header, or the first line when there is none
    std::size_t endLine = 0;    // the next header, or the end
  };
  std::vector<SectionSpan> Sections() const;
  // The key lines of a section in the order of the text, repeats included: each key and its
  // value as stored (as FindRaw gives it).
  std::vector<std::pair<std::string_view, std::string_view>> Keys(const SectionSpan& section) const;
  // The lines of these sections, headers included, one section after the other as Text()
  // writes them.
  std::string SectionsText(const std::vector<SectionSpan>& sections) const;
  // The trimmed name a line gives its section when it is a section header (a '[' first,
  // the name running to the last ']'); none for any other line.
  static std::optional<std::string_view> SectionNameOfLine(std::string_view line);
  // What FindString and FindInt make of a value as stored.
  static std::string StringOfValue(std::string_view raw);
  static std::optional<std::int32_t> IntOfValue(std::string_view raw);

  std::string Text() const;
  bool Modified() const { return modified_; }

 private:
  enum class LineKind : std::uint8_t { Other, Section, Key };
  enum class Eol : std::uint8_t { None, Lf, Cr, CrLf };
  struct Line {
    std::string_view text;  // without its line break; in source_ or in written_
    Eol eol = Eol::CrLf;
    LineKind kind = LineKind::Other;
    std::uint32_t nameBegin = 0;  // section name or key, trimmed
    std::uint32_t nameLength = 0;
    std::uint32_t valueBegin = 0;  // value of a key line, trimmed
    std::uint32_t valueLength = 0;
    std::string_view Name() const { return text.substr(nameBegin, nameLength); }
    std::string_view Value() const { return text.substr(valueBegin, valueLength); }
  };
  struct SectionRange {
    std::size_t bodyBegin;  // first line after the header
    std::size_t bodyEnd;    // the next header, or the end
  };

  static Line ClassifyLine(std::string_view text, Eol eol);
  void ParseSource();
  // A line of new text, kept in written_ for as long as the document lives.
  Line NewLine(std::string text, Eol eol);
  std::optional<SectionRange> FindSection(std::string_view name) const;
  std::optional<std::size_t> FindKey(const SectionRange& range, std::string_view key) const;
  void InsertLine(std::size_t position, Line line);
  // Sets a key to the value of a prepared line "key=value" whose value starts at valueOffset.
  void StoreKeyLine(std::string_view section, std::string_view key, std::string lineText,
                    std::size_t valueOffset);

  // The text as parsed, on the heap so the lines' views survive moving the document.
  std::unique_ptr<const std::string> source_;
  std::deque<std::string> written_;   // texts of the lines written since (stable addresses)
  std::vector<Line> lines_;
  bool byteOrderMark_ = false;  // a UTF-8 mark before the first line, written back as found
  bool modified_ = false;
};

}  // namespace zuno
