#include "fractal/polar.h"

#include <cmath>

#include "core/state.h"
#include "fractal/line.h"
#include "fractal/pixels.h"
#include "fractal/polar_scalar_ops.h"
#include "fractal/polar_step.h"
#include "palette/palette.h"

namespace {

constexpr uint16_t NeverEscaped = 0xFFFF;

}  // namespace

// The program's values as they are now: GetRadN reads Power and PowerF at
// every step.
PolarConstants PolarConstantsNow() {
  return {PowerN, PowerF, Power, Two, Pi, TwoPi, PiD2};
}

// Under z -> z^p + c, z carried as modulus and tracked argument.
void PolarStep(double &r, double &theta, double &m, double rho, double thetaC, double csq) {
  PolarAdvance<ScalarOps>(r, theta, m, rho, thetaC, csq, PolarConstantsNow());
}

uint16_t PolarIndex(double re, double im) {
  const double csq = re * re + im * im;
  const double thetaC = GetTheta(re, im);
  const double rho = std::sqrt(csq);
  double r = rho;
  // Never reduced to one turn: the power multiplies this angle, and that is
  // what chooses the branch of a non-integer power at every step.
  double theta = thetaC;
  double m = r * r;
  for (int32_t count = 1; count < MaxCnt; ++count) {
    if (!(m <= Limit)) return static_cast<uint16_t>(count);
    // Before any logarithm: z = 0 leads back to c, so the orbit repeats and
    // never escapes.
    if (r == 0) return NeverEscaped;
    PolarStep(r, theta, m, rho, thetaC, csq);
  }
  return NeverEscaped;
}

void FncFndScalar(double y) {
  const bool trueColour = BPP >= 2;
  for (xtemp = 0; xtemp < RightEdge; ++xtemp) {
    // Computed afresh for every column, unlike the integer kernels.
    double re = (xtemp - XCenter) / Factor;
    uint16_t index = PolarIndex(re, y);
    if (trueColour)
      *LPixelBuf++ = ColorTable32[index];
    else
      PlotIt(index);
  }
}

double GetTheta(double x, double y) { return PolarTheta<ScalarOps>(x, y, PolarConstantsNow()); }

double GetRadN(double r) { return PolarRadius<ScalarOps>(r, PolarConstantsNow()); }
