#include "shared/precision.h"

#include <cmath>

#include "shared/view.h"

namespace {

// Pixels closer than this many units in the last place: blocks and bands.
constexpr double LastPlaces = 4;

double LastPlace(double x) {
  x = std::fabs(x);
  return std::nextafter(x, INFINITY) - x;
}

}  // namespace

bool DoublesHold(double re, double im, double spacing) {
  const double place = std::fmax(LastPlace(re), LastPlace(im));
  return std::fabs(spacing) >= LastPlaces * place;
}

bool DoublesHoldView() {
  return Factor < StandInFactor &&
         DoublesHold((HWidth - XCenter) / Factor, (HHeight - YCenter) / Factor, DX);
}
