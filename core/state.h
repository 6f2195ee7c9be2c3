// Program-wide state: the view, the iteration, the drawing area, the pending
// command, the timing of the last image, the machine facts and the libraries.
// Every subsystem reads and writes these directly, but for the view, which only
// core/view.cpp writes; each is defined once, in core/state.cpp.
#pragma once
#include <cstdint>

#include "graphics.h"
#include "probe.h"
#include "timer_device.h"

// The view: column col, line line shows ((col - XCenter) / Factor, (line - YCenter) * DX).
extern double XCenter, YCenter;
extern double Factor;
extern double DX;  // always 1 / Factor: core/view.cpp writes the view
extern int32_t MltPlr;
extern double LastX, LastY, LastFactor;  // the saved view, for Restore
extern double HWidth, HHeight;           // the centre pixel
extern double XWidth;                    // inner width of the drawing area

// The iteration.
extern int32_t MaxCnt;
extern int16_t Power;
extern double PowerF;
extern double PowerN;
extern double DeltaP;
extern double Limit;
// The largest MaxCnt: escape counts stay at or below 65534, since 65535 is the
// never-escaped index and the true-colour table has 65536 entries.
constexpr int32_t MaxCntBound = 65535;
// The smallest MaxCnt the count commands and a loaded file keep.
constexpr int32_t MaxCntMin = 8;
// The escape index of a point that never escaped.
constexpr uint16_t NeverEscaped = 0xFFFF;
static_assert(MaxCntBound == NeverEscaped);
// The bounds of Power that the power commands keep and a loaded file is held to.
// Power Down stops at PowerLowWhole when there is no fraction and at PowerLow when
// there is one; a power stepped past PowerHigh wraps to PowerWrap, a single digit.
constexpr int16_t PowerLow = 1, PowerLowWhole = 2, PowerHigh = 99, PowerWrap = 9;

// Constants, set once by start-up.
extern double Pi, TwoPi, PiD2, Two;

// The drawing area (inner part of the drawing window); one group, always one size.
extern int32_t BLeft, BTop;
extern int32_t RightEdge, FarEdge, NearEdge;
extern int16_t WWidth, WHeight;
extern int32_t XC, YC;

// Render progress.
extern int32_t ytemp;
extern int32_t xtemp;

// The pending command.
extern uint16_t MenVal;
extern uint32_t IMClass;

// Timing of the last image.
extern TimeVal CurTime;
extern uint32_t Secs, Micros;
extern double ElTime;

// Machine facts and hardware access.
extern uint16_t SysFlag;
extern Task *MyTask;
extern HwReg8 PDRAAV, DDRAV, SDRV;
extern HwReg16 POTGOR;

// The libraries, opened by start-up; null where one could not be opened.
extern Library *DOSBase;
extern Library *DiskfontBase;
extern GraphicsLibrary *GfxBase;
extern Library *WarpBase;
extern Library *IntuitionBase;
extern Library *CyberGfxBase;

// The off-screen line raster of palette screens.
extern BitMap *MWBitMap;
extern RastPort MainWRast;

// Scratch space for one formatted line of text.
extern char MyStringBuf[256];
