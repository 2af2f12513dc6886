/*
 * Makes or opens the three named objects of one channel: a mapping sized for a DriverChannelBlock
 * and two auto-reset events. Their names are the channel name with ".block", ".request" and
 * ".answer" added. Create insists that each object is new and then maps a view. Open finds
 * existing objects and maps the same view.
 */
#include "core/win32/driver_channel_objects.h"

namespace zuno::win32 {

std::optional<DriverChannelObjects> DriverChannelObjects::Create(const std::string& name) {
  DriverChannelObjects objects;
  objects.mapping_ =
      UniqueHandle(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(DriverChannelBlock), (name + ".block").c_str()));
  // GetLastError is read right after the create call because a create that finds an existing
  // object still returns a handle, and such a name is refused.
  if (!objects.mapping_ || GetLastError() == ERROR_ALREADY_EXISTS) return std::nullopt;
  objects.request_ = UniqueHandle(CreateEventA(nullptr, FALSE, FALSE, (name + ".request").c_str()));
  if (!objects.request_ || GetLastError() == ERROR_ALREADY_EXISTS) return std::nullopt;
  objects.answer_ = UniqueHandle(CreateEventA(nullptr, FALSE, FALSE, (name + ".answer").c_str()));
  if (!objects.answer_ || GetLastError() == ERROR_ALREADY_EXISTS) return std::nullopt;
  objects.view_ = MappedView(
      MapViewOfFile(objects.mapping_.Get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(DriverChannelBlock)));
  if (!objects.view_) return std::nullopt;
  return objects;
}

std::optional<DriverChannelObjects> DriverChannelObjects::Open(const std::string& name) {
  DriverChannelObjects objects;
  objects.mapping_ =
      UniqueHandle(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, (name + ".block").c_str()));
  objects.request_ = UniqueHandle(
      OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, (name + ".request").c_str()));
  objects.answer_ =
      UniqueHandle(OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, (name + ".answer").c_str()));
  if (!objects.mapping_ || !objects.request_ || !objects.answer_) return std::nullopt;
  objects.view_ = MappedView(
      MapViewOfFile(objects.mapping_.Get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(DriverChannelBlock)));
  if (!objects.view_) return std::nullopt;
  return objects;
}

}  // namespace zuno::win32
