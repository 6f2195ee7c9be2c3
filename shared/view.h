// The view: where the complex plane lies in the drawing area, the view Restore
// returns to, and the centre pixel the view commands scale about. SetView is the
// one writer of the view (so that DX is always 1 / Factor), SaveView of the saved
// view, SetCentrePixel and TakeAreaCentre of the centre; start.h sets them all
// as the program starts. Part of the floor: includes nothing of the program.
//
// Names:
//   XCenter, YCenter     the pixel position of the origin: column col, line line
//                        shows ((col - XCenter) / Factor, (line - YCenter) * DX)
//   Factor, DX           pixels per unit, and 1 / Factor
//   LastX, LastY,        the saved view (Restore)
//   LastFactor
//   HWidth, HHeight      the centre pixel, kept in the parameter file
//   XWidth               the inner width of the drawing area the centre was taken from
//   MltPlr               the start magnification
#pragma once
#include <cstdint>

extern double XCenter, YCenter;
extern double Factor;
extern double DX;
extern double LastX, LastY, LastFactor;
extern double HWidth, HHeight;
extern double XWidth;
extern int32_t MltPlr;

// Makes (xCenter, yCenter, factor) the view, with DX = 1 / factor.
void SetView(double xCenter, double yCenter, double factor);
// Keeps the current view as the one Restore returns to; every view change but
// Restore calls it first.
void SaveView();
// The centre pixel, as a parameter file gives it.
void SetCentrePixel(double hWidth, double hHeight);
// The centre pixel and the width of a drawing area of that width whose middle
// pixel is (xc, yc).
void TakeAreaCentre(int32_t width, int32_t xc, int32_t yc);
// The escape bound of a view: (2 Factor)^2, in pixels squared, the
// magnification held at BoundFactorMost from there on so that the bound stays a
// double at any depth.
constexpr double BoundFactorMost = 0x1p500;
double EscapeBound(double factor);
// A view the program can draw and leave again: a finite centre, and a Factor that
// is finite, not zero and whose DX is finite.
bool UsableView(double xCenter, double yCenter, double factor);
// Whether the doubles alone make a view as files of them always have: usable,
// and their own bound (2 Factor)^2 a double (Factor below about 6.7e153).
// Deeper doubles are the nearest of a view held deep and come with it (files
// take them only with the deep view beside them or in them).
bool ViewStandsAlone(double xCenter, double yCenter, double factor);

// The imaginary part the driver gives the kernel for a row of the image. The
// kernels look ahead with it: the row after the one they compute is most
// often the next one asked for.
double LineY(int32_t row);
