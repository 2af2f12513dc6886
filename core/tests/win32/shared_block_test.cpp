#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>

#include "core/tests/model_fixture.h"
#include "core/tests/win32/child_process.h"
#include "core/win32/shared_block.h"

namespace zuno {
namespace {

using testing::ChildRole;
using testing::StartChild;
using testing::WaitForChild;

std::unique_ptr<ConfigModel> Model(int seed) {
  auto model = std::make_unique<ConfigModel>();
  testing::FillModel(*model, seed);
  // The change flags and words travel through the block too.
  for (int i = 0; i < kKeyFlagCount; i += 7) model->keyChangedB[i] = seed;
  model->globalSettingsChanged = seed;
  model->escSwitchChanged = 1;
  return model;
}

bool Same(const ConfigModel& a, const ConfigModel& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Opens the service's block, checks it holds configuration 7, puts configuration 8 in.
int BlockPeer(const std::vector<std::string>&) {
  auto block = win32::SharedBlock::Open();
  if (!block) return 1;
  auto copy = std::make_unique<ConfigModel>();
  if (!block->CopyOut(*copy)) return 2;
  if (!Same(*copy, *Model(7))) return 3;
  if (!block->CopyIn(*Model(8))) return 4;
  return 0;
}
ChildRole blockPeer("block-peer", &BlockPeer);

// Copies the block out many times while the parent keeps copying two configurations in:
// every copy must be exactly one of them, never a mix.
int BlockReader(const std::vector<std::string>&) {
  auto block = win32::SharedBlock::Open();
  if (!block) return 1;
  auto a = Model(7), b = Model(8), copy = std::make_unique<ConfigModel>();
  for (int i = 0; i < 200; ++i) {
    if (!block->CopyOut(*copy)) return 2;
    if (!Same(*copy, *a) && !Same(*copy, *b)) return 3;
  }
  return 0;
}
ChildRole blockReader("block-reader", &BlockReader);

TEST(SharedBlock, TwoProcessesExchangeTheWholeModel) {
  EXPECT_FALSE(win32::SharedBlock::Open()) << "no service yet: nothing to open";
  bool existed = true;
  auto block = win32::SharedBlock::Create(*Model(7), &existed);
  ASSERT_TRUE(block);
  EXPECT_FALSE(existed);

  auto peer = StartChild("block-peer", "");
  ASSERT_TRUE(peer);
  ASSERT_EQ(WaitForChild(peer.Get(), 60000), 0);
  auto copy = std::make_unique<ConfigModel>();
  ASSERT_TRUE(block->CopyOut(*copy));
  EXPECT_TRUE(Same(*copy, *Model(8)));
}

// A configuration application that still holds the block of a service that ended hands it
// to the next service: both see the new service's model, and the client's copy reaches it.
TEST(SharedBlock, ABlockAClientStillHoldsIsTakenOverByTheNextService) {
  auto client = std::optional<win32::SharedBlock>();
  {
    auto ended = win32::SharedBlock::Create(*Model(7));
    ASSERT_TRUE(ended);
    client = win32::SharedBlock::Open();
    ASSERT_TRUE(client);
  }
  bool existed = false;
  auto next = win32::SharedBlock::Create(*Model(8), &existed);
  ASSERT_TRUE(next);
  EXPECT_TRUE(existed);
  auto copy = std::make_unique<ConfigModel>();
  ASSERT_TRUE(client->CopyOut(*copy));
  EXPECT_TRUE(Same(*copy, *Model(8)));
  ASSERT_TRUE(client->CopyIn(*Model(9)));
  ASSERT_TRUE(next->CopyOut(*copy));
  EXPECT_TRUE(Same(*copy, *Model(9)));
}

TEST(SharedBlock, CopiesUnderTheMutexAreNeverTorn) {
  auto a = Model(7), b = Model(8);
  auto block = win32::SharedBlock::Create(*a);
  ASSERT_TRUE(block);
  auto reader = StartChild("block-reader", "");
  ASSERT_TRUE(reader);
  for (int i = 0; WaitForSingleObject(reader.Get(), 0) == WAIT_TIMEOUT && i < 100000; ++i)
    ASSERT_TRUE(block->CopyIn(i % 2 ? *a : *b));
  EXPECT_EQ(WaitForChild(reader.Get(), 60000), 0);
}

}  // namespace
}  // namespace zuno
