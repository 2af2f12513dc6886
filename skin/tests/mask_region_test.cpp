#include "skin/mask_region.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zuno::skin {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// A small mask from text: '.' is white (outside the window), '#' black, 'o' near-white.
std::vector<std::uint32_t> Mask(const std::vector<std::string>& rows) {
  std::vector<std::uint32_t> pixels;
  for (const std::string& row : rows)
    for (char c : row) pixels.push_back(c == '.' ? kWhite : c == 'o' ? 0xFEFFFF : 0x000000);
  return pixels;
}

std::vector<Rect> AllRects(const std::vector<RegionBatch>& batches) {
  std::vector<Rect> all;
  for (const RegionBatch& b : batches) all.insert(all.end(), b.rects.begin(), b.rects.end());
  return all;
}

TEST(MaskRegion, RowRunsOfNonWhitePixelsTopRowFirst) {
  const std::vector<std::string> rows = {
      "..##.#",
      "######",
      "......",
      "#o..##",
  };
  const auto batches = MaskRegionBatches(6, 4, Mask(rows), kWhite, 0);
  ASSERT_EQ(batches.size(), 1u);
  const std::vector<Rect> expected = {
      {2, 0, 4, 1}, {5, 0, 6, 1}, {0, 1, 6, 2}, {0, 3, 2, 4}, {4, 3, 6, 4}};
  EXPECT_EQ(batches[0].rects, expected);
  EXPECT_EQ(batches[0].bounds, (Rect{0, 0, 6, 4}));
}

TEST(MaskRegion, WholeAndEmptyMasks) {
  const auto white = MaskRegionBatches(3, 2, Mask({"...", "..."}), kWhite, 0);
  ASSERT_EQ(white.size(), 1u);  // still one region, an empty one
  EXPECT_TRUE(white[0].rects.empty());
  EXPECT_EQ(white[0].bounds, kEmptyRegionBounds);

  const auto full = MaskRegionBatches(3, 2, Mask({"###", "###"}), kWhite, 0);
  EXPECT_EQ(AllRects(full), (std::vector<Rect>{{0, 0, 3, 1}, {0, 1, 3, 2}}));
}

TEST(MaskRegion, ToleranceWidensTheTransparentRangePerByte) {
  // Key 0x00BBGGRR = (R 0xF0, G 0xF0, B 0xF0) with tolerance 0x0F in red only.
  const std::vector<std::uint32_t> pixels = {0xFFF0F0, 0xF0F0F0, 0xEFF0F0, 0xF0F0FF};
  const auto batches = MaskRegionBatches(4, 1, pixels, 0xF0F0F0, 0x00000F);
  // Red 0xFF and 0xF0 are transparent, red 0xEF and blue 0xFF are not.
  EXPECT_EQ(AllRects(batches), (std::vector<Rect>{{2, 0, 4, 1}}));
}

TEST(MaskRegion, BatchesHoldAtMost2000Rectangles) {
  // Every other pixel black: 2 runs per row of 4 pixels, 2001 rows give 4002 runs.
  const int width = 4;
  const int height = 2001;
  const auto pixel = [](int x, int) { return x % 2 == 0 ? 0u : kWhite; };
  const auto batches = MaskRegionBatches(width, height, pixel, kWhite, 0);
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].rects.size(), 2000u);
  EXPECT_EQ(batches[1].rects.size(), 2000u);
  EXPECT_EQ(batches[2].rects.size(), 2u);
  EXPECT_EQ(batches[0].bounds, (Rect{0, 0, 3, 1000}));
  EXPECT_EQ(batches[1].bounds, (Rect{0, 1000, 3, 2000}));  // bounds restart with each batch
  EXPECT_EQ(batches[2].bounds, (Rect{0, 2000, 3, 2001}));

  // Exactly 2000 runs: the closing batch follows empty.
  const auto exact = MaskRegionBatches(
      1, 2000, [](int, int) { return 0u; }, kWhite, 0);
  ASSERT_EQ(exact.size(), 2u);
  EXPECT_TRUE(exact[1].rects.empty());
}

TEST(MaskRegion, ABufferTooSmallGivesNothing) {
  EXPECT_TRUE(MaskRegionBatches(3, 3, Mask({"###"}), kWhite, 0).empty());
  EXPECT_EQ(MaskRegionBatches(0, 0, std::vector<std::uint32_t>{}, kWhite, 0).size(), 1u);
}

TEST(MaskRegion, CutGeometry) {
  EXPECT_EQ(CutBitmapGeometry(10, 20, 65, 48), (CutGeometry{10, 20, 55, 28}));
  EXPECT_EQ(CutBitmapGeometry(10, 20, 5, 20), (CutGeometry{10, 20, 0, 0}));
}

}  // namespace
}  // namespace zuno::skin
