// The colours shown before the first image, and the screen's colours put back at
// shutdown.
#include "display/colours.h"

#include <algorithm>

#include "graphics.h"
#include "intuition.h"

#include "display/image.h"
#include "display/windows.h"
#include "palette/palette.h"
#include "shared/screen.h"

namespace {

constexpr uint32_t HighestPen = 255;
constexpr uint16_t PicEntries = 12288;

}  // namespace

uint16_t ShowPalette() {
  uint32_t pen = NumColors == 16 ? 0 : 4;
  // A screen without a colour count has no TopCol to stop at.
  uint32_t last = std::min(TopCol, HighestPen);
  int32_t x = BLeft, y = BTop;
  while (pen < last) {
    SetAPen(CWRast, pen);
    RectFill(CWRast, x, y, x + 16, y + 16);
    if (x > WWidth - 80) {
      x = BLeft - 16;
      y += 17;
    }
    x += 16;
    // Pens 17 to 19 are the screen's own; images never use them.
    pen = pen == 16 ? 20 : pen + 1;
  }
  SetAPen(CWRast, pen);
  RectFill(CWRast, x, y, x + 16, y + 16);
  return static_cast<uint16_t>(y);
}

uint16_t ShowPicPalette() {
  if (BPP == 1) return ShowPalette();
  uint16_t x = 20, y = 2, i = 0;
  while (i < PicEntries && y + 20 < IntWindow->Height) {
    MyFill(i, x, y, x + 4, y + 4);
    x += 4;
    i += 2;
    if (x + 40 > IntWindow->Width) {
      x = 20;
      y += 4;
    }
  }
  return y;
}

void MyFill(uint16_t index, uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) {
  for (uint16_t y = y0; y < y1; ++y)
    for (uint16_t x = x0; x < x1; ++x) TruePixel(x, y, index);
}

void TruePixel(uint16_t x, uint16_t y, uint16_t index) {
  if (!WindowBuf || !ColorTable32) return;
  uint32_t *pixels = reinterpret_cast<uint32_t *>(WindowBuf);
  pixels[static_cast<uint32_t>(y) * static_cast<uint16_t>(WWidth) + x] = ColorTable32[index];
}

void RestoreOrigColors() {
  if (!OldColorTable) return;
  // The screen's own table holds only the pens of its colour map.
  uint32_t count = std::min<uint32_t>(NumColors, WBScreen->ViewPort.ColorMap->Count);
  for (uint32_t pen = 0; pen < count; ++pen)
    MySetRGB(static_cast<uint16_t>(pen), OldColorTable[pen]);
}

void MySetRGB(uint16_t pen, uint16_t word) {
  SetRGB4(&WBScreen->ViewPort, pen, word >> 8 & 0xF, word >> 4 & 0xF, word & 0xF);
}
