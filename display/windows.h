// Display setup: the information window, the drawing window and the screen facts.
#pragma once
#include <cstdint>

#include "graphics.h"
#include "intuition.h"

extern NewWindow nw;  // reused for every window the program opens
extern Screen *WBScreen;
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
extern int16_t WDepth;
extern uint32_t ThisMode;
extern int16_t SDepth;
extern TextFont *CWFont;
extern TextAttr CWFontAttr;  // "topaz.font", 8
extern const char Title[];   // " Information about this Fractal"
extern const char TitleM[];  // "  Exploring the Julia Sets"
constexpr uint32_t CmpFlg = IDCMP_MOUSEBUTTONS | IDCMP_MENUPICK;

void WindowSet();
void InitVS();
void ScreenSet();
// The drawing area (BLeft, BTop, RightEdge, FarEdge, WWidth, WHeight, XC, YC): the
// drawing window's inner part as it is now; ScreenSet and a new size take it.
void TakeDrawingArea();
void ScreensClose();
