// Bitmaps of the skin: loading them from the program's resources, turning a mask into a
// window region (`BitmapToRegion`) and cutting control faces out of page pictures
// (`CutBitmap`).
#pragma once

#include <windows.h>

#include <initializer_list>

#include "winui/gdi.h"

namespace zuno::skin::win32 {

// A bitmap resource of the program, or an empty bitmap when it does not load.
winui::Bitmap LoadBitmapResource(int id);
SIZE BitmapSize(HBITMAP bitmap);

// The region of the pixels of `bitmap` that are not within tolerance of the key colour
// (platform colour values). Empty when there is no bitmap or the work images cannot be made.
winui::Region BitmapToRegion(HBITMAP bitmap, COLORREF key, COLORREF tolerance);

// Cuts a window to the region of a mask (see BitmapToRegion) and redraws it; the window system
// owns the region from then on. Without a region the window keeps its rectangle.
void ShapeWindow(HWND window, HBITMAP mask, COLORREF key);

// Replaces `target` with a copy of the source's pixels from (left, top), of size
// (right − left) × (bottom − top), compatible with `dc`. Does nothing without a source.
void CutBitmap(HDC dc, winui::Bitmap& target, HBITMAP source, int left, int top, int right, int bottom);
// Several pieces at one rectangle, each out of its own picture (none: no piece).
struct BitmapCut {
  winui::Bitmap* target;
  HBITMAP source;
};
void CutBitmaps(HDC dc, const RECT& rect, std::initializer_list<BitmapCut> cuts);

// Gives a window the program's icon resource `iconId` as its big and small icons.
void SetWindowIcons(HWND window, int iconId);

// Copies a whole bitmap to (x, y) of a device context.
void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y);
// Stretches a whole bitmap over a rectangle (a part S × S is copied unchanged).
void StretchBitmap(HDC dc, HBITMAP bitmap, const RECT& to);

}  // namespace zuno::skin::win32
