#include "tools/bench/figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/file_io.h"
#include "core/tests/temp_dir.h"

namespace zuno::bench {
namespace {

std::string Read(const std::string& path) { return ReadWholeFile(path).value_or("<missing>"); }

TEST(FiguresTest, EachFigureIsOneLineAppendedInOrder) {
  testing::TempDir dir;
  ASSERT_TRUE(RecordFigure(dir.Directory(), "store.ours", 12.345678, "ms", "save + load, ours"));
  ASSERT_TRUE(RecordFigure(dir.Directory(), "store.ratio", 1234.56, "x", ""));
  ASSERT_TRUE(RecordFigure(dir.Directory(), "idle.cpu", 0.000123, "%", "of one core"));
  EXPECT_EQ(Read(dir.File("figures.txt")),
            "store.ours 12.35 ms  save + load, ours\n"
            "store.ratio 1234.6 x\n"
            "idle.cpu 0.000123 %  of one core\n");
}

TEST(FiguresTest, AFileWithoutItsLastNewlineIsContinuedOnANewLine) {
  testing::TempDir dir;
  ASSERT_TRUE(WriteFileAtomically(dir.File("figures.txt"), "a 1 ms"));
  ASSERT_TRUE(RecordFigure(dir.Directory(), "b", 2, "ms", "two"));
  EXPECT_EQ(Read(dir.File("figures.txt")), "a 1 ms\nb 2 ms  two\n");
}

TEST(FiguresTest, WhatCannotBeReadBackIsRefusedAndLeavesTheFileAsItWas) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* key;
    double value;
    const char* unit;
    const char* words;
  } cases[] = {
      {"", 1, "ms", "no key"},
      {"two words", 1, "ms", "a space in the key"},
      {"..\\escape", 1, "ms", "a path in the key"},
      {".hidden", 1, "ms", "a key that names a hidden file"},
      {"k", 1, "", "no unit"},
      {"k", 1, "m s", "a space in the unit"},
      {"k", 1, "ms", "a second\nline"},
      {"k", nan, "ms", "not a number"},
      {"k", inf, "ms", "infinite"},
  };
  testing::TempDir dir;
  ASSERT_TRUE(RecordFigure(dir.Directory(), "kept", 1, "ms", ""));
  for (const Case& c : cases) {
    EXPECT_FALSE(RecordFigure(dir.Directory(), c.key, c.value, c.unit, c.words)) << c.words;
  }
  EXPECT_EQ(Read(dir.File("figures.txt")), "kept 1 ms\n");
  const std::string longKey(101, 'k');
  EXPECT_FALSE(RecordFigure(dir.Directory(), longKey, 1, "ms", ""));
}

TEST(FiguresTest, AMissingDirectoryIsAFailureNotACrash) {
  testing::TempDir dir;
  EXPECT_FALSE(RecordFigure(dir.File("absent/"), "k", 1, "ms", ""));
  EXPECT_FALSE(RecordSamples(dir.File("absent/"), "k", {1, 2}, "ms"));
}

TEST(FiguresTest, SamplesKeepEveryValueInOrderAndAreListed) {
  testing::TempDir dir;
  ASSERT_TRUE(RecordSamples(dir.Directory(), "macro.error.ours", {0.25, 1.0 / 3, -2, 1e6}, "ms"));
  ASSERT_TRUE(RecordSamples(dir.Directory(), "key.total", {}, "us"));
  EXPECT_EQ(Read(dir.File("macro.error.ours.samples")), "# ms\n0.25\n0.333333333\n-2\n1000000\n");
  EXPECT_EQ(Read(dir.File("key.total.samples")), "# us\n");
  EXPECT_EQ(Read(dir.File("samples.txt")), "macro.error.ours ms 4\nkey.total us 0\n");
}

TEST(FiguresTest, SamplesWithANonNumberAreRefusedWhole) {
  testing::TempDir dir;
  EXPECT_FALSE(RecordSamples(dir.Directory(), "k", {1, std::nan(""), 3}, "ms"));
  EXPECT_FALSE(RecordSamples(dir.Directory(), "a/b", {1}, "ms"));
  EXPECT_EQ(Read(dir.File("k.samples")), "<missing>");
  EXPECT_EQ(Read(dir.File("samples.txt")), "<missing>");
}

TEST(FiguresTest, KeyPartsFromPrintedNames) {
  struct Case {
    const char* name;
    const char* part;
  } cases[] = {
      {"control command to the emulator", "control_command_to_the_emulator"},
      {"wake-up to FetchEvent returned", "wake_up_to_fetchevent_returned"},
      {"  dispatch -> input  ", "dispatch_input"},
      {"p99", "p99"},
      {"--", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyPart(c.name), c.part) << c.name;
}

}  // namespace
}  // namespace zuno::bench
