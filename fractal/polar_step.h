// The polar kernel's arithmetic over a set of operations O (see
// fractal/polar_math.h): the angle of a point, the modulus to the power and
// one step of the iteration, for the scalar reference and for the lanes
// alike, so that every path gives the same bits. They read the powers, Two
// and the turns from the line's constants (SetPolarConstants). The branches
// of the scalar loop are selects here: both sides are computed and one is
// kept.
#pragma once
#include <cstdint>

#include "fractal/line.h"
#include "fractal/polar_math.h"

// The angle of (x, y) in [0, 2 pi). Within about 0.01 radian of the imaginary
// axis (x = 0 included) the quotient y / x is useless and atan2 is taken.
template <class O>
inline typename O::D PolarTheta(typename O::D x, typename O::D y, const LineConstants &k) {
  using D = typename O::D;
  using namespace polar_math;
  const D t = y / x;
  const typename O::M axisSide = O::Gt(t * t, D{} + 10000);
  // One arctangent serves both ways, on the inputs of the way each lane
  // takes: the same values as atan2(x, y) and atan(t) taken apart.
  const AtanInput<O> nearAxis = Atan2Of<O>(x, y), quotientIn = AtanOf<O>(t);
  const D angle = AtanOfQuotient<O>(O::Select(axisSide, nearAxis.a, quotientIn.a),
                                    O::Select(axisSide, nearAxis.b, quotientIn.b),
                                    O::And(axisSide, nearAxis.left));
  D axis = k.piD2 - Atan2End<O>(x, y, angle);
  axis = O::Select(O::Lt(axis, D{}), axis + k.twoPi, axis);
  D quotient = AtanEnd<O>(t, angle);
  quotient = O::Select(O::Lt(x, D{}), quotient + k.pi, quotient);
  quotient = O::Select(O::Lt(quotient, D{}), quotient + k.twoPi, quotient);
  return O::Select(axisSide, axis, quotient);
}

// r to the power: the whole part as a repeated product, the fraction through
// the logarithm.
template <class O>
inline typename O::D PolarRadius(typename O::D r, const LineConstants &k) {
  typename O::D a = r;
  for (int32_t i = 1; i < k.power; ++i) a = a * r;
  return a * polar_math::Exp<O>(polar_math::Log<O>(r) * k.powerF);
}

// One step of z -> z^p + c, z carried as modulus r, tracked argument theta
// and squared modulus m; c has modulus rho, angle thetaC and |c|^2 csq.
template <class O>
inline void PolarAdvance(typename O::D &r, typename O::D &theta, typename O::D &m,
                         typename O::D rho, typename O::D thetaC, typename O::D csq,
                         const LineConstants &k) {
  using D = typename O::D;
  const D p = PolarRadius<O>(r, k);
  const D phi = k.powerN * theta - thetaC;
  D sinPhi, cosPhi;
  polar_math::SinCos<O>(phi, sinPhi, cosPhi);
  // The law of cosines: |z^p + c|^2 from the two moduli and the angle between
  // them.
  m = (csq + p * p) + ((k.two * rho) * p) * cosPhi;
  // Mathematically never negative; a rounding residue below 0 would make the
  // modulus NaN and the pixel pass for escaped.
  m = O::Select(O::Lt(m, D{}), D{}, m);
  r = O::Sqrt(m);
  // The next z in a frame turned so that c lies on the positive real axis.
  const D xr = cosPhi * p + rho;
  const D yr = sinPhi * p;
  theta = PolarTheta<O>(xr, yr, k) + thetaC;
}
