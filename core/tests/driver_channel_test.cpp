// The fast driver channel's block: what each side writes and what the other accepts, with
// lengths that do not fit and answers that are stale or too long.
#include "core/driver_channel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/driver_port.h"

namespace zuno {
namespace {

// A request under sequence 7 goes in, the server side takes it back intact, and the answer can be
// taken only under that same sequence.
TEST(DriverChannel, ARequestAndItsAnswerMakeTheRoundTrip) {
  auto block = std::make_unique<DriverChannelBlock>();
  const std::uint8_t status[5] = {0x5B, 0x02, 0, 0, 0};
  // The last two arguments are the input length and the output length the client expects back.
  ASSERT_TRUE(PutChannelRequest(*block, 7, kIoctlQuery, status, sizeof status, sizeof status));

  std::uint32_t sequence = 0;
  const std::optional<PipeRequest> request = TakeChannelRequest(*block, sequence);
  ASSERT_TRUE(request);
  EXPECT_EQ(sequence, 7u);
  EXPECT_EQ(request->ioctl, kIoctlQuery);
  EXPECT_EQ(request->outputLength, 5u);
  EXPECT_EQ(request->input, std::vector<std::uint8_t>(status, status + 5));

  std::uint8_t output[5] = {};
  // EXPECT_FALSE passes only for an empty optional, because one holding false is truthy. So here,
  // and at sequence 8 below, no answer is taken at all.
  EXPECT_FALSE(TakeChannelAnswer(*block, 7, output, sizeof output)) << "no answer has come yet";
  PutChannelAnswer(*block, 7, PipeResponse{true, {1, 0, 0, 0, 0}});
  EXPECT_EQ(TakeChannelAnswer(*block, 7, output, sizeof output), std::optional<bool>(true));
  EXPECT_EQ(output[0], 1);
  EXPECT_FALSE(TakeChannelAnswer(*block, 8, output, sizeof output))
      << "the answer to 7 is not the answer to 8";
}

TEST(DriverChannel, LengthsThatDoNotFitAreRefusedOnEitherSide) {
  auto block = std::make_unique<DriverChannelBlock>();
  std::vector<std::uint8_t> big(kMaxPipePayload + 1);
  struct Case {
    std::size_t input, output;
    bool fits;
  } cases[] = {{0, 0, true},
               {kMaxPipePayload, kMaxPipePayload, true},
               {kMaxPipePayload + 1, 4, false},
               {4, kMaxPipePayload + 1, false}};
  for (const Case& c : cases) {
    // Zeroing the sequence first lets the check below see whether this case wrote the block.
    block->sequence = 0;
    EXPECT_EQ(PutChannelRequest(*block, 1, kIoctlSend, big.data(), c.input, c.output), c.fits)
        << c.input << "/" << c.output;
    EXPECT_EQ(block->sequence, c.fits ? 1u : 0u) << "a refused request leaves the block as it was";
  }

  // A client that writes lengths past the block itself: the server takes nothing.
  std::uint32_t sequence = 0;
  // Lengths written straight into the block must be refused for input and output alike: one past
  // the payload limit, and the largest 32-bit value.
  for (std::uint32_t hostile : {kMaxPipePayload + 1, 0xFFFFFFFFu}) {
    block->inputLength = hostile;
    block->outputLength = 4;
    EXPECT_FALSE(TakeChannelRequest(*block, sequence)) << hostile;
    block->inputLength = 4;
    block->outputLength = hostile;
    EXPECT_FALSE(TakeChannelRequest(*block, sequence)) << hostile;
  }
}

TEST(DriverChannel, AnAnswerLongerThanAskedForIsRefusedAndCopiesNothing) {
  auto block = std::make_unique<DriverChannelBlock>();
  PutChannelAnswer(*block, 3, PipeResponse{true, {9, 9, 9, 9, 9, 9, 9, 9}});
  std::uint8_t word[4] = {};
  // This is a value of false, not an empty optional: the answer arrived but failed, and the
  // four-byte word is left zero.
  EXPECT_EQ(TakeChannelAnswer(*block, 3, word, sizeof word), std::optional<bool>(false));
  EXPECT_EQ(word[0], 0);

  // An output the block cannot hold is answered as a failure without bytes.
  PutChannelAnswer(*block, 4,
                   PipeResponse{true, std::vector<std::uint8_t>(kMaxPipePayload + 1, 1)});
  // The oversized output is stored with no bytes, so taking it reports a failure.
  EXPECT_EQ(block->answerLength, 0u);
  EXPECT_EQ(TakeChannelAnswer(*block, 4, word, sizeof word), std::optional<bool>(false));

  PutChannelAnswer(*block, 5, PipeResponse{false, {}});
  EXPECT_EQ(TakeChannelAnswer(*block, 5, word, sizeof word), std::optional<bool>(false));
}

TEST(DriverChannel, EachChannelHasANameOfItsOwnThatFitsTheAnswer) {
  // Names must differ whenever either argument differs. The longest, built from two maximal 32-bit
  // values, must still be shorter than kChannelNameMax.
  const std::string first = ChannelName(4294967295u, 1);
  EXPECT_NE(first, ChannelName(4294967295u, 2));
  EXPECT_NE(first, ChannelName(12, 1));
  EXPECT_LT(ChannelName(4294967295u, 4294967295u).size(), kChannelNameMax);
}

}  // namespace
}  // namespace zuno
