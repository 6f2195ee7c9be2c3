#include "fractal/polar.h"

#include <cmath>

#include "display/windows.h"
#include "fractal/pixels.h"
#include "fractal/polar_step.h"
#include "fractal/scalar_ops.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/screen.h"
#include "shared/view.h"

// Under z -> z^p + c, z carried as modulus and tracked argument.
void PolarStepOf(double &r, double &theta, double &m, double rho, double thetaC, double csq,
                 const LineConstants &k) {
  PolarAdvance<ScalarOps>(r, theta, m, rho, thetaC, csq, k);
}

namespace {

// The colour index of c, and in square the squared modulus of the iterate that
// failed the bound test (0 when none did).
uint16_t PolarOrbit(double re, double im, const LineConstants &k, double &square) {
  const double csq = re * re + im * im;
  const double thetaC = ThetaOf(re, im, k);
  const double rho = std::sqrt(csq);
  double r = rho;
  // Never reduced to one turn: the power multiplies this angle, and that is
  // what chooses the branch of a non-integer power at every step.
  double theta = thetaC;
  double m = r * r;
  square = 0;
  for (int32_t count = 1; count < k.maxCnt; ++count) {
    if (!(m <= k.limit)) {
      square = m;
      return static_cast<uint16_t>(count);
    }
    // Before any logarithm: z = 0 leads back to c, so the orbit repeats and
    // never escapes.
    if (r == 0) return NeverEscaped;
    PolarStepOf(r, theta, m, rho, thetaC, csq, k);
  }
  return NeverEscaped;
}

}  // namespace

uint16_t PolarIndexOf(double re, double im, const LineConstants &k) {
  double square;
  return PolarOrbit(re, im, k, square);
}

double PolarEscapeSquare(double re, double im, const LineConstants &k) {
  double square;
  PolarOrbit(re, im, k, square);
  return square;
}

LineConstants PolarConstantsNow() {
  LineConstants k{};
  SetLineConstants(k);
  SetPolarConstants(k);
  return k;
}

uint16_t PolarIndex(double re, double im) { return PolarIndexOf(re, im, PolarConstantsNow()); }

void FncFndScalar(double y) {
  const bool trueColour = BPP >= 2;
  // Nothing the pixels read changes during a line.
  const LineConstants k = PolarConstantsNow();
  for (xtemp = 0; xtemp < RightEdge; ++xtemp) {
    // Computed afresh for every column, unlike the integer kernels.
    double re = (xtemp - XCenter) / Factor;
    uint16_t index = PolarIndexOf(re, y, k);
    if (trueColour)
      *LPixelBuf++ = ColorTable32[index];
    else
      PlotIt(index);
  }
}

double ThetaOf(double x, double y, const LineConstants &k) { return PolarTheta<ScalarOps>(x, y, k); }

double GetTheta(double x, double y) { return ThetaOf(x, y, PolarConstantsNow()); }

double RadN(double r, const LineConstants &k) { return PolarRadius<ScalarOps>(r, k); }

double GetRadN(double r) { return RadN(r, PolarConstantsNow()); }
