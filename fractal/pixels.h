// Pixel colouring, the pointers into the image buffer (display/image.h) and the
// line raster. Start-up allocates the raster through the calls below and the
// render driver rewinds the pixel pointers; the kernels move them along a row.
//
// Names:
//   PixelBuf    where PlotIt puts the next pen (palette screens: one row)
//   LPixelBuf   where the kernels put the next true-colour pixel
//   xtemp       the column of the pixel being computed
//   MWBitMap,   the off-screen line raster of palette screens, through which
//   MainWRast   a row of pens goes to the drawing window
#pragma once
#include <cstdint>

#include "graphics.h"

extern uint8_t *PixelBuf;
extern uint32_t *LPixelBuf;
extern int32_t xtemp;
extern BitMap *MWBitMap;
extern RastPort MainWRast;

// The line raster like the screen's bitmap; a message when there is no memory
// (the rows then go out pixel by pixel).
void AllocLineRaster(uint32_t width, uint32_t height, uint32_t depth, BitMap *friendBitMap);
void FreeLineRaster();
// The next pen goes to the start of the image buffer (a new image or row), and
// so does the next true-colour pixel (a new image).
void RewindPens();
void RewindColours();
// The next row's pens and true-colour pixels go to the caller's buffers instead
// (the images the program makes for callers, a row at a time).
void PixelsInto(uint8_t *pens, uint32_t *colours);

void PlotIt(uint16_t index);
void GreyPixels(uint32_t *buffer, uint32_t width, uint32_t height);
