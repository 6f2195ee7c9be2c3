#include "core/view.h"

#include <cmath>
#include <cstdio>

#include "core/state.h"
#include "display/menus.h"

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

bool UsableView(double xCenter, double yCenter, double factor) {
  const double bound = (2.0 * factor) * (2.0 * factor);
  return std::isfinite(xCenter) && std::isfinite(yCenter) && std::isfinite(factor) &&
         factor != 0.0 && std::isfinite(1.0 / factor) && std::isfinite(bound);
}

// Doubles run out after about a thousand Magnify or Reduce steps (fewer zooms);
// past that point the view could neither be drawn nor scaled back.
void TakeScaledView(double xCenter, double yCenter, double factor) {
  if (!UsableView(xCenter, yCenter, factor)) {
    std::printf("The view can't be scaled any further: it is unchanged.\n");
    MenVal = 0;
    return;
  }
  SaveView();
  SetView(xCenter, yCenter, factor);
  MenVal = CodeRedraw;
}

double LineY(int32_t row) { return (static_cast<double>(row) - YCenter) * DX; }
