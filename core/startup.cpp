// Start-up, the main loop and shutdown: the libraries, the defaults, the windows,
// the colour display with its notice and the wait for the first click, images and
// idle handling until Quit, the coprocessor warning, and the release of everything.
#include "core/startup.h"

#include <cstdio>
#include <cstring>

#include "cybergraphics.h"
#include "dos.h"
#include "intuition.h"

#include "core/deep_line.h"
#include "core/input.h"
#include "core/render.h"
#include "display/colours.h"
#include "display/image.h"
#include "display/info.h"
#include "display/menus.h"
#include "display/windows.h"
#include "files/prm.h"
#include "fractal/pixels.h"
#include "input/messages.h"
#include "navigation/history.h"
#include "palette/palette.h"
#include "shared/screen.h"
#include "shared/start.h"
#include "shared/system.h"
#include "timing/clock.h"
#include "timing/timer.h"

namespace {

// Any code but Quit: the first image is drawn however the wait ended.
constexpr uint16_t CodeFirstImage = CodeCountUp;

void Line(RastPort *rp, int32_t x, int32_t y, const char *text) {
  Move(rp, x, y);
  Text(rp, text, static_cast<uint32_t>(std::strlen(text)));
}

bool RequiredLibsOpen() {
  const char *missing = !DOSBase         ? "dos.library"
                        : !GfxBase       ? "graphics.library"
                        : !IntuitionBase ? "intuition.library"
                                         : nullptr;
  if (missing) std::printf("Orvi can't start: %s could not be opened!\n", missing);
  return missing == nullptr;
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

bool OpenDrawingWindow() {
  ScreenSet();
  if (!IntWindow) {
    std::printf("Orvi can't start: the drawing window could not be opened!\n");
    return false;
  }
  ClearCommand();
  WindowToFront(IntWindow);
  return true;
}

bool ScreenImageBuffer() {
  uint32_t pixels = static_cast<uint32_t>(WBScreen->Width) * static_cast<uint32_t>(WBScreen->Height);
  return AllocImageBuffer(pixels, NumColors > 256);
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
  AllocLineRaster(WBScreen->Width, WBScreen->Height, WDepth, WBScreen->BitMap);
  const char *press = "Press Left Mouse Button to Continue!";
  Text(CWRast, press, static_cast<uint32_t>(std::strlen(press)));
  OffMenu(IntWindow, CodePalette);
}

void TrueColourNotice(int32_t y) {
  if (BPP > 1) OffMenu(IntWindow, CodeSaveIff);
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
  ClearCommand();
  while (MenVal != SELECTDOWN && MenVal != CodeQuit) {
    CheckIntMsg();
    if (IMClass == IDCMP_CLOSEWINDOW) AskQuit();
    Delay(1);
  }
}

void MainLoop() {
  while (MenVal != CodeQuit) {
    NoteShownView();
    FullSurface();
    while (MenVal == 0 && IMClass == 0) Status();
  }
}

// The drawing area takes the resumed size as far as the screen allows, as the
// size gadget would give it; its new-size messages are taken at once.
void TakeResumedSize() {
  const int32_t width = ResumeWidth + IntWindow->BorderLeft + IntWindow->BorderRight;
  const int32_t height = ResumeHeight + IntWindow->BorderTop + IntWindow->BorderBottom;
  ChangeWindowBox(IntWindow, IntWindow->LeftEdge, IntWindow->TopEdge,
                  width < WBScreen->Width ? width : WBScreen->Width,
                  height < WBScreen->Height ? height : WBScreen->Height);
  do {
    TakeClass(IntPort);
  } while (IMClass == IDCMP_NEWSIZE);
  ClearMailbox();
  TakeDrawingArea();
}

// Everything from the drawing window to the end of the last image; false when
// start-up could not go on.
bool Explore() {
  if (!OpenDrawingWindow() || !ScreenImageBuffer()) return false;
  StandInShown = StandInShownView;
  const bool resume = ResumeWidth > 0 && ResumeHeight > 0;
  if (resume) TakeResumedSize();
  StartState(WBScreen->Width, WWidth, XC, YC);
  int32_t y = ShowColours();
  Notice(y);
  if (resume)
    LoadP();
  else
    WaitForClick();
  WriteStuff();
  ActivateWindow(InfoWindow);
  PostCommand(CodeFirstImage);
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
  FreeLineRaster();
  Delay(25);
  FreeColourTable();
  FreeImageBuffer();
  ScreensClose();
  CloseTimer();
  LibsClose();
}

}  // namespace

int32_t ResumeWidth, ResumeHeight;

void ErrorDisplay() {
  SetRast(WBRast, 0);
  SetAPen(WBRast, 1);
  Line(WBRast, 40, 80, "You are running Orvi on an Amiga without a math coprocessor!");
  Line(WBRast, 40, 95, "Although this is probably working, it must be incredibly slow!");
  Line(WBRast, 40, 125, "Please run Orvi on an adequate machine!");
  SetAPen(WBRast, 3);
  Line(WBRast, 40, 155, "Use the Close Gadget to Terminate.");
  WindowToFront(InfoWindow);
  ClearClass();
  while (IMClass != IDCMP_CLOSEWINDOW) {
    CheckMsg();
    Delay(1);
  }
}

int OrviMain(int, char **) {
  SetRegisters();
  ReadProcessorFlags();
  LibsOpen();
  if (!RequiredLibsOpen()) {
    LibsClose();
    DosClose();
    return 1;
  }
  FindOwnTask();
  OpenTimer();
  ClockGet();
  CPUStuff();
  WindowSet();
  // A machine that reports no processor at all only gets the warning.
  bool started = ScreenUsable() && (SysFlag == 0 || Explore());
  if (started && !HasCoprocessor()) ErrorDisplay();
  Shutdown();
  DosClose();
  return started ? 0 : 1;
}
