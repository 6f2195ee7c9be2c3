#include "core/view.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include "core/state.h"
#include "display/menus.h"

namespace {

// Doubles run out after about a thousand Magnify or Reduce steps (fewer zooms);
// past that point the view could neither be drawn nor scaled back.
bool Refused(double xCenter, double yCenter, double factor) {
  if (UsableView(xCenter, yCenter, factor)) return false;
  std::printf("The view can't be scaled any further: it is unchanged.\n");
  MenVal = 0;
  return true;
}

bool SameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

}  // namespace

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

void TakeScaledView(double xCenter, double yCenter, double factor) {
  if (Refused(xCenter, yCenter, factor)) return;
  SaveView();
  SetView(xCenter, yCenter, factor);
  MenVal = CodeRedraw;
}

ViewRecord KeptView() { return {XCenter, YCenter, Factor, WWidth, WHeight}; }

ViewRecord ViewHere(const ViewRecord &view) {
  if (view.width == WWidth && view.height == WHeight) return view;
  return {view.xCenter + static_cast<double>(WWidth - view.width) * 0.5,
          view.yCenter + static_cast<double>(WHeight - view.height) * 0.5, view.factor, WWidth,
          WHeight};
}

bool SameView(const ViewRecord &a, const ViewRecord &b) {
  const ViewRecord x = ViewHere(a), y = ViewHere(b);
  return SameBits(x.xCenter, y.xCenter) && SameBits(x.yCenter, y.yCenter) &&
         SameBits(x.factor, y.factor);
}

void ShowView(const ViewRecord &view) {
  const ViewRecord here = ViewHere(view);
  SetView(here.xCenter, here.yCenter, here.factor);
  MenVal = CodeRedraw;
}

void TakeNewView(double xCenter, double yCenter, double factor) {
  if (Refused(xCenter, yCenter, factor)) return;
  SetView(xCenter, yCenter, factor);
  MenVal = CodeRedraw;
}

double LineY(int32_t row) { return (static_cast<double>(row) - YCenter) * DX; }
