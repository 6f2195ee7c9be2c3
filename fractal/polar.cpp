#include "fractal/polar.h"

#include <cmath>

#include "core/state.h"
#include "fractal/line.h"
#include "fractal/pixels.h"
#include "palette/palette.h"

// Under z -> z^p + c, z carried as modulus and tracked argument.
void PolarStep(double &r, double &theta, double &m, double rho, double thetaC, double csq) {
  double p = GetRadN(r);
  double phi = PowerN * theta - thetaC;
  // The law of cosines: |z^p + c|^2 from the two moduli and the angle between
  // them.
  m = (csq + p * p) + ((Two * rho) * p) * std::cos(phi);
  // Mathematically never negative; a rounding residue below 0 would make the
  // modulus NaN and the pixel pass for escaped.
  if (m < 0) m = 0;
  r = std::sqrt(m);
  // The next z in a frame turned so that c lies on the positive real axis.
  double xr = std::cos(phi) * p + rho;
  double yr = std::sin(phi) * p;
  theta = GetTheta(xr, yr) + thetaC;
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

double GetTheta(double x, double y) {
  double t = y / x;
  double theta;
  if (t * t > 10000) {
    // Near the imaginary axis (x = 0 included) the quotient is useless.
    theta = PiD2 - std::atan2(x, y);
    if (theta < 0) theta += TwoPi;
  } else {
    theta = std::atan(t);
    if (x < 0) theta += Pi;
    if (theta < 0) theta += TwoPi;
  }
  return theta;
}

double GetRadN(double r) {
  double a = r;
  for (int i = 1; i < Power; ++i) a *= r;
  double f = std::exp(std::log(r) * PowerF);
  return a * f;
}
