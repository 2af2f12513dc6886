/*
 * Binds an INI path to IniDocument: each read loads and parses the whole file anew, and each write
 * locks the path, rereads the file, applies an edit and replaces the file atomically. Nothing is
 * cached, so reading many keys through Read* parses the file once per key.
 */
#include "core/ini_file.h"

#include "core/file_io.h"

namespace zuno {

std::optional<IniDocument> IniFile::Load() const {
  auto text = ReadWholeFile(path_);
  if (!text) return std::nullopt;
  return IniDocument::Parse(std::move(*text));
}

// A missing or unreadable file reads as empty, so Read* return their defaults and ReadStruct
// returns false.
IniDocument IniFile::LoadOrEmpty() const { return Load().value_or(IniDocument()); }

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultText) const {
  return LoadOrEmpty().ReadString(section, key, defaultText);
}

std::int32_t IniFile::ReadInt(std::string_view section, std::string_view key,
                              std::int32_t defaultValue) const {
  return LoadOrEmpty().ReadInt(section, key, defaultValue);
}

bool IniFile::ReadStruct(std::string_view section, std::string_view key, void* destination,
                         std::size_t size) const {
  return LoadOrEmpty().ReadStruct(section, key, destination, size);
}

bool IniFile::Update(const std::function<void(IniDocument&)>& edit) {
  // The lock spans the read through the write, so another process's update cannot land in between
  // and be lost.
  FileWriteLock lock(path_);
  bool notFound = false;
  auto text = ReadWholeFile(path_, &notFound);
  // A file that exists but cannot be read is left alone: rewriting it would lose its values.
  if (!text && !notFound) return false;
  // A missing file is edited as empty and created only if the edit changes it.
  IniDocument document = text ? IniDocument::Parse(std::move(*text)) : IniDocument();
  edit(document);
  if (!document.Modified()) return true;
  return WriteFileAtomically(path_, document.Text());
}

bool IniFile::Replace(const std::function<void(IniDocument&)>& write) {
  // Old contents are never read; the file is written even when write leaves the document empty.
  FileWriteLock lock(path_);
  IniDocument document;
  write(document);
  return WriteFileAtomically(path_, document.Text());
}

bool IniFile::WriteString(std::string_view section, std::string_view key,
                          std::string_view value) {
  return Update([&](IniDocument& d) { d.WriteString(section, key, value); });
}

bool IniFile::WriteInt(std::string_view section, std::string_view key, std::int32_t value) {
  return Update([&](IniDocument& d) { d.WriteInt(section, key, value); });
}

bool IniFile::WriteStruct(std::string_view section, std::string_view key, const void* source,
                          std::size_t size) {
  return Update([&](IniDocument& d) { d.WriteStruct(section, key, source, size); });
}

}  // namespace zuno
