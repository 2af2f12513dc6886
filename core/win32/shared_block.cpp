#include "core/win32/shared_block.h"

#include <cstring>

#include "core/process_links.h"

namespace zuno::win32 {

SharedBlock::SharedBlock(UniqueHandle mutex, UniqueHandle mapping, MappedView view)
    : mutex_(std::move(mutex)), mapping_(std::move(mapping)), view_(std::move(view)) {}

std::optional<SharedBlock> SharedBlock::Create(const ConfigModel& model, bool* existed) {
  // Default security: every program of the user's session may open both objects.
  UniqueHandle mutex(CreateMutexA(nullptr, FALSE, kSharedBlockMutex));
  if (existed) *existed = mutex && GetLastError() == ERROR_ALREADY_EXISTS;
  if (!mutex) return std::nullopt;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  UniqueHandle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, &inheritable, PAGE_READWRITE, 0,
                                          static_cast<DWORD>(kSharedBlockSize), kSharedBlockName));
  if (!mapping) return std::nullopt;
  MappedView view(MapViewOfFile(mapping.Get(), FILE_MAP_ALL_ACCESS, 0, 0, kSharedBlockSize));
  if (!view) return std::nullopt;
  SharedBlock block(std::move(mutex), std::move(mapping), std::move(view));
  // A mutex abandoned by a service that died holding it fails one copy and is usable again.
  if (!block.CopyIn(model) && !block.CopyIn(model)) return std::nullopt;
  return block;
}

std::optional<SharedBlock> SharedBlock::Open(bool* unmappable) {
  if (unmappable) *unmappable = false;
  UniqueHandle mutex(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, kSharedBlockMutex));
  if (!mutex) return std::nullopt;
  UniqueHandle mapping(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, kSharedBlockName));
  if (!mapping) return std::nullopt;
  MappedView view(MapViewOfFile(mapping.Get(), FILE_MAP_ALL_ACCESS, 0, 0, kSharedBlockSize));
  if (!view) {
    if (unmappable) *unmappable = true;
    return std::nullopt;
  }
  return SharedBlock(std::move(mutex), std::move(mapping), std::move(view));
}

namespace {

// Only a normally acquired mutex lets a copy go ahead. An abandoned one (its last owner died
// holding it) is ours now: it is released again so the next copy finds the block usable.
bool AcquireForCopy(HANDLE mutex) {
  DWORD wait = WaitForSingleObject(mutex, INFINITE);
  if (wait == WAIT_ABANDONED) ReleaseMutex(mutex);
  return wait == WAIT_OBJECT_0;
}

}  // namespace

bool SharedBlock::CopyIn(const ConfigModel& model) {
  if (!AcquireForCopy(mutex_.Get())) return false;
  std::memcpy(view_.Get(), &model, kSharedBlockSize);
  ReleaseMutex(mutex_.Get());
  return true;
}

bool SharedBlock::CopyOut(ConfigModel& model) {
  if (!AcquireForCopy(mutex_.Get())) return false;
  std::memcpy(&model, view_.Get(), kSharedBlockSize);
  ReleaseMutex(mutex_.Get());
  return true;
}

}  // namespace zuno::win32
