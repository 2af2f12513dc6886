/*
 * Drives CpuLoadMeter through FakeSystem, which fills every buffer with filler bytes and writes
 * plain values at the header's offsets. The tests check the load formula over a twenty-second
 * interval, that the load stands when no division is possible or a query fails, the load texts and
 * their cut to 16 bytes, and RunCpuRamTick's rule of sending the RAM line only after the CPU line
 * got through.
 */
#include "applets/cpu/load_meters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "applets/framework/tests/recording_sink.h"

namespace zuno::applets {
namespace {

// Answers the three information classes from plain values, at their offsets.
class FakeSystem : public SystemInfoPort {
 public:
  bool QuerySystemInformation(std::uint32_t infoClass, void* buffer, std::size_t size) override {
    // Any key present in the map fails that class, whatever its bool value, because count tests
    // only for presence.
    if (failing.count(infoClass)) return false;
    auto* bytes = static_cast<unsigned char*>(buffer);
    // The 0xEE filler makes any read outside the documented offset produce a wild value, so the
    // meter's offsets are tested too.
    std::memset(bytes, 0xEE, size);
    if (infoClass == kBasicInformation && size == kBasicInformationSize) {
      bytes[kProcessorCountOffset] = processors;
    } else if (infoClass == kTimeOfDayInformation && size == kTimeOfDayInformationSize) {
      Put(bytes + kSystemTimeOffset, systemTime);
    } else if (infoClass == kPerformanceInformation && size == kPerformanceInformationSize) {
      Put(bytes + kIdleTimeOffset, idleTime);
    } else {
      // A size other than the header's constant fails the query, so the buffer sizes the meter
      // passes are checked as well.
      return false;
    }
    return true;
  }
  std::uint32_t MemoryLoad() override { return memoryLoad; }

  // The next sample: `elapsed` of clock time during which the processors idled `idle`.
  void Advance(std::uint64_t elapsed, std::uint64_t idle) {
    systemTime += elapsed;
    idleTime += idle;
  }

  std::uint8_t processors = 1;
  std::uint64_t systemTime = 128000000000000000;  // about the year 2006 in 100 ns units
  // Starts nonzero because the meter takes a previous idle time of zero to mean there is no
  // previous sample.
  std::uint64_t idleTime = 5000000;
  std::uint32_t memoryLoad = 37;
  std::map<std::uint32_t, bool> failing;

 private:
  static void Put(unsigned char* at, std::uint64_t value) {
    // Least significant byte first, the order ReadU64 reads back, since it shifts in from bytes[7]
    // down to bytes[0].
    for (int i = 0; i < 8; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
  }
};

// 20 seconds in 100 ns units is 20 × 10,000,000.
constexpr std::uint64_t kTwentySeconds = 200000000;

TEST(CpuLoadMeter, LoadOverTheIntervalFromIdleTime) {
  struct Case {
    std::uint8_t processors;
    std::uint64_t idle;  // idle time of all processors over twenty seconds
    int load;
  };
  // The load is 100 - share × 100 / processors + 0.5, then clamped to 0..100 and truncated. For
  // two processors with a share of 1: 50.5 gives 50. A share of 0.006 gives 99.9, which gives 99.
  // A share of 1.02 gives -1.5, which clamps to 0.
  const Case cases[] = {
      {1, kTwentySeconds, 0},
      {1, 0, 100},
      {4, 4 * kTwentySeconds, 0},
      {4, 0, 100},
      {2, kTwentySeconds, 50},
      {1, kTwentySeconds / 4, 75},
      {1, kTwentySeconds * 4 / 1000, 100},           // 99.6 rounds up
      {1, kTwentySeconds * 6 / 1000, 99},            // 99.4 rounds down
      {1, kTwentySeconds + kTwentySeconds / 50, 0},  // idle measured past the interval
  };
  for (const Case& c : cases) {
    FakeSystem system;
    system.processors = c.processors;
    CpuLoadMeter meter;
    ASSERT_TRUE(meter.Sample(system));
    // A single sample only stores the times, so the initial guess of 40 stands.
    EXPECT_EQ(meter.Load(), CpuLoadMeter::kInitialLoad);
    system.Advance(kTwentySeconds, c.idle);
    ASSERT_TRUE(meter.Sample(system));
    EXPECT_EQ(meter.Load(), c.load) << int(c.processors) << " processors, idle " << c.idle;
  }
}

TEST(CpuLoadMeter, KeepsItsLoadWhenNothingCanBeComputed) {
  FakeSystem system;
  CpuLoadMeter meter;
  meter.Sample(system);
  system.Advance(kTwentySeconds, kTwentySeconds / 4);
  meter.Sample(system);
  ASSERT_EQ(meter.Load(), 75);

  // No processors, and a clock that did not move: the load stands, the sample is taken.
  system.processors = 0;
  // With zero processors the load is skipped, but this sample's times still become the new
  // previous ones.
  system.Advance(kTwentySeconds, 0);
  EXPECT_TRUE(meter.Sample(system));
  EXPECT_EQ(meter.Load(), 75);
  system.processors = 1;
  // The clock did not advance, so systemTime is not greater than the previous value and nothing is
  // divided.
  system.Advance(0, 0);
  meter.Sample(system);
  EXPECT_EQ(meter.Load(), 75);
  // Ten idle seconds in twenty on one processor: 100 - 50 + 0.5 = 50.5, which gives 50.
  system.Advance(kTwentySeconds, kTwentySeconds / 2);
  meter.Sample(system);
  EXPECT_EQ(meter.Load(), 50);

  // A failed query adds no sample, so the next interval spans both ticks.
  for (std::uint32_t infoClass :
       {kBasicInformation, kTimeOfDayInformation, kPerformanceInformation}) {
    // Each failing class makes Sample return before AddSample, so the stored times stay those of
    // the last good sample.
    system.failing = {{infoClass, true}};
    system.Advance(kTwentySeconds, 0);
    EXPECT_FALSE(meter.Sample(system));
    EXPECT_EQ(meter.Load(), 50);
  }
  system.failing.clear();
  // Three failed ticks plus this one span 80 seconds, with 80 seconds idle on one processor: a
  // share of 1 gives 0.5, which gives 0.
  system.Advance(kTwentySeconds, 4 * kTwentySeconds);
  meter.Sample(system);
  EXPECT_EQ(meter.Load(), 0);
}

TEST(CpuLoadMeter, NoIdleTimeYetMeansNoPreviousSample) {
  FakeSystem system;
  system.idleTime = 0;
  CpuLoadMeter meter;
  meter.Sample(system);
  system.Advance(kTwentySeconds, 0);
  // The idle time is still zero after Advance(…, 0), so the stored value is zero again and no load
  // is computed.
  meter.Sample(system);  // the previous idle time was zero: still the first sample
  EXPECT_EQ(meter.Load(), CpuLoadMeter::kInitialLoad);
}

TEST(LoadTexts, FormatsAndTheirRecords) {
  // "CPU LOAD: 5%   " is 15 characters and "CPU LOAD: 100%   " is 17.
  const std::pair<int, const char*> cpu[] = {
      {5, "CPU LOAD: 5%   "}, {40, "CPU LOAD: 40%   "}, {100, "CPU LOAD: 100%   "}};
  for (auto [load, text] : cpu) EXPECT_EQ(CpuLoadText(load), text);
  EXPECT_EQ(RamLoadText(5), "RAM LOAD: 5%   ");
  EXPECT_EQ(RamLoadText(100), "RAM LOAD: 100%   ");

  // 15 characters and a zero; 17 characters cut to 16.
  testing::RecordingSink sink;
  sink.SendLcdLine(kLineCpuLoad, CpuLoadText(5));
  sink.SendLcdLine(kLineCpuLoad, CpuLoadText(100));
  // The record is 16 bytes, so the 15-character text is followed by exactly one zero.
  EXPECT_EQ(sink.lines[0].text, std::string("CPU LOAD: 5%   ") + '\0');
  // The 17th character, a trailing blank, is dropped.
  EXPECT_EQ(sink.lines[1].text, "CPU LOAD: 100%  ");
}

TEST(CpuRamTick, SendsCpuThenRamOnlyWhileTheServiceTakesLines) {
  FakeSystem system;
  CpuLoadMeter meter;
  testing::RecordingSink sink;
  // The first tick has only one sample, so the CPU line shows the initial 40 and the RAM line the
  // fake's 37.
  RunCpuRamTick(system, meter, sink);
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[0].type, kLineCpuLoad);
  EXPECT_EQ(sink.lines[0].text, testing::RecordingSink::Padded("CPU LOAD: 40%   "));
  EXPECT_EQ(sink.lines[1].type, kLineRamLoad);
  EXPECT_EQ(sink.lines[1].text, testing::RecordingSink::Padded("RAM LOAD: 37%   "));

  sink.serviceRunning = false;
  system.Advance(kTwentySeconds, 0);
  // Twenty seconds with no idle time gives 100.5, clamped to 100. The sink's false answer for the
  // CPU line keeps the RAM line from being sent, so only one line is added.
  RunCpuRamTick(system, meter, sink);
  ASSERT_EQ(sink.lines.size(), 3u);
  EXPECT_EQ(sink.lines[2].text, testing::RecordingSink::Padded("CPU LOAD: 100%   "));
}

}  // namespace
}  // namespace zuno::applets
