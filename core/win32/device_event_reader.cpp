#include "core/win32/device_event_reader.h"

#include <atomic>
#include <exception>

#include "core/trace.h"
#include "core/win32/handles.h"
#include "core/win32/latency_probe.h"

namespace zuno::win32 {

// More releases than the driver's queue can hold: a full queue never fails a release.
constexpr LONG kMostPendingEvents = 100;

struct DeviceEventReader::State {
  std::string owner;
  UniqueHandle semaphore{CreateSemaphoreA(nullptr, 0, kMostPendingEvents, nullptr)};
  std::atomic<bool> stop{false};
  Handler handler;
};

DeviceEventReader::DeviceEventReader(std::string owner) : state_(std::make_shared<State>()) {
  state_->owner = std::move(owner);
}

DeviceEventReader::~DeviceEventReader() { Stop(); }

std::uint32_t DeviceEventReader::SemaphoreWord() const {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(state_->semaphore.Get()));
}

bool DeviceEventReader::Start(Handler handler, SIZE_T stackSize) {
  if (thread_ != nullptr || !state_->semaphore) return false;
  state_->stop = false;
  state_->handler = std::move(handler);
  // The thread holds its own reference: a reader left running at Stop keeps what it uses.
  auto* held = new std::shared_ptr<State>(state_);
  thread_ = CreateThread(nullptr, stackSize, ThreadMain, held, 0, nullptr);
  if (thread_ == nullptr) {
    delete held;
    return false;
  }
  return true;
}

bool DeviceEventReader::Stop(DWORD waitMs) {
  if (thread_ == nullptr) return true;
  state_->stop = true;
  ReleaseSemaphore(state_->semaphore.Get(), 1, nullptr);
  const bool ended = WaitForSingleObject(thread_, waitMs) == WAIT_OBJECT_0;
  // What the handler holds goes with the thread; a held thread keeps it to the end.
  if (ended) state_->handler = nullptr;
  if (!ended)
    Trace(state_->owner +
          ": the event reader is held in a driver call; it ends with the process\n");
  CloseHandle(thread_);
  thread_ = nullptr;
  return ended;
}

DWORD WINAPI DeviceEventReader::ThreadMain(void* held) {
  const std::shared_ptr<State> state = std::move(*static_cast<std::shared_ptr<State>*>(held));
  delete static_cast<std::shared_ptr<State>*>(held);
  for (;;) {
    WaitForSingleObject(state->semaphore.Get(), INFINITE);
    if (state->stop) return 0;
    StampLatency(LatencyStage::kReaderAwake);
    try {
      state->handler();
    } catch (const std::exception& error) {
      Trace(state->owner + ": a keyboard event failed: " + error.what() + "\n");
    } catch (...) {
      Trace(state->owner + ": a keyboard event failed\n");
    }
    if (state->stop) return 0;
  }
}

}  // namespace zuno::win32
