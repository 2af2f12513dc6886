#include <windows.h>

#include <algorithm>
#include <cctype>

#include "core/file_io.h"
#include "core/win32/handles.h"

namespace zuno {
namespace {

// A file being replaced or read by another program can refuse access for a moment.
constexpr int kReplaceAttempts = 50;
constexpr DWORD kReplaceRetryMs = 20;

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, bool* notFound, std::size_t maxBytes) {
  // Sharing delete lets another program replace the file while it is being read.
  UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (notFound) {
    DWORD error = file ? ERROR_SUCCESS : GetLastError();
    *notFound = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  if (!file) return std::nullopt;
  const std::size_t limit = maxBytes + 1;
  // The size the file has, read into place; then small reads until the end in case it grew,
  // appended, so a file read whole is never copied into a larger buffer.
  std::string contents;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file.Get(), &size) && size.QuadPart > 0 && size.QuadPart < (1ll << 30))
    contents.resize(std::min(static_cast<std::size_t>(size.QuadPart), limit));
  std::size_t filled = 0;
  while (filled < contents.size()) {
    DWORD n = 0;
    if (!ReadFile(file.Get(), contents.data() + filled,
                  static_cast<DWORD>(contents.size() - filled), &n, nullptr))
      return std::nullopt;
    if (n == 0) break;
    filled += n;
  }
  contents.resize(filled);
  char buffer[65536];
  while (contents.size() < limit) {
    DWORD n = 0;
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(sizeof buffer, limit - contents.size()));
    if (!ReadFile(file.Get(), buffer, wanted, &n, nullptr)) return std::nullopt;
    if (n == 0) break;
    contents.append(buffer, n);
  }
  return contents;
}

FileReader::FileReader(const std::string& path) {
  // Sharing delete lets another program replace the file while it is open.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    notFound_ = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
}

FileReader::~FileReader() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::optional<std::string> FileReader::Read(std::uint64_t offset, std::size_t length) const {
  if (handle_ == -1) return std::nullopt;
  std::string bytes(length, '\0');
  std::size_t filled = 0;
  while (filled < length) {
    const std::uint64_t at = offset + filled;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(length - filled, 1u << 20));
    DWORD n = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), bytes.data() + filled, wanted, &n, &where)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return std::nullopt;
    }
    if (n == 0) break;
    filled += n;
  }
  bytes.resize(filled);
  return bytes;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
  std::string temporary = path + ".tmp";
  UniqueHandle file(CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  std::size_t written = 0;
  bool ok = true;
  while (ok && written < contents.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size() - written, 1u << 20));
    DWORD n = 0;
    ok = WriteFile(file.Get(), contents.data() + written, chunk, &n, nullptr) && n == chunk;
    written += n;
  }
  ok = ok && FlushFileBuffers(file.Get());
  // The file is closed before it replaces the old one; a failed close fails the write.
  ok = CloseHandle(file.Release()) && ok;
  for (int attempt = 0; ok; ++attempt) {
    if (MoveFileExA(temporary.c_str(), path.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    if (attempt + 1 >= kReplaceAttempts) break;
    Sleep(kReplaceRetryMs);
  }
  DeleteFileA(temporary.c_str());
  return false;
}

FileWriteLock::FileWriteLock(const std::string& path) {
  char full[MAX_PATH * 2];
  DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  std::string normalized = (length > 0 && length < sizeof full) ? std::string(full, length) : path;
  for (char& c : normalized) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '/') c = '\\';
  }
  std::string name = "Zuno_File_" + PathLockKey(normalized);
  UniqueHandle mutex(CreateMutexA(nullptr, FALSE, name.c_str()));
  if (!mutex) return;  // go on unguarded rather than lose the write
  // An abandoned mutex means its last holder died; the file is still whole because
  // every write replaces it atomically, so the lock is simply taken over.
  DWORD wait = WaitForSingleObject(mutex.Get(), INFINITE);
  if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) return;
  handle_ = reinterpret_cast<std::intptr_t>(mutex.Release());
}

FileWriteLock::~FileWriteLock() {
  if (handle_ == -1) return;
  HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

std::string ModuleFileName() {
  char path[MAX_PATH * 2];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  if (length == 0 || length >= sizeof path) return {};
  return std::string(path, length);
}

}  // namespace zuno
