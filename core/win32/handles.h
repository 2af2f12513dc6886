// Ownership of kernel and user handles: each is closed exactly once, when its owner goes.
// Kernel objects (events, mutexes, semaphores, threads, files, mappings) close with
// CloseHandle; views, libraries, hooks and COM interfaces each with their own call. Header-only,
// needing nothing but <windows.h>: the core's Windows back ends and the window framework share it.
#pragma once

#include <windows.h>

#include <utility>

namespace zuno {

// One owner for every handle kind: `Traits` names the null value and the release call.
template <typename Traits>
class UniqueOwner {
 public:
  using Value = typename Traits::Value;
  UniqueOwner() = default;
  explicit UniqueOwner(Value value) : value_(Traits::IsValid(value) ? value : Value{}) {}
  ~UniqueOwner() { Reset(); }
  UniqueOwner(UniqueOwner&& other) noexcept : value_(std::exchange(other.value_, Value{})) {}
  UniqueOwner& operator=(UniqueOwner&& other) noexcept {
    if (this != &other) {
      Reset();
      value_ = std::exchange(other.value_, Value{});
    }
    return *this;
  }
  UniqueOwner(const UniqueOwner&) = delete;
  UniqueOwner& operator=(const UniqueOwner&) = delete;

  Value Get() const { return value_; }
  explicit operator bool() const { return value_ != Value{}; }
  void Reset(Value value = Value{}) {
    if (value_ != Value{} && value_ != value) Traits::Release(value_);
    value_ = Traits::IsValid(value) ? value : Value{};
  }
  // Hands the handle to a new owner.
  Value Release() { return std::exchange(value_, Value{}); }

 private:
  Value value_{};
};

struct KernelHandleTraits {
  using Value = HANDLE;
  // Some calls report failure as INVALID_HANDLE_VALUE, others as null: both mean none.
  static bool IsValid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Release(HANDLE h) { CloseHandle(h); }
};
struct MappedViewTraits {
  using Value = void*;
  static bool IsValid(void* v) { return v != nullptr; }
  static void Release(void* v) { UnmapViewOfFile(v); }
};
struct LibraryTraits {
  using Value = HMODULE;
  static bool IsValid(HMODULE m) { return m != nullptr; }
  static void Release(HMODULE m) { FreeLibrary(m); }
};
struct HookTraits {
  using Value = HHOOK;
  static bool IsValid(HHOOK h) { return h != nullptr; }
  static void Release(HHOOK h) { UnhookWindowsHookEx(h); }
};

// A COM interface pointer: one reference, released once.
template <typename T>
struct ComTraits {
  using Value = T*;
  static bool IsValid(T* pointer) { return pointer != nullptr; }
  static void Release(T* pointer) { pointer->Release(); }
};

using UniqueHandle = UniqueOwner<KernelHandleTraits>;
using MappedView = UniqueOwner<MappedViewTraits>;
using LoadedLibrary = UniqueOwner<LibraryTraits>;
using InstalledHook = UniqueOwner<HookTraits>;
template <typename T>
using ComPtr = UniqueOwner<ComTraits<T>>;

}  // namespace zuno
