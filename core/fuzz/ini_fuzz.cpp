// Feeds arbitrary bytes to the INI parser and the struct value decoder, checking that what
// is read stays within its limits and that values written survive a reparse.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/ini_document.h"
#include "core/struct_value.h"

using zuno::IniDocument;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  // Struct decoding: a value either fails without touching the destination or decodes to
  // bytes that encode back to the same digits.
  const std::size_t recordSize = text.size() >= 2 ? text.size() / 2 - 1 : 0;
  std::string destination(recordSize + 1, '\x5A');
  if (zuno::DecodeStructValue(text, destination.data(), recordSize)) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (zuno::EncodeStructValue(destination.data(), recordSize) != upper) std::abort();
  } else if (destination != std::string(recordSize + 1, '\x5A')) {
    std::abort();
  }
  if (destination[recordSize] != '\x5A') std::abort();

  IniDocument document = IniDocument::Parse(std::string(text));
  for (const char* section : {"", "Setting", "Layer0", "S"}) {
    for (const char* key : {"k", "ProFileName", "MacroKeyInfo0"}) {
      if (document.ReadString(section, key, "").size() > IniDocument::kMaxStringLength) std::abort();
      document.ReadInt(section, key, -1);
      char record[2044];
      document.ReadStruct(section, key, record, sizeof record);
      document.ReadStruct(section, key, record, 2);
    }
  }
  // Writing into whatever was there keeps the file readable and the value found.
  const std::string value(text.substr(0, 64));
  document.WriteString("Setting", "Fuzz", value);
  IniDocument reparsed = IniDocument::Parse(document.Text());
  std::string expected = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
  while (!expected.empty() && std::strchr(" \t\v\f\x1a", expected.back())) expected.pop_back();
  std::size_t first = 0;
  while (first < expected.size() && std::strchr(" \t\v\f\x1a", expected[first])) ++first;
  expected = expected.substr(first);
  if (auto raw = reparsed.FindRaw("Setting", "Fuzz"); !raw || *raw != expected) std::abort();
  return 0;
}
