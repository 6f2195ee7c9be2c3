#include "fractal/polar.h"

#include <cmath>

#include "core/state.h"
#include "fractal/pixels.h"
#include "palette/palette.h"

// Under z -> z^p + c, z carried as modulus and tracked argument.
void PolarStepOf(double &r, double &theta, double &m, double rho, double thetaC, double csq,
                 const LineConstants &k) {
  double p = RadN(r, k);
  double phi = k.powerN * theta - thetaC;
  // The law of cosines: |z^p + c|^2 from the two moduli and the angle between
  // them.
  m = (csq + p * p) + ((k.two * rho) * p) * std::cos(phi);
  // Mathematically never negative; a rounding residue below 0 would make the
  // modulus NaN and the pixel pass for escaped.
  if (m < 0) m = 0;
  r = std::sqrt(m);
  // The next z in a frame turned so that c lies on the positive real axis.
  double xr = std::cos(phi) * p + rho;
  double yr = std::sin(phi) * p;
  theta = ThetaOf(xr, yr, k) + thetaC;
}

uint16_t PolarIndexOf(double re, double im, const LineConstants &k) {
  const double csq = re * re + im * im;
  const double thetaC = ThetaOf(re, im, k);
  const double rho = std::sqrt(csq);
  double r = rho;
  // Never reduced to one turn: the power multiplies this angle, and that is
  // what chooses the branch of a non-integer power at every step.
  double theta = thetaC;
  double m = r * r;
  for (int32_t count = 1; count < k.maxCnt; ++count) {
    if (!(m <= k.limit)) return static_cast<uint16_t>(count);
    // Before any logarithm: z = 0 leads back to c, so the orbit repeats and
    // never escapes.
    if (r == 0) return NeverEscaped;
    PolarStepOf(r, theta, m, rho, thetaC, csq, k);
  }
  return NeverEscaped;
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

double ThetaOf(double x, double y, const LineConstants &k) {
  double t = y / x;
  double theta;
  if (t * t > 10000) {
    // Near the imaginary axis (x = 0 included) the quotient is useless.
    theta = k.piD2 - std::atan2(x, y);
    if (theta < 0) theta += k.twoPi;
  } else {
    theta = std::atan(t);
    if (x < 0) theta += k.pi;
    if (theta < 0) theta += k.twoPi;
  }
  return theta;
}

double GetTheta(double x, double y) { return ThetaOf(x, y, PolarConstantsNow()); }

double RadN(double r, const LineConstants &k) {
  double a = r;
  for (int i = 1; i < k.power; ++i) a *= r;
  double f = std::exp(std::log(r) * k.powerF);
  return a * f;
}

double GetRadN(double r) { return RadN(r, PolarConstantsNow()); }
