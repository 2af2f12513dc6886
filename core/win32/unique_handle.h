// Ownership of kernel handles: closed exactly once, when the owner goes.
#pragma once

#include <windows.h>

#include <utility>

namespace zuno::win32 {

class UniqueHandle {
 public:
  UniqueHandle() = default;
  // INVALID_HANDLE_VALUE is stored as null, so operator bool and Reset treat both failure values
  // alike.
  explicit UniqueHandle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~UniqueHandle() { Reset(); }
  // A move leaves the source empty, so only one owner ever closes the handle.
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      // The handle already held is closed before the other's is taken; the self-check keeps a
      // self-move from closing the handle it would keep.
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  HANDLE Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset() {
    // exchange empties the field before CloseHandle runs, so a second Reset or the destructor does
    // nothing.
    if (handle_) CloseHandle(std::exchange(handle_, nullptr));
  }

 private:
  HANDLE handle_ = nullptr;
};

// A mapped view of a file mapping, unmapped when the owner goes.
class MappedView {
 public:
  MappedView() = default;
  // Unlike UniqueHandle, no INVALID_HANDLE_VALUE check: MapViewOfFile reports failure as null.
  explicit MappedView(void* view) : view_(view) {}
  ~MappedView() { Reset(); }
  MappedView(MappedView&& other) noexcept : view_(std::exchange(other.view_, nullptr)) {}
  MappedView& operator=(MappedView&& other) noexcept {
    if (this != &other) {
      Reset();
      view_ = std::exchange(other.view_, nullptr);
    }
    return *this;
  }
  MappedView(const MappedView&) = delete;
  MappedView& operator=(const MappedView&) = delete;

  void* Get() const { return view_; }
  explicit operator bool() const { return view_ != nullptr; }
  void Reset() {
    if (view_) UnmapViewOfFile(std::exchange(view_, nullptr));
  }

 private:
  void* view_ = nullptr;
};

}  // namespace zuno::win32
