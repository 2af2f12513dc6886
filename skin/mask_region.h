// The arithmetic of skinned window shapes and cut-out control faces: which rectangles a mask
// bitmap contributes to its window region, and which part of a page bitmap a control shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "skin/geometry.h"

namespace zuno::skin {

// The region is handed to the platform in batches of at most this many rectangles, so that no
// single region request grows without bound; the batches are OR-ed into one region.
inline constexpr std::size_t kRegionBatchRects = 2000;

// A batch's bounds start as this (empty) rectangle and widen with every rectangle added.
inline constexpr Rect kEmptyRegionBounds = {0x7FFFFFFF, 0x7FFFFFFF, 0, 0};

struct RegionBatch {
  std::vector<Rect> rects;
  Rect bounds = kEmptyRegionBounds;
};

// A pixel of a 32-bit device-independent image as it reads from memory: 0x00RRGGBB (blue in
// the lowest byte). Row 0 is the image's top row.
using MaskPixel = std::function<std::uint32_t(int x, int y)>;

// The key colour and tolerance are platform colour values (0x00BBGGRR). A pixel is transparent
// when each of its colour bytes lies from the key's byte to min(255, key byte + tolerance
// byte); the application always passes white and 0, so exactly the pure-white pixels.
//
// Every row, top first, is split into runs of non-transparent pixels, each one rectangle one
// pixel high. A batch is closed each time it holds kRegionBatchRects; the last batch, possibly
// empty, always follows, so an all-transparent mask still gives one (empty) region.
std::vector<RegionBatch> MaskRegionBatches(int width, int height, const MaskPixel& pixel,
                                           std::uint32_t keyColour, std::uint32_t tolerance);

// The same over a top-down, row-major buffer of width × height pixels (empty when the buffer
// is too small for the size given).
std::vector<RegionBatch> MaskRegionBatches(int width, int height,
                                           std::span<const std::uint32_t> pixels,
                                           std::uint32_t keyColour, std::uint32_t tolerance);

// What `CutBitmap` copies: the source's pixels from (left, top), into a new bitmap of
// (right − left) × (bottom − top). A reversed edge pair gives an empty size rather than a
// negative one, which the platform would refuse anyway.
struct CutGeometry {
  int sourceX = 0;
  int sourceY = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const CutGeometry&, const CutGeometry&) = default;
};
CutGeometry CutBitmapGeometry(int left, int top, int right, int bottom);

}  // namespace zuno::skin
