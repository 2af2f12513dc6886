/*
 * POSIX versions of the file helpers: bounded whole-file reads, positional reads through an open
 * handle, writes that replace a file through a temporary and a rename, a cross-process write lock
 * taken with flock, and the running program's path.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/file_io.h"

namespace zuno {

std::optional<std::string> ReadWholeFile(const std::string& path, bool* notFound, std::size_t maxBytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // errno is read right after open, before other calls can change it. Only a missing file or a
  // missing path component counts as not found.
  if (notFound) *notFound = fd < 0 && (errno == ENOENT || errno == ENOTDIR);
  if (fd < 0) return std::nullopt;
  // Reading one byte past maxBytes lets the caller tell an oversized file by its length.
  const std::size_t limit = maxBytes + 1;
  std::string contents;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
    contents.reserve(std::min(static_cast<std::size_t>(info.st_size), limit));
  char buffer[65536];
  while (contents.size() < limit) {
    ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - contents.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    contents.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return contents;
}

FileReader::FileReader(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  notFound_ = fd < 0 && (errno == ENOENT || errno == ENOTDIR);
  if (fd < 0) return;
  // A folder opens here but is no file to read, as on Windows, where it does not open.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return;
  }
  handle_ = fd;
}

FileReader::~FileReader() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

std::optional<std::string> FileReader::Read(std::uint64_t offset, std::size_t length) const {
  if (handle_ < 0) return std::nullopt;
  std::string bytes(length, '\0');
  std::size_t filled = 0;
  while (filled < length) {
    // pread leaves the descriptor's file position untouched, so Read changes no shared position. A
    // short result means the file ended.
    const ssize_t n = ::pread(static_cast<int>(handle_), bytes.data() + filled, length - filled,
                              static_cast<off_t>(offset + filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  bytes.resize(filled);
  return bytes;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
  std::string temporary = path + ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < contents.size()) {
    ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes or a hard error leaves written short, which fails the whole write
    // below.
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  bool ok = written == contents.size() && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  // The target is replaced only after the data is flushed and the descriptor closed, so the target
  // holds either the old contents or all the new ones. On failure the temporary is removed.
  if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

FileWriteLock::FileWriteLock(const std::string& path) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(path, error).lexically_normal();
  const char* tmp = std::getenv("TMPDIR");
  // The lock file is named from the absolute, normalized path, so different spellings of one path
  // share a lock.
  std::string lockPath = std::string(tmp && *tmp ? tmp : "/tmp") + "/zuno-file-" +
                         PathLockKey(full.string()) + ".lock";
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;  // no lock file: go on unguarded rather than lose the write
  // The lock call is retried only on interruption. The exclusive lock lasts until the destructor
  // closes the descriptor.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  handle_ = fd;
}

FileWriteLock::~FileWriteLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

std::string ModuleFileName() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

}  // namespace zuno
