/*
 * Gives the program-wide variables their storage. None has an initialiser, so the numbers and
 * pointers are zero or null before start-up runs; LibsOpen, Shutdown and WriteRow rely on this
 * when they test a library base or bitmap for null.
 */
#include "core/state.h"

double XCenter, YCenter;
double Factor;
double DX;
int32_t MltPlr;
double LastX, LastY, LastFactor;
double HWidth, HHeight;
double XWidth;

int32_t MaxCnt;
int16_t Power;
double PowerF;
double PowerN;
double DeltaP;
double Limit;

double Pi, TwoPi, PiD2, Two;

int32_t BLeft, BTop;
int32_t RightEdge, FarEdge, NearEdge;
int16_t WWidth, WHeight;
int32_t XC, YC;

int32_t ytemp;
int32_t xtemp;

uint16_t MenVal;
uint32_t IMClass;

TimeVal CurTime;
uint32_t Secs, Micros;
double ElTime;

uint16_t SysFlag;
Task *MyTask;
HwReg8 PDRAAV, DDRAV, SDRV;
HwReg16 POTGOR;

Library *DOSBase;
Library *DiskfontBase;
GraphicsLibrary *GfxBase;
Library *WarpBase;
Library *IntuitionBase;
Library *CyberGfxBase;

BitMap *MWBitMap;
RastPort MainWRast;

char MyStringBuf[256];
