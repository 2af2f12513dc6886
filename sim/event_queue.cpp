/*
 * Holds the keyboard's event words in a FIFO of at most kMaxQueuedEvents, alongside a short list
 * of the newest words and a running total, so observers can ask what was queued since a known
 * count. Push and SetCallback copy the callback under the lock and call it only after releasing
 * the lock.
 */
#include "sim/event_queue.h"

#include <cstddef>
#include <utility>

namespace zuno::sim {
namespace {
constexpr std::size_t kRecentlyQueued = 8;
}  // namespace

bool EventQueue::Push(std::uint32_t eventWord) {
  std::function<void()> callback;
  {
    std::lock_guard lock(mutex_);
    if (words_.size() >= kMaxQueuedEvents) return false;
    words_.push_back(eventWord);
    recent_.push_back(eventWord);
    if (recent_.size() > kRecentlyQueued) recent_.pop_front();
    ++total_;
    callback = callback_;
  }
  if (callback) callback();
  return true;
}

bool EventQueue::Pop(std::uint32_t& eventWord) {
  std::lock_guard lock(mutex_);
  if (words_.empty()) return false;
  eventWord = words_.front();
  words_.pop_front();
  return true;
}

std::size_t EventQueue::Waiting() const {
  std::lock_guard lock(mutex_);
  return words_.size();
}

std::uint64_t EventQueue::Total() const {
  std::lock_guard lock(mutex_);
  return total_;
}

std::vector<std::uint32_t> EventQueue::Since(std::uint64_t total) const {
  std::lock_guard lock(mutex_);
  // The count is capped at what recent_ still holds: with total_ at 20 and total at 5, the 15
  // words since are cut to the last 8.
  std::uint64_t count = total_ - total;
  if (count > recent_.size()) count = recent_.size();
  return std::vector<std::uint32_t>(recent_.end() - static_cast<std::ptrdiff_t>(count),
                                    recent_.end());
}

int EventQueue::SetCallback(std::function<void()> callback) {
  std::size_t waiting;
  int token;
  {
    std::lock_guard lock(mutex_);
    callback_ = callback;
    waiting = words_.size();
    token = ++callbackToken_;
  }
  if (callback)
    for (std::size_t i = 0; i < waiting; ++i) callback();
  return token;
}

void EventQueue::ClearCallback(int token) {
  std::lock_guard lock(mutex_);
  if (token == callbackToken_) callback_ = nullptr;
}

}  // namespace zuno::sim
