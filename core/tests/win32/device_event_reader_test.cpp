// The keyboard's event reader: one handler call per release of its semaphore, a failing
// event that ends only itself, and a stop that neither waits for ever for a reader held in
// a driver call nor frees what that reader still uses.
#include "core/win32/device_event_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/trace.h"

namespace zuno::win32 {
namespace {

HANDLE SemaphoreOf(const DeviceEventReader& reader) {
  return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(reader.SemaphoreWord()));
}

bool WaitUntil(const std::atomic<int>& value, int wanted) {
  for (int i = 0; i < 500 && value.load() < wanted; ++i) Sleep(10);
  return value.load() >= wanted;
}

TEST(DeviceEventReader, HandlesEveryReleaseOnceAndSurvivesAFailingEvent) {
  std::vector<std::string> traced;
  SetTraceSink([&traced](std::string_view line) { traced.emplace_back(line); });
  std::atomic<int> handled{0};
  {
    DeviceEventReader reader("Reader test");
    ASSERT_NE(reader.SemaphoreWord(), 0u);
    ASSERT_TRUE(reader.Start([&handled] {
      if (++handled == 2) throw std::runtime_error("bad word");
    }));
    ASSERT_TRUE(ReleaseSemaphore(SemaphoreOf(reader), 5, nullptr));
    ASSERT_TRUE(WaitUntil(handled, 5));
    EXPECT_TRUE(reader.Stop(2000));
    EXPECT_FALSE(reader.Started());
  }
  SetTraceSink(nullptr);
  EXPECT_EQ(handled.load(), 5);  // the stop's own wake handles nothing
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_EQ(traced[0], "Reader test: a keyboard event failed: bad word\n");
}

TEST(DeviceEventReader, AStopGivesUpOnAHeldReaderAndLeavesItWhatItUses) {
  std::vector<std::string> traced;
  SetTraceSink([&traced](std::string_view line) { traced.emplace_back(line); });
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  auto kept = std::make_shared<int>(7);
  std::weak_ptr<int> watch = kept;
  std::atomic<int> entered{0}, seen{0};
  {
    DeviceEventReader reader("Reader test");
    ASSERT_TRUE(reader.Start([&, kept] {
      ++entered;
      WaitForSingleObject(release, INFINITE);  // a driver call that does not return
      seen = *kept;
    }));
    kept.reset();
    ASSERT_TRUE(ReleaseSemaphore(SemaphoreOf(reader), 1, nullptr));
    ASSERT_TRUE(WaitUntil(entered, 1));
    const DWORD began = GetTickCount();
    EXPECT_FALSE(reader.Stop(200));
    EXPECT_LT(GetTickCount() - began, 1500u);
  }
  // The reader object is gone; its thread still holds the handler and what it captured.
  EXPECT_FALSE(watch.expired());
  SetEvent(release);
  for (int i = 0; i < 500 && !watch.expired(); ++i) Sleep(10);
  EXPECT_EQ(seen.load(), 7);
  EXPECT_TRUE(watch.expired());
  SetTraceSink(nullptr);
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_EQ(traced[0],
            "Reader test: the event reader is held in a driver call; it ends with the process\n");
  CloseHandle(release);
}

TEST(DeviceEventReader, AStoppedReaderLetsGoOfItsHandler) {
  auto kept = std::make_shared<int>(1);
  std::weak_ptr<int> watch = kept;
  DeviceEventReader reader("Reader test");
  ASSERT_TRUE(reader.Start([kept] {}));
  kept.reset();
  EXPECT_TRUE(reader.Stop());
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(reader.Stop());  // a second stop is harmless
}

}  // namespace
}  // namespace zuno::win32
