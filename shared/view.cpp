/*
 * Holds the current view, the saved one and the centre pixel, and tests views for use. SetView
 * overwrites without saving, so SaveView has to run before it.
 */
#include "shared/view.h"

#include <cmath>

double XCenter, YCenter;
double Factor;
double DX;
double LastX, LastY, LastFactor;
double HWidth, HHeight;
double XWidth;
int32_t MltPlr;

void SetView(double xCenter, double yCenter, double factor) {
  XCenter = xCenter;
  YCenter = yCenter;
  Factor = factor;
  DX = 1 / Factor;
}

void SaveView() {
  LastFactor = Factor;
  LastX = XCenter;
  LastY = YCenter;
}

void SetCentrePixel(double hWidth, double hHeight) {
  HWidth = hWidth;
  HHeight = hHeight;
}

void TakeAreaCentre(int32_t width, int32_t xc, int32_t yc) {
  XWidth = width;
  SetCentrePixel(xc, yc);
}

double EscapeBound(double factor) {
  // At factor 128 the bound is 256 squared, 65536; from 2^500 on it stays 2^1002, still finite.
  const double bound = 2.0 * (factor < BoundFactorMost ? factor : BoundFactorMost);
  return bound * bound;
}

bool UsableView(double xCenter, double yCenter, double factor) {
  // The reciprocal needs its own test: a subnormal factor can be finite and non-zero while 1 /
  // factor overflows.
  return std::isfinite(xCenter) && std::isfinite(yCenter) && std::isfinite(factor) &&
         factor != 0.0 && std::isfinite(1.0 / factor) && std::isfinite(EscapeBound(factor));
}

bool ViewStandsAlone(double xCenter, double yCenter, double factor) {
  // Squared without EscapeBound's cap: a factor of 2^511 gives 2^1024, which overflows and fails.
  return UsableView(xCenter, yCenter, factor) && std::isfinite((2.0 * factor) * (2.0 * factor));
}

double LineY(int32_t row) { return (static_cast<double>(row) - YCenter) * DX; }
