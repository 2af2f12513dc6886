// `BitmapToRegion` and `CutBitmap` on real GDI bitmaps: the region a mask gives (also when its
// runs need several batches) and the piece a cut copies.
#include "skin/win32/bitmaps.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <vector>

namespace zuno::skin::win32 {
namespace {

// A 32-bit bitmap whose pixels (0x00RRGGBB) come from a function of x and y.
winui::Bitmap MakeBitmap(int width, int height, const std::function<std::uint32_t(int, int)>& pixel) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[y * width + x] = pixel(x, y);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  winui::WindowDC screen(nullptr);
  return winui::Bitmap(CreateDIBitmap(screen.Get(), &info.bmiHeader, CBM_INIT, pixels.data(), &info,
                               DIB_RGB_COLORS));
}

std::uint32_t PixelOf(HBITMAP bitmap, int x, int y) {
  winui::MemoryDC dc(nullptr);
  winui::Selection selection(dc.Get(), bitmap);
  return GetPixel(dc.Get(), x, y);
}

TEST(BitmapToRegion, AllWhiteGivesAnEmptyRegionAndNoWhiteTheFullRectangle) {
  winui::Bitmap white = MakeBitmap(30, 20, [](int, int) { return 0xFFFFFFu; });
  winui::Region empty = BitmapToRegion(white.Get(), 0xFFFFFF, 0);
  ASSERT_TRUE(empty);
  RECT box;
  EXPECT_EQ(GetRgnBox(empty.Get(), &box), NULLREGION);

  // Near-white is not white: tolerance 0 keeps it inside.
  winui::Bitmap dark = MakeBitmap(30, 20, [](int x, int) { return x % 2 ? 0xFEFFFFu : 0x000000u; });
  winui::Region full = BitmapToRegion(dark.Get(), 0xFFFFFF, 0);
  ASSERT_EQ(GetRgnBox(full.Get(), &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 30);
  EXPECT_EQ(box.bottom, 20);

  EXPECT_FALSE(BitmapToRegion(nullptr, 0xFFFFFF, 0));
}

TEST(BitmapToRegion, RunsBeyondOneBatchAreCombinedIntoOneRegion) {
  // Every other pixel white: 3 runs per row of 6 pixels, 1500 rows give 4500 runs (3 batches).
  constexpr int kWidth = 6, kHeight = 1500;
  winui::Bitmap mask =
      MakeBitmap(kWidth, kHeight, [](int x, int) { return x % 2 ? 0xFFFFFFu : 0x202020u; });
  winui::Region region = BitmapToRegion(mask.Get(), 0xFFFFFF, 0);
  ASSERT_TRUE(region);
  for (int y : {0, 666, 667, 1333, 1334, kHeight - 1})
    for (int x = 0; x < kWidth; ++x)
      EXPECT_EQ(PtInRegion(region.Get(), x, y) != FALSE, x % 2 == 0) << x << "," << y;
  EXPECT_FALSE(PtInRegion(region.Get(), 0, kHeight));
}

TEST(CutBitmap, CopiesThePieceAndReplacesTheTarget) {
  winui::Bitmap page = MakeBitmap(
      40, 30, [](int x, int y) { return static_cast<std::uint32_t>((x << 16) | (y << 8)); });
  winui::WindowDC screen(nullptr);
  winui::Bitmap piece = MakeBitmap(2, 2, [](int, int) { return 0u; });
  CutBitmap(screen.Get(), piece, page.Get(), 10, 5, 22, 12);
  const SIZE size = BitmapSize(piece.Get());
  EXPECT_EQ(size.cx, 12);
  EXPECT_EQ(size.cy, 7);
  // Pixel (0, 0) of the piece is the page's (10, 5): red 10, green 5 (GetPixel: 0x00BBGGRR).
  EXPECT_EQ(PixelOf(piece.Get(), 0, 0), RGB(10, 5, 0));
  EXPECT_EQ(PixelOf(piece.Get(), 11, 6), RGB(21, 11, 0));

  // Without a source nothing changes.
  HBITMAP before = piece.Get();
  CutBitmap(screen.Get(), piece, nullptr, 0, 0, 5, 5);
  EXPECT_EQ(piece.Get(), before);
}

}  // namespace
}  // namespace zuno::skin::win32
