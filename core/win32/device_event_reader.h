// The thread that waits for the keyboard's events. The driver releases the reader's
// semaphore once for every event word it queues; the reader wakes once per release and
// calls its handler, which fetches and handles the word. The service and the firmware
// updater both read their events this way.
//
// An exception thrown by the handler ends only that event (it is traced). Stop wakes the
// reader and waits for the event it may be handling; a reader held longer than the wait
// (a driver call that never returns) is left to end with the process, and the state it
// uses stays alive with it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zuno::win32 {

class DeviceEventReader {
 public:
  using Handler = std::function<void()>;

  // `owner` names the program in the trace line of a failed event.
  explicit DeviceEventReader(std::string owner);
  ~DeviceEventReader();
  DeviceEventReader(const DeviceEventReader&) = delete;
  DeviceEventReader& operator=(const DeviceEventReader&) = delete;

  // The semaphore as the driver's register call takes it (0 when it could not be made).
  std::uint32_t SemaphoreWord() const;
  // Starts the thread; false when the semaphore or the thread could not be made.
  bool Start(Handler handler, SIZE_T stackSize = 0);
  bool Started() const { return thread_ != nullptr; }
  // Wakes the reader to end and waits up to `waitMs`. True when it ended (or never ran).
  bool Stop(DWORD waitMs = INFINITE);

 private:
  struct State;
  static DWORD WINAPI ThreadMain(void* state);

  std::shared_ptr<State> state_;
  HANDLE thread_ = nullptr;
};

}  // namespace zuno::win32
