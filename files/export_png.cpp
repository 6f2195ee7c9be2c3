// Export PNG: the drawing area and its view.
#include "files/export_png.h"

#include <cstdio>

#include "cybergraphics.h"
#include "dos.h"
#include "exec.h"
#include "graphics.h"

#include "deep/view.h"
#include "display/windows.h"
#include "files/iff.h"
#include "files/view_text.h"
#include "formats/png.h"
#include "fractal/pixels.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/precision.h"
#include "shared/screen.h"
#include "shared/view.h"

namespace {

// The palette option of the first image, from which the view counts its steps.
constexpr int FirstPalette = 3;
constexpr uint32_t RowMemory = MEMF_FAST | MEMF_CLEAR | MEMF_REVERSE;

uint8_t *RowBuf;  // the pens of a row, then its R G B bytes
uint32_t RowBufSize;

PictureView ShownView() {
  PictureView view;
  view.xCenter = XCenter;
  view.yCenter = YCenter;
  view.factor = Factor;
  view.centreX = HWidth;
  view.centreY = HHeight;
  view.count = MaxCnt;
  view.power = Power;
  view.powerF = PowerF;
  view.palette = (PalOpt + 6 - FirstPalette) % 6;
  view.depth = static_cast<int>(GetBitMapAttr(WBScreen->BitMap, BMA_DEPTH));
  // Past the precision of doubles the picture is the view held deep's, which
  // the doubles alone would not draw again.
  if (!DoublesHoldView())
    DeepViewCentre({XCenter, YCenter, Factor}, WWidth >> 1, WHeight >> 1, view.deep.re,
                   view.deep.im, view.deep.mag);
  return view;
}

// Row r of the drawing area as R G B after the pens.
const uint8_t *ReadRgbRow(int32_t r) {
  uint8_t *pens = RowBuf, *rgb = RowBuf + RowArraySize();
  const uint16_t y = static_cast<uint16_t>(BTop + r);
  if (BPP != 1) {
    ReadPixelArray(rgb, 0, 0, static_cast<uint16_t>(3 * WWidth), CWRast,
                   static_cast<uint16_t>(BLeft), y, WWidth, 1, RECTFMT_RGB);
    return rgb;
  }
  ReadPixelLine8(CWRast, BLeft, y, WWidth, pens, MainWRast.BitMap ? &MainWRast : &VTmpRast);
  for (int32_t i = 0; i < WWidth; i++) {
    const uint16_t word = PenWord(pens[i]);
    rgb[3 * i] = static_cast<uint8_t>(((word >> 8) & 0xF) * 17);
    rgb[3 * i + 1] = static_cast<uint8_t>(((word >> 4) & 0xF) * 17);
    rgb[3 * i + 2] = static_cast<uint8_t>((word & 0xF) * 17);
  }
  return rgb;
}

bool GetStorage() {
  RowBufSize = 4 * RowArraySize();
  RowBuf = static_cast<uint8_t *>(AllocMem(RowBufSize, RowMemory));
  if (!RowBuf) std::printf("Couldn't allocate memory for the image!\n");
  if (RowBuf && BPP == 1 && !MainWRast.BitMap && !OpenTmpRast()) {
    std::printf("Couldn't allocate the 1st BitMap!\n");
    return false;
  }
  return RowBuf != nullptr;
}

void FreeStorage() {
  if (RowBuf) FreeMem(RowBuf, RowBufSize);
  RowBuf = nullptr;
  CloseTmpRast();
}

// The file stops at the first failed write, which WriteFile reports; a PNG
// that cannot be made is reported here, and both leave nothing.
void WriteImage() {
  std::string error;
  auto sink = [](const uint8_t *bytes, size_t count) {
    return WriteFile(bytes, static_cast<int32_t>(count)) == 0;
  };
  PngWriter *png = PngBegin(WWidth, WHeight, ViewChunks(ShownView()), ScreenPacking(), sink, error);
  for (int32_t r = 0; png && r < WHeight && !WriteFault; r++) PngRow(png, ReadRgbRow(r));
  const bool whole = png && PngEnd(png, error);
  if (!whole && !WriteFault) {
    std::printf("Couldn't write %s: %s! Nothing was saved.\n", FileName, error.c_str());
    WriteFault = true;
  }
}

}  // namespace

void ExportPng() {
  char name[32];
  if (GetStorage() && OpenWriteNumbered("Mand-", ".png", name, sizeof name) == 0) {
    WriteImage();
    CloseWrite();
  }
  FreeStorage();
}
