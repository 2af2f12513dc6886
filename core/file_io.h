// Whole-file reads, atomic replacement and the cross-process lock that guards a file's
// read-modify-write. Implemented once per platform (posix/, win32/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuno {

// The whole file, or nothing when it cannot be read; `notFound`, when given, tells whether
// that was because the file does not exist. At most `maxBytes` + 1 bytes are read: a result
// longer than `maxBytes` tells a caller with a memory bound that the file is longer than it
// takes, without the whole file ever being held.
std::optional<std::string> ReadWholeFile(const std::string& path, bool* notFound = nullptr,
                                         std::size_t maxBytes = SIZE_MAX - 1);

// A file held open for reads at any offset, for a reader that takes a large file apart a
// piece at a time instead of holding it whole. Another program may replace the file (every
// write here does, atomically) while it is open: the reader goes on reading the file it
// opened.
class FileReader {
 public:
  explicit FileReader(const std::string& path);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  bool opened() const { return handle_ != -1; }
  // Whether the file could not be opened because it does not exist.
  bool notFound() const { return notFound_; }
  // At most `length` bytes from `offset`: fewer only at the end of the file, none past it;
  // nothing when the file cannot be read.
  std::optional<std::string> Read(std::uint64_t offset, std::size_t length) const;

 private:
  std::intptr_t handle_ = -1;
  bool notFound_ = false;
};

// Writes a temporary file beside the target, flushes it to the disk and puts it in the
// target's place, so a crash at any moment leaves either the old file or the new one.
bool WriteFileAtomically(const std::string& path, std::string_view contents);

// Held by whoever reads, changes and rewrites a file, so two processes editing the same
// file one after the other both see each other's values. Locks are per file path (case-
// insensitively on Windows) and work across processes and threads.
class FileWriteLock {
 public:
  explicit FileWriteLock(const std::string& path);
  ~FileWriteLock();
  FileWriteLock(const FileWriteLock&) = delete;
  FileWriteLock& operator=(const FileWriteLock&) = delete;

 private:
  std::intptr_t handle_ = -1;
};

// The full path of the running executable; empty when it cannot be obtained.
std::string ModuleFileName();

// A short stable name for a path (FNV-1a of its bytes), used to name its lock.
std::string PathLockKey(std::string_view normalizedPath);

}  // namespace zuno
