// The polar kernel with the cycle test: the steps of PolarIndexOf
// (fractal/polar.cpp), operation for operation, and a pixel ends as never
// escaped as soon as its state comes back.
#include "fractal/polar_cycles.h"

#include <bit>
#include <cmath>

#include "fractal/polar.h"
#include "shared/iteration.h"

namespace {

// Everything the following steps read: the modulus, the tracked argument and
// the squared modulus the bound test sees.
struct PolarState {
  double r, theta, m;
};

// Bits, not values: the argument goes through a quotient and atan2, where
// zeros of either sign can lead to different values. Equal bits give equal
// steps from here on, and the steps since the saved state passed the bound
// test, so the orbit never escapes.
bool SameBits(const PolarState &a, const PolarState &b) {
  return std::bit_cast<uint64_t>(a.r) == std::bit_cast<uint64_t>(b.r) &&
         std::bit_cast<uint64_t>(a.theta) == std::bit_cast<uint64_t>(b.theta) &&
         std::bit_cast<uint64_t>(a.m) == std::bit_cast<uint64_t>(b.m);
}

}  // namespace

uint16_t PolarIndexCycles(double re, double im, const LineConstants &k, int64_t &steps) {
  const double csq = re * re + im * im;
  const double thetaC = ThetaOf(re, im, k);
  const double rho = std::sqrt(csq);
  double r = rho;
  double theta = thetaC;
  double m = r * r;
  // A NaN m escapes before any comparison, so this state matches nothing.
  PolarState saved{NAN, NAN, NAN};
  int32_t saveAt = 1;
  for (int32_t count = 1; count < k.maxCnt; ++count) {
    if (!(m <= k.limit)) {
      steps += count;
      return static_cast<uint16_t>(count);
    }
    const PolarState now{r, theta, m};
    if (r == 0 || SameBits(now, saved)) {
      steps += count;
      return NeverEscaped;
    }
    if (count == saveAt) {
      saved = now;
      saveAt *= 2;
    }
    PolarStepOf(r, theta, m, rho, thetaC, csq, k);
  }
  if (k.maxCnt > 1) steps += k.maxCnt - 1;
  return NeverEscaped;
}
