// Save Image (bmp): an 8-bit file on palette screens, a 24-bit file on true colour.
#include "files/bmp.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "cybergraphics.h"

#include "display/windows.h"
#include "files/iff.h"
#include "fractal/pixels.h"
#include "palette/palette.h"
#include "shared/screen.h"

uint8_t *BmpHead;
uint32_t BmpHeadSize;
uint8_t *BmpRow;
uint32_t BmpRowSize;

uint32_t LongSwap(uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

void StorePalette(uint8_t *dest) {
  for (int n = 0; n < 256; n++) {
    uint16_t word = PenWord(n);
    *dest++ = static_cast<uint8_t>((word & 0xF) * 17);
    *dest++ = static_cast<uint8_t>(((word >> 4) & 0xF) * 17);
    *dest++ = static_cast<uint8_t>(((word >> 8) & 0xF) * 17);
    *dest++ = 0;
  }
}

// Little-endian, as every number of the file is.
static uint8_t *PutSwapped(uint8_t *dest, uint32_t value) { return PutLong(dest, LongSwap(value)); }

uint32_t BmpRowLength(uint32_t bits, uint32_t width) { return (width * bits / 8 + 3) & ~3u; }

void BuildBmpHeader(uint8_t *head, uint32_t bits, uint32_t width, uint32_t height) {
  const uint32_t headSize = bits == 8 ? BmpPaletteHead : BmpPlainHead;
  const uint32_t imageLength = BmpRowLength(bits, width) * height;
  uint8_t *p = head;
  *p++ = 'B';
  *p++ = 'M';
  p = PutSwapped(p, imageLength + headSize);
  p = PutSwapped(p, 0);
  p = PutSwapped(p, headSize);
  p = PutSwapped(p, 40);
  p = PutSwapped(p, width);
  p = PutSwapped(p, height);
  p = PutSwapped(p, bits << 16 | 1);  // planes 1, then the bits per pixel
  p = PutSwapped(p, 0);
  p = PutSwapped(p, imageLength);
  for (int i = 0; i < 4; i++) p = PutSwapped(p, 0);
  if (bits == 8) StorePalette(p);
}

static void FreeStorage() {
  if (BmpRow) FreeMem(BmpRow, BmpRowSize);
  if (BmpHead) FreeMem(BmpHead, BmpHeadSize);
  BmpRow = BmpHead = nullptr;
  CloseTmpRast();
}

// The row buffer holds a file row and 4 bytes more, and at least what the row
// read of pens needs. Without the off-screen line raster the pens are read
// through a one-row bitmap of the save's own.
static bool GetStorage(uint32_t bits, uint32_t rowLength) {
  BmpHead = static_cast<uint8_t *>(AllocMem(BmpHeadSize, MEMF_FAST | MEMF_CLEAR | MEMF_REVERSE));
  if (!BmpHead) {
    std::printf("Couldn't allocate memory for the header\n");
    return false;
  }
  BmpRowSize = std::max(rowLength + 4, RowArraySize());
  BmpRow = static_cast<uint8_t *>(AllocMem(BmpRowSize, MEMF_FAST | MEMF_CLEAR | MEMF_REVERSE));
  if (!BmpRow) {
    std::printf("Couldn't allocate memory for the image!\n");
    return false;
  }
  if (bits == 8 && !MainWRast.BitMap && !OpenTmpRast()) {
    std::printf("Couldn't allocate the 1st BitMap!\n");
    return false;
  }
  return true;
}

static void ReadRow(uint32_t bits, int32_t r) {
  const uint32_t x = static_cast<uint32_t>(BLeft);
  const uint32_t y = static_cast<uint16_t>(BTop + r);
  if (bits == 8) {
    ReadPixelLine8(CWRast, x, y, WWidth, BmpRow, MainWRast.BitMap ? &MainWRast : &VTmpRast);
    return;
  }
  ReadPixelArray(BmpRow, 0, 0, static_cast<uint16_t>(3 * WWidth), CWRast, static_cast<uint16_t>(x),
                 static_cast<uint16_t>(y), WWidth, 1, RECTFMT_RGB);
  for (int32_t i = 0; i < WWidth; i++) std::swap(BmpRow[3 * i], BmpRow[3 * i + 2]);
}

// Bottom row first; the file stops at the first failed write. The pad bytes are
// cleared after the read, whatever the read left behind the row.
static void WriteRows(RastPort *progress, uint32_t bits, uint32_t rowLength) {
  const uint32_t rowBytes = static_cast<uint32_t>(WWidth) * bits / 8;
  for (int32_t r = WHeight - 1; r >= 0; r--) {
    ReadRow(bits, r);
    for (uint32_t i = rowBytes; i < rowLength; i++) BmpRow[i] = 0;
    if (WriteFile(BmpRow, static_cast<int32_t>(rowLength)) != 0) return;
    DisLine(progress, "Line ", r);
  }
}

static const char *BmpName(int depth) {
  if (BPP != 1) return "Mand.bmp";
  if (depth == 4) return "Mand4.bmp";
  return depth == 5 ? "Mand5.bmp" : "Mand8.bmp";
}

void SaveBMP() {
  const char *name = BmpName(GetBitMapAttr(CWRast->BitMap, BMA_DEPTH));
  const uint32_t bits = BPP == 1 ? 8 : 24;
  BmpHeadSize = bits == 8 ? BmpPaletteHead : BmpPlainHead;
  const uint32_t rowLength = BmpRowLength(bits, static_cast<uint32_t>(WWidth));
  Window *saving = nullptr;
  if (GetStorage(bits, rowLength) && (saving = OpenSaving())) {
    BuildBmpHeader(BmpHead, bits, static_cast<uint32_t>(WWidth), static_cast<uint32_t>(WHeight));
    if (OpenWrite(name) == 0) {
      if (WriteFile(BmpHead, static_cast<int32_t>(BmpHeadSize)) == 0)
        WriteRows(saving->RPort, bits, rowLength);
      CloseWrite();
    }
    CloseWindow(saving);
  }
  FreeStorage();
}
