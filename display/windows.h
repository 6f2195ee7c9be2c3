// Display setup: the information window, the drawing window and the drawing
// area, all written here (the screen they open on is shared/screen.h's).
//
// Names:
//   nw                  the NewWindow record, reused for every window opened
//   InfoWindow, WBRast, the information window, its rastport and port
//   MyPort
//   IntWindow, CWRast,  the drawing window, its rastport and port
//   IntPort
//   BLeft, BTop         the drawing area (the drawing window's inner part): its
//   RightEdge, FarEdge  offset in the window, its width and height (columns and
//   WWidth, WHeight     rows the image has, twice: as counts and as the 16-bit
//   XC, YC              sizes), its middle pixel, and its first row (0)
//   NearEdge
//   MyStringBuf         scratch space for a line of text about to be drawn (the
//                       image's time, a save's progress); no state
#pragma once
#include <cstdint>

#include "graphics.h"
#include "intuition.h"

extern int32_t BLeft, BTop;
extern int32_t RightEdge, FarEdge, NearEdge;
extern int16_t WWidth, WHeight;
extern int32_t XC, YC;
extern char MyStringBuf[256];

extern NewWindow nw;  // reused for every window the program opens
extern Window *InfoWindow;
extern RastPort *WBRast;
extern MsgPort *MyPort;
extern Window *IntWindow;
extern RastPort *CWRast;
extern MsgPort *IntPort;
extern TextAttr *DefFont;
extern uint16_t FontHeight;
extern int16_t TFHeight;
extern uint16_t IWWidth;
extern int32_t InfBLeft, InfBTop;
extern TextFont *CWFont;
extern TextAttr CWFontAttr;  // "topaz.font", 8
extern const char Title[];   // " Information about this Fractal"
extern const char TitleM[];  // "  Exploring the Julia Sets"
constexpr uint32_t CmpFlg = IDCMP_MOUSEBUTTONS | IDCMP_MENUPICK;

void WindowSet();
// The facts and colours of WBScreen, the screen the images are drawn for: its
// mode (BPP, SDepth) and its colour tables (SetPalette). WindowSet takes them
// for the information window's screen.
void TakeScreenColours();
// The same for the default public screen without a window (the images the
// program makes for callers): false when the machine has none. LeavePublicScreen
// gives it back.
bool TakePublicScreen();
void LeavePublicScreen();
// An image's drawing area without a window: RightEdge x FarEdge from row 0.
void TakeImageArea(int32_t width, int32_t height);
void ScreenSet();
// The drawing area (BLeft, BTop, RightEdge, FarEdge, WWidth, WHeight, XC, YC): the
// drawing window's inner part as it is now; ScreenSet and a new size take it.
void TakeDrawingArea();
void ScreensClose();
