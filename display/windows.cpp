// The two windows on the default public screen, and what they tell of it.
#include "display/windows.h"

#include <cstring>

#include "cybergraphics.h"
#include "dos.h"

#include "display/menus.h"
#include "palette/palette.h"
#include "shared/screen.h"
#include "shared/system.h"

int32_t BLeft, BTop;
int32_t RightEdge, FarEdge, NearEdge;
int16_t WWidth, WHeight;
int32_t XC, YC;
char MyStringBuf[256];
NewWindow nw;
Window *InfoWindow;
RastPort *WBRast;
MsgPort *MyPort;
Window *IntWindow;
RastPort *CWRast;
MsgPort *IntPort;
TextAttr *DefFont;
uint16_t FontHeight;
int16_t TFHeight;
uint16_t IWWidth;
int32_t InfBLeft, InfBTop;
TextFont *CWFont;
TextAttr CWFontAttr = {"topaz.font", 8, 0, 0};
const char Title[] = " Information about this Fractal";
const char TitleM[] = "  Exploring the Julia Sets";

namespace {

constexpr uint32_t InfoFlags = WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET |
                               WFLG_REPORTMOUSE | WFLG_ACTIVATE;
constexpr uint32_t DrawFlags = InfoFlags | WFLG_SIZEGADGET | WFLG_NEWLOOKMENUS;
constexpr int16_t InfoLines = 21;
// The widest line of the information window; only measured.
const char WidestLine[] =
    "To bring the Information Window forward, select 'About' from the Project menu!";

// Writes only the fields that both windows set in the same way. The pens, Screen and the maximum
// size keep what the last use of nw left there, so each caller sets the ones it needs before
// OpenWindow.
void SetNewWindow(const char *title, int16_t width, int16_t height, uint32_t idcmp,
                  uint32_t flags) {
  nw.LeftEdge = 0;
  nw.TopEdge = 0;
  nw.Width = width;
  nw.Height = height;
  nw.IDCMPFlags = idcmp;
  nw.Flags = flags;
  nw.FirstGadget = nullptr;
  nw.CheckMark = nullptr;
  nw.BitMap = nullptr;
  nw.Title = title;
  nw.Type = PUBLICSCREEN;
  nw.MinWidth = 100;
  nw.MinHeight = 75;
}

void MeasureFonts() {
  // The cast cuts the fraction off: a font 8 high gives 9.6, so FontHeight is 9.
  FontHeight = static_cast<uint16_t>(DefFont->ta_YSize * 1.2);
  TFHeight = static_cast<int16_t>(GfxBase->DefaultFont->tf_YSize);
  InfBTop = InfoWindow->BorderTop;
  InfBLeft = InfoWindow->BorderLeft;
}

// The window grows to the widest line and 21 lines of the system font, never
// higher than the screen.
void SizeInfoWindow() {
  // Two spaces of margin on each side of the widest line, measured in the window's own font. This
  // is the inner width; the borders are added below.
  IWWidth = static_cast<uint16_t>(TextLength(WBRast, WidestLine, std::strlen(WidestLine)) +
                                  2 * TextLength(WBRast, "  ", 2));
  int32_t width = IWWidth + InfoWindow->BorderLeft + InfoWindow->BorderRight;
  int32_t height = InfoLines * TFHeight + InfoWindow->BorderTop;
  if (height >= WBScreen->Height) height = WBScreen->Height;
  ChangeWindowBox(InfoWindow, 0, 0, width, height);
}

void TakeDrawingWindow() {
  TakeDrawingArea();
  CWRast = IntWindow->RPort;
  IntPort = IntWindow->UserPort;
}

}  // namespace

// Works from the window's outer size less its borders. A 345 x 272 window with borders of 4 left,
// 18 right, 11 top and 10 bottom gives 323 x 251, with the middle pixel at 161, 125. NearEdge is
// not touched here.
void TakeDrawingArea() {
  BLeft = IntWindow->BorderLeft;
  BTop = IntWindow->BorderTop;
  RightEdge = IntWindow->Width - IntWindow->BorderLeft - IntWindow->BorderRight;
  FarEdge = IntWindow->Height - IntWindow->BorderTop - IntWindow->BorderBottom;
  WWidth = static_cast<int16_t>(RightEdge);
  WHeight = static_cast<int16_t>(FarEdge);
  XC = RightEdge >> 1;
  YC = FarEdge >> 1;
}

// Opens the information window at a token size first, because the screen, its font and the borders
// are known only from an open window; then it measures and grows the window. If the window cannot
// be opened, the screen is not taken here.
void WindowSet() {
  SetNewWindow(Title, 64, 30, IDCMP_CLOSEWINDOW, InfoFlags);
  nw.DetailPen = 5;
  nw.BlockPen = 2;
  nw.Screen = nullptr;
  Delay(10);
  InfoWindow = OpenWindow(&nw);
  if (!InfoWindow) return;
  TakeScreen(InfoWindow->WScreen);
  DefFont = WBScreen->Font;
  WBRast = InfoWindow->RPort;
  MyPort = InfoWindow->UserPort;
  MeasureFonts();
  SizeInfoWindow();
  // The -1 tells Intuition to leave the screen's title as it is.
  SetWindowTitles(InfoWindow, Title, reinterpret_cast<const char *>(-1));
  // The font is opened once and kept until ScreensClose, so a second call does not open it again.
  if (!CWFont) CWFont = OpenFont(&CWFontAttr);
  nw.Screen = WBScreen;
  TakeScreenColours();
}

void TakeScreenColours() {
  IdentifyMode();
  SetPalette();
}

// A screen taken before (of another depth) leaves no true-colour depth behind.
bool TakePublicScreen() {
  // This locks the default public screen, so a successful call must be paired with
  // LeavePublicScreen.
  TakeScreen(LockPubScreen(nullptr));
  if (!WBScreen) return false;
  TakeScreenColours();
  return true;
}

void LeavePublicScreen() {
  // With a null name the screen pointer says which lock to release, so this comes before WBScreen
  // is forgotten.
  if (WBScreen) UnlockPubScreen(nullptr, WBScreen);
  TakeScreen(nullptr);
}

void TakeImageArea(int32_t width, int32_t height) {
  NearEdge = 0;
  RightEdge = width;
  FarEdge = height;
}

// Needs the screen that WindowSet or TakePublicScreen took, and does nothing without one. When the
// window cannot be opened, IntWindow is null and no menus are set.
void ScreenSet() {
  if (!WBScreen) return;
  SetNewWindow(TitleM, 345, 272, CmpFlg | IDCMP_CLOSEWINDOW | IDCMP_NEWSIZE | IDCMP_RAWKEY,
               DrawFlags);
  nw.DetailPen = WBScreen->DetailPen;
  nw.BlockPen = WBScreen->BlockPen;
  nw.Screen = WBScreen;
  nw.MaxWidth = static_cast<uint16_t>(WBScreen->Width);
  nw.MaxHeight = static_cast<uint16_t>(WBScreen->Height);
  SetPalSize();
  // One short side is enough to give the window the whole screen: 640 x 256 opens at 640 x 256,
  // not at 345 wide.
  if (WBScreen->Width < 400 || WBScreen->Height < 300) {
    nw.Width = WBScreen->Width;
    nw.Height = WBScreen->Height;
  }
  IntWindow = OpenWindow(&nw);
  if (!IntWindow) return;
  TakeDrawingWindow();
  MenuSet();
}

// Each part is tested and then cleared, so it works after a partial setup and a second call finds
// nothing to close. The rastports and ports belong to their windows and are cleared along with
// them.
void ScreensClose() {
  if (InfoWindow) {
    CloseWindow(InfoWindow);
    InfoWindow = nullptr;
    WBRast = nullptr;
    MyPort = nullptr;
  }
  if (IntWindow) {
    // Intuition wants the menu strip detached before its window closes.
    ClearMenuStrip(IntWindow);
    CloseWindow(IntWindow);
    IntWindow = nullptr;
    CWRast = nullptr;
    IntPort = nullptr;
  }
  if (CWFont) {
    CloseFont(CWFont);
    CWFont = nullptr;
  }
}
