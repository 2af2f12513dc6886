// The keyboard's firmware loader: entered on a start packet with its code, it takes the
// image's size, the prepare packet, and a header and a data packet per block, in order and
// checked; a refused packet changes nothing. Its status answers can be forced, and calls to
// it held, so that hosts can be tested against every resend rule.
//
// Not locked of its own: the engine holds it under its lock, which WaitWhileStalled releases
// while a call is held.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/loader_packets.h"

namespace zuno::sim {

// A firmware loader packet by its command and, for block headers and data, the block.
struct LoaderPacketName {
  std::uint8_t command;
  std::size_t block = 0;
};
inline constexpr std::size_t kMaxLoaderTriggers = 64;
inline constexpr std::size_t kMaxLoaderAnswers = 1000;

class EmulatedLoader {
 public:
  // Takes a loader packet (5B 1E ...); empty when taken, else why not. Queues first the
  // forced answers that wait for this packet.
  std::string Take(const std::uint8_t* packet, std::size_t length);
  // The answer to the status request. An answer of 2 or 4 says the packet it answers for was
  // not taken: the loader then stands where it stood before that packet.
  std::uint8_t AnswerStatus();

  // Once the last block was taken: leaves the loader and says what the image carries.
  struct FinishedImage {
    std::optional<int> version;
  };
  std::optional<FinishedImage> Finish();

  // The next `count` status answers are `status` (1..4); at most kMaxLoaderAnswers wait.
  bool ForceAnswers(int status, int count);
  // The same answers, queued when `packet` next arrives; at most kMaxLoaderTriggers wait.
  bool ForceAnswersOn(LoaderPacketName packet, int status, int count);

  // While stalled, WaitWhileStalled holds its caller. Returns the calls held as it is set;
  // the caller wakes them with WakeHeldCalls once it has let go of the lock.
  int SetStalled(bool stalled);
  void WaitWhileStalled(std::unique_lock<std::mutex>& lock);
  void WakeHeldCalls();

  bool Active() const { return progress_.active; }
  std::size_t BlocksTaken() const { return progress_.nextBlock; }
  // The blocks of the image whose size was taken; 0 before that.
  std::size_t BlockCount() const { return progress_.sized ? progress_.blocks : 0; }

 private:
  struct Progress {
    bool active = false;
    bool sized = false;
    bool prepared = false;
    std::uint32_t length = 0;
    std::size_t blocks = 0;
    std::size_t nextBlock = 0;
    std::optional<std::uint16_t> pendingSum;  // a header taken, its data awaited
    // The last block taken: the keyboard restarts once it has said so (or when the host
    // next calls without asking).
    bool complete = false;
  };
  struct Trigger {
    LoaderPacketName packet;
    std::uint8_t status;
    int count;
  };
  std::string Check(const std::uint8_t* p, std::size_t length);
  void FireTriggers(const std::uint8_t* p, std::size_t length);

  Progress progress_;
  // Before the last packet: where an answer that the packet was not taken puts it back.
  Progress beforeLast_;
  // The blocks taken since the size, zero-filled; only progress_ says how far it is valid.
  std::vector<std::uint8_t> image_;
  std::uint8_t status_ = kLoaderError;
  std::deque<std::uint8_t> answers_;
  std::vector<Trigger> triggers_;
  bool stalled_ = false;
  int heldCalls_ = 0;
  std::condition_variable stallEnded_;
};

}  // namespace zuno::sim
