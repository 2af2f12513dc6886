// The keyboard's event words as the driver hands them out, and the callback that wakes the
// host once for each. It has its own lock: the callback always runs outside it, so a callback
// may call back into the queue or the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace zuno::sim {

inline constexpr std::size_t kMaxQueuedEvents = 65536;

class EventQueue {
 public:
  // Queues a word and fires the callback once for it; false when the queue is full.
  bool Push(std::uint32_t eventWord);
  bool Pop(std::uint32_t& eventWord);
  std::size_t Waiting() const;
  // How many words were ever queued, and the words queued since that count was `total`
  // (the last few only).
  std::uint64_t Total() const;
  std::vector<std::uint32_t> Since(std::uint64_t total) const;
  // Setting a callback fires it at once for every word already waiting, so wake-ups always
  // match the queue. The token lets the owner clear only its own callback.
  int SetCallback(std::function<void()> callback);
  void ClearCallback(int token);

 private:
  mutable std::mutex mutex_;
  std::deque<std::uint32_t> words_;
  std::deque<std::uint32_t> recent_;  // the last kRecentlyQueued words
  std::uint64_t total_ = 0;
  std::function<void()> callback_;
  int callbackToken_ = 0;
};

}  // namespace zuno::sim
