// The one public screen: its record, colour map, composed picture and title bar.
#include "screen.h"

#include <cstring>
#include <new>
#include <string>

#include "internal.h"

namespace host {
namespace {

std::unique_ptr<Display> gDisplay;

const char kScreenTitle[] = "Orvi Desktop";

bool ValidDepth(int depth) {
  return (depth >= 4 && depth <= 8) || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

// Palette screens are ordinary high-resolution modes (interlaced from 400 lines);
// never the HAM or EHB bits, which image readers would obey.
uint16_t ViewModes(int height) { return height >= 400 ? 0x8004 : 0x8000; }

// Palette depths use the view modes as their ID; deeper ones put the depth in the low bits, so 24
// gives 0x40000018.
uint32_t ModeId(int height, int depth) {
  if (depth <= 8) return ViewModes(height);
  return 0x40000000u | static_cast<uint32_t>(depth);
}

// Paints only the title's own bitmap; it reaches the picture when its area is composed. The last
// of the bar's rows is a line in pen 1.
void DrawScreenTitle(Display &d) {
  RastPort *rp = &d.titleRp;
  int w = d.screen.Width;
  SetDrMd(rp, JAM1);
  SetAPen(rp, 2);
  RectFill(rp, 0, 0, w - 1, kBarHeight - 2);
  SetAPen(rp, 1);
  RectFill(rp, 0, kBarHeight - 1, w - 1, kBarHeight - 1);
  Move(rp, 4, 7);
  Text(rp, kScreenTitle, static_cast<uint32_t>(std::strlen(kScreenTitle)));
}

void FreeBitMapIfAny(BitMap *bm) {
  if (bm) DestroySurfaceBitMap(bm);
}

// Copes with a display only partly set up. The colour map is withdrawn from drawing before it is
// destroyed, so no pen lookup can reach a freed one. Windows are not closed here; DestroyScreen
// does that first.
void FreeDisplay(Display &d) {
  FreeBitMapIfAny(d.backdropRow);
  FreeBitMapIfAny(d.titleBitmap);
  FreeBitMapIfAny(d.bitmap);
  SetDisplayColorMap(nullptr);
  if (d.screen.ViewPort.ColorMap) DestroyColorMap(d.screen.ViewPort.ColorMap);
}

// False when a part of the screen could not be had (no memory); what was had is
// freed by FreeDisplay.
bool SetUpDisplay(Display &d, int width, int height, int depth) {
  d.font = TextAttr{"topaz.font", 8, 0, 0};
  Screen &s = d.screen;
  s.Width = static_cast<int16_t>(width);
  s.Height = static_cast<int16_t>(height);
  s.Title = kScreenTitle;
  s.BarHeight = kBarHeight - 1;
  s.WBorTop = kBorderTop;
  s.WBorLeft = kBorderLeft;
  s.WBorRight = kBorderRight;
  s.WBorBottom = kBorderBottom;
  s.Font = &d.font;
  s.DetailPen = 0;
  s.BlockPen = 1;
  // Depth 5 gives 32 pens; true-colour screens get 256, one for each value of an 8-bit pen.
  int pens = depth <= 8 ? 1 << depth : 256;
  s.ViewPort.ColorMap = CreateColorMap(pens, ModeId(height, depth));
  s.ViewPort.Modes = ViewModes(height);
  // Must come before the InitRastPort calls, whose SetAPen and SetBPen look up their colours in
  // this map.
  SetDisplayColorMap(s.ViewPort.ColorMap);

  d.bitmap = CreateSurfaceBitMap(width, height, depth);
  s.BitMap = d.bitmap;
  InitRastPort(&s.RastPort);
  s.RastPort.Layer = nullptr;
  s.RastPort.BitMap = d.bitmap;

  d.titleBitmap = CreateSurfaceBitMap(width, kBarHeight, depth);
  InitRastPort(&d.titleRp);
  d.titleRp.BitMap = d.titleBitmap;
  d.backdropRow = CreateSurfaceBitMap(width, 1, depth);
  return s.ViewPort.ColorMap && d.bitmap && d.titleBitmap && d.backdropRow;
}

}  // namespace

Display *TheDisplay() { return gDisplay.get(); }

Box ScreenBox() {
  if (!gDisplay) return {};
  return {0, 0, gDisplay->screen.Width, gDisplay->screen.Height};
}

// Needs an existing screen: unlike the size functions below, it does not check.
uint32_t PenRaw(int pen) {
  const Surface &s = *gDisplay->bitmap->Storage;
  if (s.IsPen()) return static_cast<uint32_t>(pen);
  return Quantize(s.Kind(), PenRgb(gDisplay->screen.ViewPort.ColorMap, pen));
}

bool CreateScreen(int width, int height, int depth, std::string &error) {
  if (gDisplay) {
    error = "the screen exists already";
    return false;
  }
  if (!ValidDepth(depth)) {
    error = "a screen depth must be 4 to 8, 15, 16, 24 or 32";
    return false;
  }
  // The upper limit also keeps both sizes within the int16_t fields of Screen.
  if (width < 64 || height < 32 || width > 16384 || height > 16384) {
    error = "a screen must be 64 x 32 to 16384 x 16384 pixels";
    return false;
  }
  auto d = std::make_unique<Display>();
  bool made = false;
  // A thrown bad_alloc leaves made false, so it ends in the same clean-up as a part that came back
  // null.
  try {
    made = SetUpDisplay(*d, width, height, depth);
  } catch (const std::bad_alloc &) {
  }
  if (!made) {
    FreeDisplay(*d);
    error = "not enough memory for a screen of " + std::to_string(width) + " x " +
            std::to_string(height) + " x " + std::to_string(depth);
    return false;
  }
  // Published only when complete; until here a failure leaves TheDisplay() null and a later call
  // may try again.
  gDisplay = std::move(d);
  DrawScreenTitle(*gDisplay);
  ComposeBox(ScreenBox());
  return true;
}

// The menu and windows go while the display still exists, as closing them works on its state. The
// loop relies on CloseWindow taking the window out of the list.
void DestroyScreen() {
  if (!gDisplay) return;
  HideMenu();
  while (!gDisplay->windows.empty()) CloseWindow(&gDisplay->windows.back()->window);
  FreeDisplay(*gDisplay);
  gDisplay.reset();
}

// Without a screen these give 0, so boxes clipped to the screen come out empty.
int ScreenWidth() { return gDisplay ? gDisplay->screen.Width : 0; }
int ScreenHeight() { return gDisplay ? gDisplay->screen.Height : 0; }
int ScreenDepth() { return gDisplay ? gDisplay->bitmap->Storage->Depth() : 0; }

BitMap *ScreenBitMap() { return gDisplay ? gDisplay->bitmap : nullptr; }

}  // namespace host
