/*
 * Parses INI text into a vector of classified lines, each viewing either the parsed source buffer
 * or a string kept for a line written later, so unchanged lines render back byte for byte with
 * their own line breaks. Every lookup goes through FindSection, which gives the body of the first
 * matching header, then FindKey, which gives the first matching key line in it; all readers build
 * on FindRaw. Writers prepare a whole "key=value" line and hand it to StoreKeyLine, which replaces
 * a line in place, inserts one into the section or appends a new section, setting modified_ only
 * when the text changes.
 */
#include "core/ini_document.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/line_breaks.h"
#include "core/struct_value.h"

namespace zuno {
namespace {

// The platform counts Ctrl-Z, the old end-of-file mark, as white space too.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' ||
         c == '\x1a';
}

// Trimming uses IsSpace, so line breaks count as blanks; the result views the same buffer, which
// lets callers take offsets from it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Folding covers only A to Z, so other bytes, non-ASCII letters included, must match exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// The integer reader's number syntax: optional sign, then "0x", "0o" or "0b" for bases
// 16, 8 and 2, otherwise decimal; parsing stops at the first character that is no digit
// of the base, and the value wraps modulo 2^32 like the platform's unsigned result.
std::int32_t ParseProfileInt(std::string_view s) {
  // Any leading byte up to and including the space character is skipped, control bytes too.
  std::size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  unsigned base = 10;
  // The prefix letter must be lowercase: "0X10" reads as 0, stopping at 'X', and a bare "0x" gives
  // 0.
  if (i + 1 < s.size() && s[i] == '0') {
    if (s[i + 1] == 'x') base = 16;
    else if (s[i + 1] == 'o') base = 8;
    else if (s[i + 1] == 'b') base = 2;
    if (base != 10) i += 2;
  }
  std::uint32_t value = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    unsigned digit;
    // Letters map to 10 to 35 in either case and end the number when not below the base: "0b102"
    // reads binary 10 and gives 2.
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'z') digit = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'Z') digit = static_cast<unsigned>(c - 'A' + 10);
    else break;
    if (digit >= base) break;
    // Unsigned arithmetic wraps, so "4294967297" gives 1.
    value = value * base + digit;
  }
  // Negation wraps as well: "-0x10" gives -16, and "-2147483648" comes out as the smallest int32
  // value.
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

// A value ends at its first line break or NUL: neither can survive in a line of the file.
std::string_view CutValue(std::string_view value) {
  const char* end = FindBreakOrNul(value.data(), value.data() + value.size());
  return value.substr(0, static_cast<std::size_t>(end - value.data()));
}

}  // namespace

IniDocument::Line IniDocument::ClassifyLine(std::string_view text, Eol eol) {
  Line line;
  line.text = text;
  line.eol = eol;
  // Name and value are stored as 32-bit offsets measured against the untrimmed line text.
  std::string_view all = text;
  std::string_view trimmed = Trim(all);
  auto offset = [&](std::string_view part) {
    return static_cast<std::uint32_t>(part.data() - all.data());
  };
  if (trimmed.empty()) return line;
  // A line opening with '[' is never a key, even when it holds '='; without a closing ']' it stays
  // Other.
  if (trimmed.front() == '[') {
    if (const std::optional<std::string_view> name = SectionNameOfLine(trimmed)) {
      line.kind = LineKind::Section;
      line.nameBegin = offset(*name);
      line.nameLength = static_cast<std::uint32_t>(name->size());
    }
    return line;
  }
  // There is no comment syntax: ";x=1" is a key line named ";x".
  std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return line;  // no value: never found by a reader
  std::string_view key = Trim(trimmed.substr(0, equals));
  // Readers see the value up to a NUL byte, as the platform's string functions do.
  std::string_view value = CutValue(Trim(trimmed.substr(equals + 1)));
  line.kind = LineKind::Key;
  // An empty key or value still gets an offset inside this line, so "=5" is a key line with an
  // empty name, which FindKey matches for an empty key.
  line.nameBegin = key.empty() ? offset(trimmed) : offset(key);
  line.nameLength = static_cast<std::uint32_t>(key.size());
  line.valueBegin = value.empty() ? offset(trimmed) + static_cast<std::uint32_t>(equals + 1)
                                  : offset(value);
  line.valueLength = static_cast<std::uint32_t>(value.size());
  return line;
}

std::optional<std::string_view> IniDocument::SectionNameOfLine(std::string_view line) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
  // The name runs to the last closing bracket; a header without one is ignored.
  const std::size_t close = trimmed.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  // The close index is at least 1 because index 0 holds '[': "[]" gives an empty name and "[a]b]"
  // gives "a]b".
  return Trim(trimmed.substr(1, close - 1));
}

IniDocument IniDocument::Parse(std::string text) {
  IniDocument document;
  document.source_ = std::make_unique<const std::string>(std::move(text));
  document.ParseSource();
  return document;
}

void IniDocument::ParseSource() {
  std::string_view text = *source_;
  // A UTF-8 byte order mark is skipped so it never joins the first line's text, and remembered so
  // Text() writes it back.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    byteOrderMark_ = true;
    text.remove_prefix(3);
  }
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* lineEnd = FindBreak(p, end);
    // The last line keeps None when the text ends without a break; a text ending in a break yields
    // no empty line after it, so "a\n" is one line.
    Eol eol = Eol::None;
    const char* next = lineEnd;
    if (lineEnd < end) {
      // Only CR directly followed by LF is one break; any other break byte stands alone, so
      // "a\r\rb" gives the lines "a", "" and "b".
      if (*lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n') {
        eol = Eol::CrLf;
        next = lineEnd + 2;
      } else {
        eol = *lineEnd == '\r' ? Eol::Cr : Eol::Lf;
        next = lineEnd + 1;
      }
    }
    lines_.push_back(ClassifyLine(std::string_view(p, static_cast<std::size_t>(lineEnd - p)), eol));
    p = next;
  }
}

IniDocument::Line IniDocument::NewLine(std::string text, Eol eol) {
  // Pushing onto the deque never moves earlier strings, so every view into them stays valid; no
  // text is removed when its line is replaced later.
  written_.push_back(std::move(text));
  return ClassifyLine(written_.back(), eol);
}

std::optional<IniDocument::SectionRange> IniDocument::FindSection(std::string_view name) const {
  name = Trim(name);
  // Lines before the first header form a section without a name.
  std::optional<std::size_t> bodyBegin;
  if (name.empty()) bodyBegin = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != LineKind::Section) continue;
    if (bodyBegin) return SectionRange{*bodyBegin, i};
    // Only the first match counts, and any later header, a repeat included, ends its body: with
    // "[A]", "x=1", "[a]", "y=2", FindSection("a") gives {1, 2}, where y is absent.
    if (EqualNoCase(lines_[i].Name(), name)) bodyBegin = i + 1;
  }
  if (bodyBegin) return SectionRange{*bodyBegin, lines_.size()};
  return std::nullopt;
}

std::optional<std::size_t> IniDocument::FindKey(const SectionRange& range,
                                                std::string_view key) const {
  // The first matching key line in the range wins over later repeats.
  key = Trim(key);
  for (std::size_t i = range.bodyBegin; i < range.bodyEnd; ++i)
    if (lines_[i].kind == LineKind::Key && EqualNoCase(lines_[i].Name(), key)) return i;
  return std::nullopt;
}

std::size_t IniDocument::KeyCount(std::string_view section) const {
  auto range = FindSection(section);
  if (!range) return 0;
  // Repeated keys and key lines with an empty name each count.
  std::size_t count = 0;
  for (std::size_t i = range->bodyBegin; i < range->bodyEnd; ++i)
    count += lines_[i].kind == LineKind::Key;
  return count;
}

std::vector<IniDocument::SectionSpan> IniDocument::Sections() const {
  std::vector<SectionSpan> sections;
  // The unnamed span is always first, with endLine 0 when the file opens with a header.
  sections.push_back({});
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != LineKind::Section) continue;
    sections.back().endLine = i;
    // Each header closes the previous span: "[A]", "x=1", "[B]" gives {"", 0, 0}, {"A", 0, 2} and
    // {"B", 2, 3}.
    sections.push_back({lines_[i].Name(), true, i, i});
  }
  sections.back().endLine = lines_.size();
  return sections;
}

std::vector<std::pair<std::string_view, std::string_view>> IniDocument::Keys(
    const SectionSpan& section) const {
  std::vector<std::pair<std::string_view, std::string_view>> keys;
  // Bounds are clamped to the current line count, so a span taken before lines were inserted
  // cannot index past the end.
  for (std::size_t i = section.firstLine; i < section.endLine && i < lines_.size(); ++i)
    if (lines_[i].kind == LineKind::Key) keys.emplace_back(lines_[i].Name(), lines_[i].Value());
  return keys;
}

std::string IniDocument::SectionsText(const std::vector<SectionSpan>& sections) const {
  auto lines = [this](const SectionSpan& section) {
    return std::pair(std::min(section.firstLine, lines_.size()), std::min(section.endLine, lines_.size()));
  };
  // Sized first: the text may be most of a large file.
  std::size_t total = 0;
  for (const SectionSpan& section : sections) {
    const auto [first, end] = lines(section);
    // Two bytes per line cover the longest break, CR LF, so the reserve is never short.
    for (std::size_t i = first; i < end; ++i) total += lines_[i].text.size() + 2;
  }
  std::string text;
  text.reserve(total);
  // Spans are written in the order given, so a repeated or overlapping span writes its lines
  // again; no byte order mark is added.
  for (const SectionSpan& section : sections) {
    const auto [first, end] = lines(section);
    for (std::size_t i = first; i < end; ++i) {
      text.append(lines_[i].text);
      switch (lines_[i].eol) {
        case Eol::None: break;
        case Eol::Lf: text.push_back('\n'); break;
        case Eol::Cr: text.push_back('\r'); break;
        case Eol::CrLf: text.append("\r\n"); break;
      }
    }
  }
  return text;
}

std::optional<std::string_view> IniDocument::FindRaw(std::string_view section,
                                                     std::string_view key) const {
  auto range = FindSection(section);
  if (!range) return std::nullopt;
  auto line = FindKey(*range, key);
  if (!line) return std::nullopt;
  // The view points into the document's own buffers and must not outlive it.
  return lines_[*line].Value();
}

std::string IniDocument::StringOfValue(std::string_view value) {
  // Quotes come off only when both ends hold the same quote at distinct positions: "\"abc\"" gives
  // abc, while "\"" and "'a\"" stay whole.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value.substr(0, kMaxStringLength));
}

std::optional<std::int32_t> IniDocument::IntOfValue(std::string_view raw) {
  const std::string text = StringOfValue(raw);
  // A value empty after unquoting, such as "" or '', has no integer, but any other text parses, so
  // "abc" gives 0 rather than none.
  if (text.empty()) return std::nullopt;
  // The platform reads the number through a 30-character buffer.
  return ParseProfileInt(std::string_view(text).substr(0, 29));
}

std::optional<std::string> IniDocument::FindString(std::string_view section,
                                                   std::string_view key) const {
  auto raw = FindRaw(section, key);
  if (!raw) return std::nullopt;
  return StringOfValue(*raw);
}

std::optional<std::int32_t> IniDocument::FindInt(std::string_view section,
                                                 std::string_view key) const {
  auto raw = FindRaw(section, key);
  if (!raw) return std::nullopt;
  return IntOfValue(*raw);
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultText) const {
  auto value = FindString(section, key);
  if (value) return std::move(*value);
  return std::string(defaultText.substr(0, kMaxStringLength));
}

std::int32_t IniDocument::ReadInt(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
  return FindInt(section, key).value_or(defaultValue);
}

bool IniDocument::ReadStruct(std::string_view section, std::string_view key, void* destination,
                             std::size_t size) const {
  auto raw = FindRaw(section, key);
  // The raw value is decoded, so quotes around a struct value are not removed.
  return raw && DecodeStructValue(*raw, destination, size);
}

void IniDocument::InsertLine(std::size_t position, Line line) {
  // The line before gets a line break if it was the file's last, unterminated line.
  if (position > 0 && lines_[position - 1].eol == Eol::None) lines_[position - 1].eol = Eol::CrLf;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position), std::move(line));
}

void IniDocument::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  key = Trim(key);
  // The value is cut but neither trimmed nor quoted: " x " reads back as "x", and a value wrapped
  // in matching quotes loses them through FindString.
  value = CutValue(value);
  std::string text;
  text.reserve(key.size() + 1 + value.size());
  text.append(key).append("=").append(value);
  StoreKeyLine(section, key, std::move(text), key.size() + 1);
}

void IniDocument::WriteInt(std::string_view section, std::string_view key, std::int32_t value) {
  // Sixteen bytes hold the longest int32 text, "-2147483648", with its NUL.
  char text[16];
  int length = std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  WriteString(section, key, std::string_view(text, static_cast<std::size_t>(length)));
}

void IniDocument::WriteStruct(std::string_view section, std::string_view key, const void* source,
                              std::size_t size) {
  key = Trim(key);
  // Encoded straight into the line: profile files hold megabytes of these.
  std::string text;
  text.reserve(key.size() + 1 + 2 * (size + 1));
  text.append(key).append("=");
  AppendStructValue(text, source, size);
  StoreKeyLine(section, key, std::move(text), key.size() + 1);
}

void IniDocument::StoreKeyLine(std::string_view section, std::string_view key,
                               std::string lineText, std::size_t valueOffset) {
  section = Trim(section);
  // This view into lineText's buffer is valid only until lineText is reassigned.
  const std::string_view value = std::string_view(lineText).substr(valueOffset);
  auto range = FindSection(section);
  if (range) {
    if (auto found = FindKey(*range, key)) {
      Line& line = lines_[*found];
      // The stored value is trimmed, so an unchanged value returns here without setting modified_,
      // which lets IniFile::Update skip the rewrite.
      if (line.Value() == value) return;
      // The key keeps the spelling it has in the file.
      if (line.Name() != key) {
        std::string renamed;
        renamed.reserve(line.nameLength + 1 + value.size());
        renamed.append(line.Name()).append("=").append(value);
        // The renamed text was built while value still viewed the old lineText; this assignment
        // frees that buffer. With "Foo=1" in the file, writing key "FOO" gives "Foo=2".
        lineText = std::move(renamed);
      }
      // NewLine touches only written_, so the reference into lines_ stays valid; the line keeps
      // its position and break, and later repeats of the key remain.
      line = NewLine(std::move(lineText), line.eol);
      modified_ = true;
      return;
    }
    // A new key goes after the section's last non-blank line, before any blank lines
    // that separate it from the next section.
    std::size_t position = range->bodyEnd;
    while (position > range->bodyBegin && Trim(lines_[position - 1].text).empty()) --position;
    // With "[A]", "x=1", "", "[B]" the body ends at 3, the blank line moves the position back to
    // 2, and the key lands right after x=1.
    InsertLine(position, NewLine(std::move(lineText), Eol::CrLf));
    modified_ = true;
    return;
  }
  // An empty section name always has a range, so only a named section reaches here; it is appended
  // with the name as given.
  std::string header;
  header.append("[").append(section).append("]");
  InsertLine(lines_.size(), NewLine(std::move(header), Eol::CrLf));
  InsertLine(lines_.size(), NewLine(std::move(lineText), Eol::CrLf));
  modified_ = true;
}

std::string IniDocument::Text() const {
  std::size_t total = 0;
  // Two bytes per line for the longest break plus three for a byte order mark keep the reserve
  // sufficient.
  for (const Line& line : lines_) total += line.text.size() + 2;
  std::string text;
  text.reserve(total + 3);
  if (byteOrderMark_) text.append("\xEF\xBB\xBF");
  for (const Line& line : lines_) {
    text.append(line.text);
    switch (line.eol) {
      case Eol::None: break;
      case Eol::Lf: text.push_back('\n'); break;
      case Eol::Cr: text.push_back('\r'); break;
      case Eol::CrLf: text.append("\r\n"); break;
    }
  }
  return text;
}

}  // namespace zuno
