// Pens drawn into and read out of a rastport: rectangles, whole rastports, single
// pixels and rows of pens.
#include <algorithm>
#include <string>

#include "graphics.h"
#include "internal.h"
#include "surface.h"

using host::Drawing;

void RectFill(RastPort *rp, int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax) {
  Drawing draw(rp, true, "RectFill");
  if (!draw.Valid()) return;
  int x0 = xMin, y0 = yMin, x1 = xMax, y1 = yMax;
  if (!draw.Clip(x0, y0, x1, y1)) return;
  // The Saving window's progress box is filled once for every row saved.
  host::Surface *surface = draw.Pixels().Backing();
  if (surface && !draw.Complementing()) {
    surface->FillBox(x0, y0, x1, y1, draw.Fg());
  } else {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) draw.Put(x, y, draw.Fg());
  }
  draw.Changed(x0, y0, x1, y1);
}

void SetRast(RastPort *rp, uint32_t pen) {
  Drawing draw(rp, true, "SetRast");
  if (!draw.Valid()) return;
  host::Canvas &pixels = draw.Pixels();
  pixels.Fill(pixels.ValueOfPen(static_cast<int>(pen & 0xFF)));
  if (pixels.Width() > 0 && pixels.Height() > 0)
    draw.Changed(0, 0, pixels.Width() - 1, pixels.Height() - 1);
}

int32_t ReadPixel(RastPort *rp, int32_t x, int32_t y) {
  Drawing draw(rp, false, "ReadPixel");
  if (!draw.Valid() || !draw.Pixels().HasPens() || !draw.Pixels().Contains(x, y)) return -1;
  return static_cast<int32_t>(draw.Pixels().Value(x, y));
}

int32_t WritePixel(RastPort *rp, int32_t x, int32_t y) {
  Drawing draw(rp, true, "WritePixel");
  if (!draw.Valid() || !draw.Pixels().Contains(x, y)) return -1;
  draw.Put(x, y, draw.Fg());
  draw.Changed(x, y, x, y);
  return 0;
}

namespace {

// The row operations need a temporary rastport with a bitmap, as the platform's
// do; a program that forgets it is told, and nothing is moved.
bool RowArgumentsSound(const char *operation, const uint8_t *array, const RastPort *tempRP) {
  if (!tempRP || !tempRP->BitMap) {
    host::ReportFault(std::string(operation) + " without a temporary rastport with a bitmap");
    return false;
  }
  if (!array) {
    host::ReportFault(std::string(operation) + " without a pen array");
    return false;
  }
  return true;
}

}  // namespace

// Pixels outside the rastport, and pixels of true-colour bitmaps, which have no
// pens, read as pen 0. The result is the number of pens read.
int32_t ReadPixelLine8(RastPort *rp, uint32_t xStart, uint32_t yStart, uint32_t width,
                       uint8_t *array, RastPort *tempRP) {
  if (!RowArgumentsSound("ReadPixelLine8", array, tempRP)) return 0;
  Drawing draw(rp, false, "ReadPixelLine8");
  if (!draw.Valid()) return 0;
  const host::Canvas &pixels = draw.Pixels();
  const host::Surface *surface = pixels.Backing();
  if (surface) {
    // Whole rows: the image saves read every row of the drawing area so.
    const uint32_t w = uint32_t(pixels.Width());
    const bool inside = surface->IsPen() && xStart < w && yStart < uint32_t(pixels.Height());
    const uint32_t count = inside ? std::min(width, w - xStart) : 0;
    if (count > 0)
      surface->PenRow(static_cast<int>(xStart), static_cast<int>(yStart), array,
                      static_cast<int>(count));
    std::fill(array + count, array + width, uint8_t{0});
    return static_cast<int32_t>(count);
  }
  int32_t count = 0;
  for (uint32_t i = 0; i < width; ++i) {
    const int64_t x = int64_t{xStart} + i;
    const bool there = x < pixels.Width() && yStart < uint32_t(pixels.Height());
    array[i] = there ? static_cast<uint8_t>(pixels.Value(static_cast<int>(x), static_cast<int>(yStart))) : 0;
    count += there;
  }
  return count;
}

// On true-colour bitmaps each pen is drawn in its colour. The result is the
// number of pixels written.
int32_t WritePixelLine8(RastPort *rp, uint32_t xStart, uint32_t yStart, uint32_t width,
                        uint8_t *array, RastPort *tempRP) {
  if (!RowArgumentsSound("WritePixelLine8", array, tempRP)) return 0;
  Drawing draw(rp, true, "WritePixelLine8");
  if (!draw.Valid()) return 0;
  host::Canvas &pixels = draw.Pixels();
  if (yStart >= uint32_t(pixels.Height()) || xStart >= uint32_t(pixels.Width())) return 0;
  const int x0 = static_cast<int>(xStart), y = static_cast<int>(yStart);
  const int n = static_cast<int>(std::min<uint32_t>(width, uint32_t(pixels.Width() - x0)));
  host::Surface *surface = pixels.Backing();
  if (surface && surface->IsPen())
    surface->SetPenRow(x0, y, array, n);
  else
    for (int i = 0; i < n; ++i) pixels.SetValue(x0 + i, y, pixels.ValueOfPen(array[i]));
  if (n > 0) draw.Changed(x0, y, x0 + n - 1, y);
  return n;
}
