#include "core/render.h"

#include <cstdio>
#include <cstring>

#include "cybergraphics.h"
#include "status.h"

#include "core/deep_line.h"
#include "core/input.h"
#include "display/image.h"
#include "display/windows.h"
#include "fractal/dispatch.h"
#include "fractal/pixels.h"
#include "fractal/stream.h"
#include "input/messages.h"
#include "palette/palette.h"
#include "shared/precision.h"
#include "shared/iteration.h"
#include "shared/view.h"
#include "timing/timer.h"

bool (*BetweenLineCheck)() = LineCheck;

LineKernel ChooseKernel() {
  if (const LineKernel deep = DeepLineKernel()) return deep;
  const LineKernel integer = PowerF != 0.0 ? nullptr : IntegerPowerKernel(Power);
  return integer ? integer : FncFnd;
}

void DisCnt() {
  static char text[32];
  Move(WBRast, 160, 19 * TFHeight);
  SetAPen(WBRast, 2);
  // The blanks overwrite what a longer number left behind.
  std::snprintf(text, sizeof text, "Working on line %d.        ", static_cast<int>(ytemp));
  Text(WBRast, text, static_cast<uint32_t>(std::strlen(text)));
}

namespace {

// Without the off-screen bitmap the whole-row write has no temporary raster:
// the row goes out pixel by pixel, in the plain pen mode, and the window's
// rastport is left as it was found.
void WriteRowByPixels(RastPort *rp, int32_t x0, int32_t y, int32_t width) {
  uint8_t pen = rp->FgPen;
  uint8_t mode = rp->DrawMode;
  SetDrMd(rp, JAM1);
  for (int32_t i = 0; i < width; ++i) {
    SetAPen(rp, WindowBuf[i]);
    WritePixel(rp, x0 + i, y);
  }
  SetAPen(rp, pen);
  SetDrMd(rp, mode);
}

// A window made smaller during an image keeps the image's old size until its new
// size is read; what lies beyond its inner area now would paint over its right
// and bottom borders and the size gadget, which nothing draws again.
int32_t ShownWidth() {
  const int32_t inner = IntWindow->Width - IntWindow->BorderLeft - IntWindow->BorderRight;
  return inner < WWidth ? inner : WWidth;
}

int32_t ShownHeight() {
  const int32_t inner = IntWindow->Height - IntWindow->BorderTop - IntWindow->BorderBottom;
  return inner < WHeight ? inner : WHeight;
}

void WriteRow(uint16_t bl, uint16_t bt) {
  RastPort *rp = IntWindow->RPort;
  const int32_t width = ShownWidth();
  if (ytemp >= ShownHeight()) return;
  uint32_t y = bt + static_cast<uint32_t>(ytemp);
  if (MainWRast.BitMap)
    WritePixelLine8(rp, bl, y, static_cast<uint32_t>(width), WindowBuf, &MainWRast);
  else
    WriteRowByPixels(rp, bl, static_cast<int32_t>(y), width);
}

void ShowTime() {
  std::snprintf(MyStringBuf, sizeof MyStringBuf,
                "Time to generate last complete image was %e seconds.", ElTime);
  SetAPen(WBRast, 1);
  Move(WBRast, 20, InfoWindow->Height - 20);
  Text(WBRast, MyStringBuf, static_cast<uint32_t>(std::strlen(MyStringBuf)));
}

}  // namespace

void ComputeLine() { ChooseKernel()(LineY(ytemp)); }

void FullSurface() {
  const uint16_t bl = static_cast<uint8_t>(IntWindow->BorderLeft);
  const uint16_t bt = static_cast<uint8_t>(IntWindow->BorderTop);
  const bool palette = NumColors <= 256;
  SetRow(NearEdge);
  BeginImage();
  RewindPens();
  RewindColours();
  TimeStart();
  HostImageFacts(PowerN, MaxCnt, Factor);
  HostImageStarts(FarEdge, DeepLineKernel()    ? HostImageKind::Deep
                           : DoublesHoldView() ? HostImageKind::Doubles
                                               : HostImageKind::BeyondDoubles);

  while (ytemp < FarEdge) {
    HostImageLine(ytemp);
    ComputeLine();
    // An abandoned image does not write the line it has just computed. The
    // next image starts at the top, so the rows the workers compute ahead are
    // of no use: they leave them now rather than hold up what comes next (the
    // program's ending, say).
    if (BetweenLineCheck()) {
      CloseStream();
      return;
    }
    if (palette) {
      WriteRow(bl, bt);
      RewindPens();
    }
    SetRow(ytemp + 1);
    if ((ytemp & 63) == 0 && MaxCnt > 256) DisCnt();
  }

  TimeElapsed();
  HostImageDone();
  if (!palette) {
    WritePixelArray(WindowBuf, 0, 0, static_cast<uint16_t>(4 * WWidth), IntWindow->RPort, bl,
                    bt, static_cast<uint16_t>(ShownWidth()), static_cast<uint16_t>(ShownHeight()),
                    RECTFMT_ARGB);
    RewindColours();
  }
  ShowTime();
  ClearMailbox();
}
