/*
 * Instantiates the polar_math templates with ScalarOps, one double per call and no state kept
 * between calls.
 */
#include "fractal/polar_functions.h"

#include "fractal/polar_math.h"
#include "fractal/scalar_ops.h"

double PolarExp(double x) { return polar_math::Exp<ScalarOps>(x); }
double PolarLog(double x) { return polar_math::Log<ScalarOps>(x); }

double PolarSin(double x) {
  double s, c;
  // SinCos always forms both values; the cosine is dropped here.
  polar_math::SinCos<ScalarOps>(x, s, c);
  return s;
}

double PolarCos(double x) {
  double s, c;
  polar_math::SinCos<ScalarOps>(x, s, c);
  return c;
}

double PolarAtan(double t) { return polar_math::Atan<ScalarOps>(t); }
// The ordinate comes first: a = 1, b = 0 gives pi/2.
double PolarAtan2(double a, double b) { return polar_math::Atan2<ScalarOps>(a, b); }
