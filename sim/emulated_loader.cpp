/*
 * Emulates the keyboard's firmware loader as a state machine. Take fires any triggers for the
 * packet, saves the progress, checks the packet and records accepted or error. AnswerStatus
 * answers the host's next status query, taking forced answers first, and rolls progress back on an
 * error or resend answer so the resent packet is taken afresh. Finish gives the image's version
 * once every block is in. WaitWhileStalled blocks the caller on a condition variable, through the
 * caller's lock, until the stall is lifted and WakeHeldCalls is called.
 */
#include "sim/emulated_loader.h"

#include <algorithm>

namespace zuno::sim {

std::string EmulatedLoader::Take(const std::uint8_t* packet, std::size_t length) {
  // Triggers fire before the check, so answers forced for this packet come ahead of its own
  // status.
  FireTriggers(packet, length);
  // The progress from before this packet, restored if its answer turns out to be error or resend.
  beforeLast_ = progress_;
  std::string refusal = Check(packet, length);
  status_ = refusal.empty() ? kLoaderAccepted : kLoaderError;
  return refusal;
}

std::uint8_t EmulatedLoader::AnswerStatus() {
  std::uint8_t status = status_;
  // Forced answers are used one per query, ahead of the real status.
  if (!answers_.empty()) {
    status = answers_.front();
    answers_.pop_front();
  }
  if (status == kLoaderError || status == kLoaderResend) {
    // The packet this answers for was not taken: the loader stands where it stood before
    // it, so the host's resend is taken as the first one would have been.
    progress_ = beforeLast_;
    // Keeps the error or resend as the status, so a query that comes before any new packet gets
    // the same answer.
    status_ = status;
  }
  return status;
}

std::optional<EmulatedLoader::FinishedImage> EmulatedLoader::Finish() {
  if (!progress_.complete) return std::nullopt;
  // The version is read from the first `length` bytes, without the zero padding of the last block.
  FinishedImage finished{FirmwareImageVersion(image_.data(), progress_.length)};
  progress_.active = false;
  progress_.complete = false;
  // Updated too, so a later rollback cannot bring back the finished transfer.
  beforeLast_ = progress_;
  return finished;
}

void EmulatedLoader::FireTriggers(const std::uint8_t* p, std::size_t length) {
  // Byte 2 holds the command. A header's block number is bytes 4 and 5, low byte first: 0x02, 0x01
  // gives 258. A data packet is matched against the block the loader expects next.
  const std::uint8_t command = p[2];
  std::size_t block = 0;
  if (command == kLoaderBlockHeader && length >= 6)
    block = p[4] | static_cast<std::size_t>(p[5]) << 8;
  if (command == kLoaderBlockData) block = progress_.nextBlock;
  const bool hasBlock = command == kLoaderBlockHeader || command == kLoaderBlockData;
  for (auto it = triggers_.begin(); it != triggers_.end();) {
    // Triggers for start, size and prepare ignore the block number.
    if (it->packet.command != command || (hasBlock && it->packet.block != block)) {
      ++it;
      continue;
    }
    // The room left under kMaxLoaderAnswers. The min keeps it from wrapping when the queue is
    // already full. Answers beyond the room are dropped, and the trigger is removed after it fires
    // once.
    const std::size_t room = kMaxLoaderAnswers - std::min(kMaxLoaderAnswers, answers_.size());
    answers_.insert(answers_.end(), std::min(room, static_cast<std::size_t>(it->count)),
                    it->status);
    it = triggers_.erase(it);
  }
}

std::string EmulatedLoader::Check(const std::uint8_t* p, std::size_t length) {
  const std::uint8_t command = p[2];
  // The length is checked before any byte past the command is read.
  if (!IsLoaderPacket(p, length, command)) return "not a loader packet of its length";
  auto trailerMatches = [&](std::size_t at) {
    return std::equal(kLoaderTrailerCode.begin(), kLoaderTrailerCode.end(), p + at);
  };
  Progress& l = progress_;
  if (command == kLoaderStart) {
    if (!std::equal(kLoaderStartCode.begin(), kLoaderStartCode.end(), p + 4))
      return "bad start code";
    // A good start code resets all progress, whatever state the loader was in.
    l = Progress{};
    l.active = true;
    return "";
  }
  if (!l.active) return "not in the loader";
  switch (command) {
    case kLoaderSize: {
      if (l.sized) return "size already given";
      if (!trailerMatches(8)) return "bad trailer code";
      const std::uint32_t size =
          p[4] | p[5] << 8 | p[6] << 16 | static_cast<std::uint32_t>(p[7]) << 24;
      if (size == 0 || size > kMaxFirmwareImageLength) return "size out of range";
      l.sized = true;
      l.length = size;
      // Rounds up: a size of two and a half blocks gives 3 blocks, and the image is zero-filled to
      // whole blocks.
      l.blocks = size / kLoaderBlockSize + (size % kLoaderBlockSize ? 1 : 0);
      image_.assign(l.blocks * kLoaderBlockSize, 0);
      return "";
    }
    case kLoaderPrepare:
      if (!l.sized || l.prepared) return "out of order";
      if (p[4] != 0xEC) return "bad prepare byte";
      l.prepared = true;
      return "";
    case kLoaderBlockHeader: {
      // A header needs the prepare step and no header still waiting for its data.
      if (!l.prepared || l.pendingSum) return "out of order";
      if (!trailerMatches(8)) return "bad trailer code";
      const std::size_t index = p[4] | p[5] << 8;
      // Blocks must come in order from 0 and stay below the block count.
      if (index != l.nextBlock || index >= l.blocks)
        return "block " + std::to_string(index) + " out of order";
      l.pendingSum = static_cast<std::uint16_t>(p[6] | p[7] << 8);
      return "";
    }
    case kLoaderBlockData: {
      // pendingSum is an optional, so a header whose sum is 0 still counts as given.
      if (!l.pendingSum) return "data without a header";
      unsigned sum = 0;
      // The byte sum wraps at 16 bits before it is compared with the header's sum.
      for (std::size_t i = 0; i < kLoaderBlockSize; ++i) sum += p[4 + i];
      // The header stands: the data may come again.
      if (static_cast<std::uint16_t>(sum) != *l.pendingSum) return "block sum does not match";
      std::copy(p + 4, p + 4 + kLoaderBlockSize,
                image_.begin() + static_cast<std::ptrdiff_t>(l.nextBlock * kLoaderBlockSize));
      l.pendingSum.reset();
      // The transfer completes when the last block's data is taken.
      if (++l.nextBlock == l.blocks) l.complete = true;
      return "";
    }
    default:
      return "unknown loader command";
  }
}

bool EmulatedLoader::ForceAnswers(int status, int count) {
  // A request that would take the queue past kMaxLoaderAnswers is refused whole, with nothing
  // added.
  if (status < 1 || status > 4 || count < 0 ||
      answers_.size() + static_cast<std::size_t>(count) > kMaxLoaderAnswers)
    return false;
  answers_.insert(answers_.end(), static_cast<std::size_t>(count),
                  static_cast<std::uint8_t>(status));
  return true;
}

bool EmulatedLoader::ForceAnswersOn(LoaderPacketName packet, int status, int count) {
  // Each trigger's count is capped alone, and it is cut again to the room left when it fires.
  if (status < 1 || status > 4 || count < 0 ||
      static_cast<std::size_t>(count) > kMaxLoaderAnswers || packet.command > kLoaderBlockData ||
      packet.block >= kMaxFirmwareBlocks || triggers_.size() >= kMaxLoaderTriggers)
    return false;
  triggers_.push_back({packet, static_cast<std::uint8_t>(status), count});
  return true;
}

int EmulatedLoader::SetStalled(bool stalled) {
  stalled_ = stalled;
  // Returns how many calls are held now. Clearing the flag does not wake them; WakeHeldCalls does.
  return heldCalls_;
}

void EmulatedLoader::WaitWhileStalled(std::unique_lock<std::mutex>& lock) {
  if (!stalled_) return;
  ++heldCalls_;
  // The predicate guards against spurious wakeups. The wait releases the caller's lock, and
  // heldCalls_ changes only while that lock is held.
  stallEnded_.wait(lock, [this] { return !stalled_; });
  --heldCalls_;
}

void EmulatedLoader::WakeHeldCalls() { stallEnded_.notify_all(); }

}  // namespace zuno::sim
