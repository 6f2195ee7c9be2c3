// Views held deep as callers give them and move them: the point at an
// image's centre pixel (width / 2, height / 2, rounded down) and the
// magnification in pixels per unit, as decimal text of any depth ("-0.75",
// "1.5e-3", "2.5e1000"); pixel (col, row) shows centre + ((col - width / 2) +
// (row - height / 2) i) / magnification, the imaginary part growing
// downwards as in the window. For renders and their zooms: read and checked,
// scaled, zoomed between, and as the program's nearest doubles. Each result
// is computed in MPFR at a precision that follows from its inputs alone, so
// the same inputs give the same text on every machine.
//
//   DeepCentre view;
//   std::string why;
//   if (!ReadDeepCentre("-0.75", "0.1", "1e100", view, why)) ...   // why: one line
//   DeepCentre frame = ZoomCentre(start, end, 0.5);                  // half way
#pragma once
#include <string>

struct DeepCentre {
  std::string re, im, mag;  // all empty: no view held deep
  bool Held() const { return !mag.empty(); }
};

// The largest magnification taken: 10^10000 pixels a unit.
constexpr int MostMagnificationDigits = 10000;

// The view of the three numbers, kept as written (so that a view read again
// is drawn from the same text); false with the reason (naming the number)
// for text that is not a number, a magnification not above 0 or past
// 10^MostMagnificationDigits, or a centre outside |re|, |im| <= 1000.
bool ReadDeepCentre(const std::string &re, const std::string &im, const std::string &mag,
                    DeepCentre &view, std::string &why);
// The same point at the centre, s times the magnification.
DeepCentre ScaledCentre(const DeepCentre &view, double s);
// The view t of the way (0 ... 1) from a to b, as frames of the same size
// zoom: the magnification a's times (b's / a's)^t, about the one point both
// views show at the same pixel (between views of one magnification, the
// centre moves along the straight line).
DeepCentre ZoomCentre(const DeepCentre &a, const DeepCentre &b, double t);
// Past StandInFactor pixels a unit a view's doubles are a stand-in: Factor
// holds there, XCenter and YCenter put the view's centre there, and they
// only name the view held deep, which alone is drawn (the nearest doubles
// would leave their range, or reach its end once an image is supersampled).
constexpr double StandInFactor = 0x1p1000;
bool PastDoubles(const DeepCentre &view);
// The program's doubles of the view for an image whose centre pixel is col,
// row: XCenter, YCenter and Factor, the nearest, or the stand-in.
void CentreDoubles(const DeepCentre &view, double col, double row, double &xCenter, double &yCenter,
                   double &factor);
// The view the doubles show, exactly.
DeepCentre DoublesCentre(double xCenter, double yCenter, double factor, double col, double row);
