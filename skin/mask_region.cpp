/*
 * Finds the opaque row runs of a mask bitmap for a window region, and the copy geometry of a
 * cut-out face. The buffer overload checks the buffer and wraps it as a pixel reader for the
 * scanning overload. That overload tests each pixel against per-channel byte ranges built from the
 * key and tolerance, and closes a batch every kRegionBatchRects runs.
 */
#include "skin/mask_region.h"

#include <algorithm>

namespace zuno::skin {
namespace {

struct ByteRange {
  std::uint32_t low;
  std::uint32_t high;
  bool Holds(std::uint32_t v) const { return v >= low && v <= high; }
};

// The upper bound is capped at 255, so key byte 250 with tolerance byte 10 gives [250, 255].
ByteRange RangeOf(std::uint32_t keyByte, std::uint32_t toleranceByte) {
  return {keyByte, std::min<std::uint32_t>(255, keyByte + toleranceByte)};
}

}  // namespace

std::vector<RegionBatch> MaskRegionBatches(int width, int height, const MaskPixel& pixel,
                                           std::uint32_t keyColour, std::uint32_t tolerance) {
  // Key and tolerance are 0x00BBGGRR; the pixels are 0x00RRGGBB.
  const ByteRange red = RangeOf(keyColour & 0xFF, tolerance & 0xFF);
  const ByteRange green = RangeOf((keyColour >> 8) & 0xFF, (tolerance >> 8) & 0xFF);
  const ByteRange blue = RangeOf((keyColour >> 16) & 0xFF, (tolerance >> 16) & 0xFF);
  auto transparent = [&](int x, int y) {
    const std::uint32_t p = pixel(x, y);
    return red.Holds((p >> 16) & 0xFF) && green.Holds((p >> 8) & 0xFF) && blue.Holds(p & 0xFF);
  };

  std::vector<RegionBatch> batches;
  RegionBatch current;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The inner loop stops on a transparent pixel or at the row's end. A width-4 row of opaque,
      // opaque, transparent, opaque gives {0,y,2,y+1} and then {3,y,4,y+1}.
      const int x0 = x;
      while (x < width && !transparent(x, y)) ++x;
      if (x > x0) {
        const Rect run{x0, y, x, y + 1};
        current.rects.push_back(run);
        Rect& b = current.bounds;
        b = {std::min(b.left, run.left), std::min(b.top, run.top), std::max(b.right, run.right),
             std::max(b.bottom, run.bottom)};
        if (current.rects.size() == kRegionBatchRects) {
          batches.push_back(std::move(current));
          current = RegionBatch{};
        }
      }
      // The transparent pixel that ended the run is skipped by the loop's own step.
    }
  }
  batches.push_back(std::move(current));
  return batches;
}

std::vector<RegionBatch> MaskRegionBatches(int width, int height,
                                           std::span<const std::uint32_t> pixels,
                                           std::uint32_t keyColour, std::uint32_t tolerance) {
  // The product is taken in size_t so a large width and height cannot overflow int. Unlike an
  // all-transparent mask, a failed check gives no batch at all.
  if (width < 0 || height < 0 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return {};
  return MaskRegionBatches(
      width, height, [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; },
      keyColour, tolerance);
}

CutGeometry CutBitmapGeometry(int left, int top, int right, int bottom) {
  // The difference is taken in long long and clamped at 0, so left 10 and right 4 give width 0.
  auto extent = [](int from, int to) {
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(to) - from, 0, 0x7FFFFFFF));
  };
  return {left, top, extent(left, right), extent(top, bottom)};
}

}  // namespace zuno::skin
