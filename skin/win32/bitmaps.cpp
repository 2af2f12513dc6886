/*
 * Loads, measures, shapes, cuts and draws the skin's bitmaps. BitmapToRegion reads a bitmap into a
 * top-down 32-bit buffer and hands it to MaskRegionBatches. It then builds each batch of
 * rectangles into an RGNDATA block and ORs the resulting regions into one. CutBitmaps copies the
 * same rectangle out of several source pictures through one pair of memory contexts. DrawBitmap
 * and StretchBitmap select a bitmap into a temporary memory context and blit it.
 */
#include "skin/win32/bitmaps.h"

#include <vector>

#include "skin/mask_region.h"

namespace zuno::skin::win32 {

winui::Bitmap LoadBitmapResource(int id) {
  // LR_CREATEDIBSECTION asks for a DIB section, not a device-dependent bitmap; a failed load gives
  // a null handle, which becomes an empty bitmap.
  return winui::Bitmap(static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id),
                                                IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  // Both a null handle and a failed GetObjectA give a size of 0 × 0, which callers treat as
  // nothing to draw.
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

winui::Region BitmapToRegion(HBITMAP bitmap, COLORREF key, COLORREF tolerance) {
  if (!bitmap) return {};
  const SIZE size = BitmapSize(bitmap);
  if (size.cx <= 0 || size.cy <= 0) return {};
  // The memory context is only needed as the device context that GetDIBits reads through.
  winui::MemoryDC dc(nullptr);
  if (!dc) return {};

  // A 32-bit image, top row first, so row y of the buffer is row y of the window.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels;
  try {
    // The count is computed in size_t; for example, a 40 × 30 mask needs 1200 pixels. An
    // allocation failure gives an empty region instead of an exception.
    pixels.resize(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
  } catch (...) {
    return {};
  }
  // The read counts only if it copies every row; anything fewer gives an empty region.
  if (GetDIBits(dc.Get(), bitmap, 0, size.cy, pixels.data(), &info, DIB_RGB_COLORS) != size.cy)
    return {};

  winui::Region result;
  for (const RegionBatch& batch : MaskRegionBatches(size.cx, size.cy, pixels, key, tolerance)) {
    // The rectangles follow the header directly in one block; for example, a batch of 3 needs the
    // header plus 3 × 16 bytes.
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + batch.rects.size() * sizeof(RECT));
    auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
    header->dwSize = sizeof(RGNDATAHEADER);
    header->iType = RDH_RECTANGLES;
    header->nCount = static_cast<DWORD>(batch.rects.size());
    header->nRgnSize = 0;
    header->rcBound = {batch.bounds.left, batch.bounds.top, batch.bounds.right,
                       batch.bounds.bottom};
    auto* rects = reinterpret_cast<RECT*>(data.data() + sizeof(RGNDATAHEADER));
    for (std::size_t i = 0; i < batch.rects.size(); ++i)
      rects[i] = {batch.rects[i].left, batch.rects[i].top, batch.rects[i].right,
                  batch.rects[i].bottom};
    winui::Region part(ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                                reinterpret_cast<const RGNDATA*>(data.data())));
    // If any batch fails, the whole region is dropped rather than returning part of the shape.
    if (!part) return {};
    // The first batch becomes the result, and each later one is ORed into it in place.
    if (!result)
      result = std::move(part);
    else
      CombineRgn(result.Get(), result.Get(), part.Get(), RGN_OR);
  }
  return result;
}

void ShapeWindow(HWND window, HBITMAP mask, COLORREF key) {
  winui::Region region = BitmapToRegion(mask, key, 0);
  // Once set, the region is the window system's.
  if (region && SetWindowRgn(window, region.Get(), TRUE)) region.Release();
}

void CutBitmaps(HDC dc, const RECT& rect, std::initializer_list<BitmapCut> cuts) {
  // The geometry gives the piece's width and height and where it starts in each source picture.
  const CutGeometry cut = CutBitmapGeometry(rect.left, rect.top, rect.right, rect.bottom);
  // One pair of memory contexts for all the pieces: a window's worth of buttons is cut at
  // start-up, four pieces each.
  winui::MemoryDC from(dc);
  winui::MemoryDC to(dc);
  for (const BitmapCut& piece : cuts) {
    // A piece with no source is skipped before Reset, so its target keeps its old bitmap.
    if (!piece.source) continue;
    // The old target is cleared first, so if the new bitmap cannot be made the target stays empty.
    piece.target->Reset();
    winui::Bitmap bitmap(CreateCompatibleBitmap(dc, cut.width, cut.height));
    if (!bitmap) continue;
    {
      // Both selections end with the inner block, so the bitmap is no longer selected into `to`
      // when it moves into the target.
      winui::Selection fromSelection(from.Get(), piece.source);
      winui::Selection toSelection(to.Get(), bitmap.Get());
      BitBlt(to.Get(), 0, 0, cut.width, cut.height, from.Get(), cut.sourceX, cut.sourceY, SRCCOPY);
    }
    *piece.target = std::move(bitmap);
  }
}

void CutBitmap(HDC dc, winui::Bitmap& target, HBITMAP source, int left, int top, int right, int bottom) {
  CutBitmaps(dc, RECT{left, top, right, bottom}, {{&target, source}});
}

void SetWindowIcons(HWND window, int iconId) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // Loads the icon resource at a square size; if loading fails, the null handle is sent as-is.
  auto icon = [&](int size) {
    return reinterpret_cast<LPARAM>(LoadImageA(instance, MAKEINTRESOURCEA(iconId), IMAGE_ICON, size, size, 0));
  };
  // The big icon uses the system's icon width and the small one uses the small-icon width, both as
  // square sizes.
  SendMessageA(window, WM_SETICON, ICON_BIG, icon(GetSystemMetrics(SM_CXICON)));
  SendMessageA(window, WM_SETICON, ICON_SMALL, icon(GetSystemMetrics(SM_CXSMICON)));
}

void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
  if (!bitmap) return;
  const SIZE size = BitmapSize(bitmap);
  winui::MemoryDC source(dc);
  winui::Selection selection(source.Get(), bitmap);
  BitBlt(dc, x, y, size.cx, size.cy, source.Get(), 0, 0, SRCCOPY);
}

void StretchBitmap(HDC dc, HBITMAP bitmap, const RECT& to) {
  if (!bitmap) return;
  const SIZE size = BitmapSize(bitmap);
  const int width = to.right - to.left;
  const int height = to.bottom - to.top;
  // An empty or inverted target rectangle draws nothing.
  if (width <= 0 || height <= 0) return;
  winui::MemoryDC source(dc);
  winui::Selection selection(source.Get(), bitmap);
  // When the sizes already match, a plain copy avoids stretching.
  if (width == size.cx && height == size.cy) {
    BitBlt(dc, to.left, to.top, width, height, source.Get(), 0, 0, SRCCOPY);
  } else {
    // COLORONCOLOR drops or repeats pixels rather than blending them, which keeps the picture's
    // own colours.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, to.left, to.top, width, height, source.Get(), 0, 0, size.cx, size.cy, SRCCOPY);
  }
}

}  // namespace zuno::skin::win32
