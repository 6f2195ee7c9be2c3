// Start-up, the main loop and shutdown: the libraries, the defaults, the windows,
// the colour display with its notice and the wait for the first click, images and
// idle handling until Quit, the coprocessor warning, and the release of everything.
#include "core/startup.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "cybergraphics.h"
#include "dos.h"
#include "intuition.h"

#include "core/input.h"
#include "core/messages.h"
#include "core/render.h"
#include "core/state.h"
#include "deep/view.h"
#include "core/view.h"
#include "display/info.h"
#include "display/menus.h"
#include "display/windows.h"
#include "fractal/pixels.h"
#include "navigation/history.h"
#include "palette/palette.h"
#include "palette/show.h"
#include "timing/clock.h"
#include "timing/timer.h"

namespace {

// Any code but Quit: the first image is drawn however the wait ended.
constexpr uint16_t CodeFirstImage = CodeCountUp;
constexpr uint32_t ImageMemory = MEMF_FAST | MEMF_CLEAR | MEMF_REVERSE;
constexpr uint32_t LineRasterFlags = BMF_CLEAR | BMF_DISPLAYABLE;

// dos.library is the run-time start-up code's on the original machine; here
// nobody opened it before LibsOpen, so the end of OrviMain closes it again.
bool DosOpenedHere;
uint32_t ImageBufSize;

void Line(RastPort *rp, int32_t x, int32_t y, const char *text) {
  Move(rp, x, y);
  Text(rp, text, static_cast<uint32_t>(std::strlen(text)));
}

void SetRegisters() {
  PDRAAV = {CIAA_PRA};
  DDRAV = {CIAA_DDRA};
  SDRV = {CIAA_SDR};
  POTGOR = {CUSTOM_POTGOR};
}

void SetFirstDefaults() {
  PalOpt = 3;
  Two = 2.0;
  PowerF = 0;
  DeltaP = 0;
  WindowBuf = nullptr;
}

void SetConstants() {
  Pi = 4 * std::atan(1.0);
  TwoPi = Pi * 2;
  PiD2 = Pi / 2;
  Power = 2;
  PowerN = 2.0;
  MltPlr = 128;
}

bool RequiredLibsOpen() {
  const char *missing = !DOSBase         ? "dos.library"
                        : !GfxBase       ? "graphics.library"
                        : !IntuitionBase ? "intuition.library"
                                         : nullptr;
  if (missing) std::printf("Orvi can't start: %s could not be opened!\n", missing);
  return missing == nullptr;
}

void DosClose() {
  if (!DosOpenedHere) return;
  CloseLibrary(DOSBase);
  DOSBase = nullptr;
  DosOpenedHere = false;
}

// What WindowSet found must carry the images: the information window, colours
// for this kind of screen, and on a true-colour screen the colour table.
bool ScreenUsable() {
  if (!InfoWindow) {
    std::printf("Orvi can't start: the information window could not be opened!\n");
    return false;
  }
  if (NumColors == 0) {
    std::printf("Orvi can't start: it has no colours for a screen of depth %u"
                " (true colour needs cybergraphics.library)!\n",
                static_cast<unsigned>(GetBitMapAttr(WBScreen->BitMap, BMA_DEPTH)));
    return false;
  }
  if (NumColors > 256 && !ColorTable32) {
    std::printf("Orvi can't start: there is no memory for the colour table!\n");
    return false;
  }
  return true;
}

void SetStartMagnification() {
  if (WBScreen->Width < 600) MltPlr = 64;
  SetView(XCenter, YCenter, MltPlr);
  LastFactor = Factor;
}

bool OpenDrawingWindow() {
  ScreenSet();
  if (!IntWindow) {
    std::printf("Orvi can't start: the drawing window could not be opened!\n");
    return false;
  }
  WindowToFront(IntWindow);
  return true;
}

bool AllocImageBuffer() {
  uint32_t pixels = static_cast<uint32_t>(WBScreen->Width) * static_cast<uint32_t>(WBScreen->Height);
  ImageBufSize = NumColors <= 256 ? pixels : pixels * 4;
  WindowBuf = static_cast<uint8_t *>(AllocMem(ImageBufSize, ImageMemory));
  if (!WindowBuf) std::printf("Orvi can't start: there is no memory for the image buffer!\n");
  return WindowBuf != nullptr;
}

// The colours the images will use; returns the text position of the notice.
int32_t ShowColours() {
  if (NumColors <= 256) return static_cast<int32_t>(ShowPalette()) - 100;
  GreyPixels(reinterpret_cast<uint32_t *>(WindowBuf), WWidth, WHeight);
  ShowPicPalette();
  WritePixelArray(WindowBuf, 0, 0, static_cast<uint16_t>(4 * WWidth), CWRast,
                  static_cast<uint16_t>(BLeft), static_cast<uint16_t>(BTop), WWidth, WHeight,
                  RECTFMT_ARGB);
  return WHeight - 60;
}

void AllocLineRaster() {
  MWBitMap = AllocBitMap(WBScreen->Width, WBScreen->Height, WDepth, LineRasterFlags,
                         WBScreen->BitMap);
  if (!MWBitMap) std::printf("Couldn't allocate the 1st BitMap!\n");
  InitRastPort(&MainWRast);
  MainWRast.Layer = nullptr;
  MainWRast.BitMap = MWBitMap;
}

void PaletteNotice(int32_t y) {
  if (IntWindow->Width > 320) {
    char text[100];
    std::snprintf(text, sizeof text, "This display shows the %d colors of", PalSize);
    Line(CWRast, 10, y + 15, text);
    Line(CWRast, 10, y + 30, "the palette being used for the");
    Line(CWRast, 10, y + 45, "Mandelbrot Images! The palette for");
    Line(CWRast, 10, y + 60, "this screen may have changed, but will be");
    Line(CWRast, 10, y + 75, "restored when Orvi is done!");
    Move(CWRast, 20, y + 90);
  }
  AllocLineRaster();
  const char *press = "Press Left Mouse Button to Continue!";
  Text(CWRast, press, static_cast<uint32_t>(std::strlen(press)));
  OffMenu(IntWindow, CodePalette);
}

void TrueColourNotice(int32_t y) {
  PalSize = 256;
  if (BPP > 1) {
    OffMenu(IntWindow, CodeSaveIff);
    PalSize = 32768;
    if (SDepth >= 16) PalSize = 65536;
  }
  SetAPen(CWRast, 2);
  char text[100];
  Line(CWRast, 20, y - 17, "This display above shows some of the");
  std::snprintf(text, sizeof text, "nearly %d colors of the palette", PalSize);
  Line(CWRast, 20, y - 2, text);
  Line(CWRast, 20, y + 13, "used for the Mandelbrot Images!");
  Line(CWRast, 20, y + 43, "Press Left Mouse Button to Continue!");
}

void Notice(int32_t y) {
  if (CWFont) SetFont(CWRast, CWFont);
  SetAPen(CWRast, 1);
  Move(CWRast, 10, y + 15);
  if (NumColors <= 256)
    PaletteNotice(y);
  else
    TrueColourNotice(y);
}

// A left click starts the first image; so do Quit and the close gadget. Whatever
// else arrives meanwhile is dropped.
void WaitForClick() {
  MenVal = 0;
  while (MenVal != SELECTDOWN && MenVal != CodeQuit) {
    CheckIntMsg();
    if (IMClass == IDCMP_CLOSEWINDOW) MenVal = CodeQuit;
    Delay(1);
  }
}

void SetStartView() {
  XWidth = WWidth;
  HWidth = XC;
  HHeight = YC;
  SetView(XC, YC, Factor);
  LastX = XCenter;
  LastY = YCenter;
  DeepViewSave();
}

void MainLoop() {
  while (MenVal != CodeQuit) {
    NoteShownView();
    FullSurface();
    while (MenVal == 0 && IMClass == 0) Status();
  }
}

// Everything from the drawing window to the end of the last image; false when
// start-up could not go on.
bool Explore() {
  SetStartMagnification();
  if (!OpenDrawingWindow() || !AllocImageBuffer()) return false;
  int32_t y = ShowColours();
  MaxCnt = 32;
  Notice(y);
  WaitForClick();
  SetStartView();
  WriteStuff();
  ActivateWindow(InfoWindow);
  MenVal = CodeFirstImage;
  MainLoop();
  return true;
}

bool HasCoprocessor() {
  bool fpu = (SysFlag & (AFF_68881 | AFF_68882)) != 0;
  bool cpu = (SysFlag & (AFF_68020 | AFF_68030)) != 0;
  return (fpu && cpu) || (SysFlag & AFF_68040) != 0;
}

void RestoreColours() {
  if (!WBScreen || !OldColorTable) return;
  if (GetBitMapAttr(WBScreen->BitMap, BMA_DEPTH) < 5) return;
  WBScreen->ViewPort.ColorMap->ColorTable = OldColorTable;
  if (NumColors <= 256) RestoreOrigColors();
}

// Releases what start-up obtained, each part only if it was obtained.
void Shutdown() {
  RestoreColours();
  if (MWBitMap) {
    FreeBitMap(MWBitMap);
    MWBitMap = nullptr;
    MainWRast.BitMap = nullptr;
  }
  Delay(25);
  if (NewColorTable) {
    FreeMem(NewColorTable, static_cast<uint32_t>(TableSize));
    NewColorTable = nullptr;
    ColorTable32 = nullptr;
  }
  if (WindowBuf) {
    FreeMem(WindowBuf, ImageBufSize);
    WindowBuf = nullptr;
  }
  ScreensClose();
  CloseTimer();
  LibsClose();
}

void CloseBase(Library *&base) {
  if (!base) return;
  CloseLibrary(base);
  base = nullptr;
}

}  // namespace

void LibsOpen() {
  if (!DOSBase) {
    DOSBase = OpenLibrary("dos.library", 0);
    DosOpenedHere = DOSBase != nullptr;
  }
  DiskfontBase = OpenLibrary("diskfont.library", 0);
  GfxBase = reinterpret_cast<GraphicsLibrary *>(OpenLibrary("graphics.library", 0));
  WarpBase = OpenLibrary("powerpc.library", 14);
  IntuitionBase = OpenLibrary("intuition.library", 0);
  CyberGfxBase = OpenLibrary("cybergraphics.library", 40);
}

void LibsClose() {
  CloseBase(WarpBase);
  CloseBase(DiskfontBase);
  CloseBase(CyberGfxBase);
  if (GfxBase) {
    CloseLibrary(&GfxBase->Lib);
    GfxBase = nullptr;
  }
  CloseBase(IntuitionBase);
}

void ErrorDisplay() {
  SetRast(WBRast, 0);
  SetAPen(WBRast, 1);
  Line(WBRast, 40, 80, "You are running Orvi on an Amiga without a math coprocessor!");
  Line(WBRast, 40, 95, "Although this is probably working, it must be incredibly slow!");
  Line(WBRast, 40, 125, "Please run Orvi on an adequate machine!");
  SetAPen(WBRast, 3);
  Line(WBRast, 40, 155, "Use the Close Gadget to Terminate.");
  WindowToFront(InfoWindow);
  IMClass = 0;
  while (IMClass != IDCMP_CLOSEWINDOW) {
    CheckMsg();
    Delay(1);
  }
}

int OrviMain(int, char **) {
  SetRegisters();
  SetFirstDefaults();
  SysFlag = SysBase->AttnFlags;
  LibsOpen();
  if (!RequiredLibsOpen()) {
    LibsClose();
    DosClose();
    return 1;
  }
  MyTask = FindTask(nullptr);
  OpenTimer();
  ClockGet();
  CPUStuff();
  SetConstants();
  WindowSet();
  // A machine that reports no processor at all only gets the warning.
  bool started = ScreenUsable() && (SysFlag == 0 || Explore());
  if (started && !HasCoprocessor()) ErrorDisplay();
  Shutdown();
  DosClose();
  return started ? 0 : 1;
}
