#include "fractal/pixels.h"

#include <cstdio>

#include "exec.h"

#include "display/image.h"
#include "palette/palette.h"
#include "shared/iteration.h"

uint8_t *PixelBuf;
uint32_t *LPixelBuf;
int32_t xtemp;
BitMap *MWBitMap;
RastPort MainWRast;

namespace {

constexpr uint32_t LineRasterFlags = BMF_CLEAR | BMF_DISPLAYABLE;

}  // namespace

void AllocLineRaster(uint32_t width, uint32_t height, uint32_t depth, BitMap *friendBitMap) {
  MWBitMap = AllocBitMap(width, height, depth, LineRasterFlags, friendBitMap);
  if (!MWBitMap) std::printf("Couldn't allocate the 1st BitMap!\n");
  InitRastPort(&MainWRast);
  MainWRast.Layer = nullptr;
  MainWRast.BitMap = MWBitMap;
}

void FreeLineRaster() {
  if (!MWBitMap) return;
  FreeBitMap(MWBitMap);
  MWBitMap = nullptr;
  MainWRast.BitMap = nullptr;
}

void RewindPens() { PixelBuf = WindowBuf; }

void RewindColours() { LPixelBuf = reinterpret_cast<uint32_t *>(WindowBuf); }

namespace {

// Pens 0-3 belong to the screen's own colours on every palette but the
// 16-colour one. A screen of fewer than 16 pens gets the whole range, so the
// span never drops below 1 where there are two pens or more.
struct PenRange {
  int32_t lo, hi;
};

PenRange RangeFor(uint32_t colors) {
  if (colors <= 16) return {0, static_cast<int32_t>(colors) - 1};
  return {4, static_cast<int32_t>(colors) - 1};
}

}  // namespace

void PlotIt(uint16_t index) {
  PenRange r = RangeFor(NumColors);
  int32_t span = r.hi - r.lo;
  int32_t pen;
  if (span < 1) {
    pen = 0;
  } else if (index == NeverEscaped) {
    pen = r.hi;
  } else {
    // The same as subtracting the span while the index is above it.
    int32_t reduced = index;
    if (reduced > span) reduced = (reduced - 1) % span + 1;
    pen = reduced + r.lo;
  }
  // Pens 17-19 are taken by the pointer's colours.
  if (pen >= 17 && pen <= 19) pen += 3;
  *PixelBuf++ = static_cast<uint8_t>(pen);
}

void GreyPixels(uint32_t *buffer, uint32_t width, uint32_t height) {
  uint64_t count = static_cast<uint64_t>(width) * height;
  for (uint64_t i = 0; i < count; ++i) buffer[i] = 0x00AAAAAA;
}

void PixelsInto(uint8_t *pens, uint32_t *colours) {
  PixelBuf = pens;
  LPixelBuf = colours;
}
