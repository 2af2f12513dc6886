// Access to one INI file with string, integer and struct values. Every read looks at the
// file as it is now; every write re-reads it under the file's lock, changes the one value
// and replaces the file atomically. Update() does many changes with one read and one write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/ini_document.h"

namespace zuno {

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultText) const;
  std::int32_t ReadInt(std::string_view section, std::string_view key,
                       std::int32_t defaultValue) const;
  bool ReadStruct(std::string_view section, std::string_view key, void* destination,
                  std::size_t size) const;

  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInt(std::string_view section, std::string_view key, std::int32_t value);
  bool WriteStruct(std::string_view section, std::string_view key, const void* source,
                   std::size_t size);

  // The file as it is now; nothing when it cannot be opened.
  std::optional<IniDocument> Load() const;
  // Reads the file under its lock, lets `edit` change it and writes it back once, only if
  // something changed. A missing file starts empty. False when the file could not be written.
  bool Update(const std::function<void(IniDocument&)>& edit);
  // Writes the file anew, under its lock, with only what `write` puts in an empty document:
  // nothing of an earlier file of that path survives. False when it could not be written.
  bool Replace(const std::function<void(IniDocument&)>& write);

 private:
  IniDocument LoadOrEmpty() const;
  std::string path_;
};

}  // namespace zuno
