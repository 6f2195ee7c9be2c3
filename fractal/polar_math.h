// The elementary functions of the polar kernel, written once over a set of
// operations O, so that the scalar reference (O = one double) and every
// vector set (O = lanes of doubles) run the same operations in the same order
// and give the same bits. Only +, -, *, / and square roots of doubles, compares,
// selects and bit operations on the doubles' patterns: no fused multiply-add,
// no table, nothing the processor or the C library chooses. Each is within
// one unit in the last place over the arguments the kernel passes (see
// tests/test_polar_math.cpp, which measures them against MPFR).
//
// O provides the types D (doubles) and M (a mask of lanes), arithmetic on D by
// the operators, and:
//   Select(m, a, b)   a where m, else b
//   Lt, Gt, Le, Eq    compares (false for NaN), Ne (true for NaN), And/Or of masks
//   SignSet(a)        the lanes whose sign bit is set
//   BitAnd/BitOr(a, bits), BitXor(a, b), AddBits(a, n), Shl(a, n), Shr(a, n):
//                     on the 64-bit patterns (shifts are logical)
//   Sqrt(a)           the correctly rounded square root
#pragma once
#include <cstdint>

namespace polar_math {

// pi/2 in four parts: the first three of 33 bits, so that their products with
// a quadrant count below 2^20 are exact.
constexpr double PiD2Part1 = 0x1.921fb54400000p+0;
constexpr double PiD2Part2 = 0x1.0b4611a600000p-34;
constexpr double PiD2Part3 = 0x1.3198a2e000000p-69;
constexpr double PiD2Part4 = 0x1.b839a252049c1p-104;
constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
// Adding it rounds a double below 2^51 to a whole number, which then sits in
// the low bits of the sum's pattern.
constexpr double Shifter = 0x1.8p52;
constexpr double Ln2Hi = 0x1.62e42fee00000p-1;  // 32 bits: exact times any exponent
constexpr double Ln2Lo = 0x1.a39ef35793c76p-33;
constexpr double InvLn2 = 0x1.71547652b82fep+0;
constexpr double PiHi = 0x1.921fb54442d18p+1;
constexpr double PiD2Hi = 0x1.921fb54442d18p+0;
constexpr double PiD2Lo = 0x1.1a62633145c07p-54;
constexpr double Sqrt2 = 0x1.6a09e667f3bcdp+0;
constexpr double Inf = __builtin_inf();
constexpr uint64_t SignBit = 0x8000000000000000;
constexpr uint64_t MantissaBits = 0x000FFFFFFFFFFFFF;
constexpr uint64_t OneBits = 0x3FF0000000000000;
constexpr uint64_t TwoTo52Bits = 0x4330000000000000;
constexpr uint64_t QuietNanBits = 0x7FF8000000000000;

// c[0] + z (c[1] + z (c[2] + ...)) by Estrin's scheme: pairs of terms, then
// pairs of pairs with z^2, z^4, ..., so that the chain of dependent
// operations grows with the logarithm of the degree, not the degree.
template <class O, int N>
inline typename O::D Poly(typename O::D z, const double (&c)[N]) {
  typename O::D a[N];
#pragma GCC unroll 16
  for (int i = 0; i < N; ++i) a[i] = typename O::D{} + c[i];
  typename O::D power = z;
  int n = N;
#pragma GCC unroll 8
  while (n > 1) {
#pragma GCC unroll 16
    for (int i = 0; 2 * i < n; ++i) a[i] = 2 * i + 1 < n ? a[2 * i] + a[2 * i + 1] * power : a[2 * i];
    n = (n + 1) / 2;
    if (n > 1) power = power * power;
  }
  return a[0];
}

// exp(r) = 1 + r + r^2 q(r) on |r| <= ln2/2, q fitted (Chebyshev, degree
// 10) to within 2^-62 of the result.
constexpr double ExpFit[] = {
    0x1.0000000000000p-1, 0x1.5555555555557p-3, 0x1.5555555555556p-5, 0x1.11111111100dfp-7,
    0x1.6c16c16c162d6p-10, 0x1.a01a01abe62ddp-13, 0x1.a01a01a6d7808p-16, 0x1.71de0237564bep-19,
    0x1.27e4db67b429fp-22, 0x1.af4ddd849ed1cp-26, 0x1.1f72fc73183dep-29};

// 2^k for the whole number k held by t = k + Shifter, |k| <= 1023.
template <class O>
inline typename O::D Pow2(typename O::D t) {
  return O::Shl(O::AddBits(t, 1023), 52);
}

template <class O>
inline typename O::D Exp(typename O::D x) {
  using D = typename O::D;
  // Beyond +-800 the result is infinite or zero whatever x; NaN passes.
  x = O::Select(O::Gt(x, D{} + 800), D{} + 800, x);
  x = O::Select(O::Lt(x, D{} - 800), D{} - 800, x);
  const D k = (x * InvLn2 + Shifter) - Shifter;
  // x - k ln2 as hi - lo, hi exact; rc is what r = hi - lo rounded off.
  const D hi = x - k * Ln2Hi;
  const D lo = k * Ln2Lo;
  const D r = hi - lo;
  const D rc = (hi - r) - lo;
  const D y = 1.0 + (r + (rc + (r * r) * Poly<O>(r, ExpFit)));
  // 2^k in two factors: the first product is exact, the second rounds once,
  // also where the result is subnormal.
  const D t1 = k * 0.5 + Shifter;
  const D t2 = (k - (t1 - Shifter)) + Shifter;
  return (y * Pow2<O>(t1)) * Pow2<O>(t2);
}

// log(1 + f) = 2 atanh(s), s = f/(2 + f), |s| <= 0.172: 2 atanh(s) = 2s +
// s z g(z), z = s^2, g fitted (Chebyshev, degree 7) to within 2^-64 of the
// result.
constexpr double LogFit[] = {
    0x1.5555555555555p-1, 0x1.9999999999a38p-2, 0x1.2492492476cccp-2, 0x1.c71c720159177p-3,
    0x1.745cf9048dd95p-3, 0x1.3b1c355a8f7a2p-3, 0x1.0fbe95d716020p-3, 0x1.0c039c49989c6p-3};

template <class O>
inline typename O::D Log(typename O::D x) {
  using D = typename O::D;
  // Subnormals are scaled into the normal range first.
  const typename O::M sub = O::Lt(x, D{} + 0x1p-1022);
  const D xs = O::Select(sub, x * 0x1p54, x);
  const D biased = O::BitOr(O::Shr(xs, 52), TwoTo52Bits) - 0x1p52;
  // x = 2^k m with m in [sqrt(2)/2, sqrt(2)).
  D m = O::BitOr(O::BitAnd(xs, MantissaBits), OneBits);
  const typename O::M big = O::Gt(m, D{} + Sqrt2);
  m = O::Select(big, m * 0.5, m);
  const D k = (biased - O::Select(sub, D{} + 1077, D{} + 1023)) + O::Select(big, D{} + 1, D{});
  const D f = m - 1.0;
  const D s = f / (2.0 + f);
  const D z = s * s;
  const D rest = z * Poly<O>(z, LogFit);
  const D hfsq = (f * f) * 0.5;
  D y = k * Ln2Hi - ((hfsq - (s * (hfsq + rest) + k * Ln2Lo)) - f);
  y = O::Select(O::Eq(x, D{} + Inf), x, y);
  y = O::Select(O::Eq(x, D{}), D{} - Inf, y);
  // Below zero: NaN; a NaN gives itself back.
  y = O::Select(O::Lt(x, D{}), O::BitOr(D{}, QuietNanBits), y);
  return O::Select(O::Ne(x, x), x, y);
}

// On |r| <= pi/4: sin r = r - r z s(z) and cos r = 1 - z/2 + z^2 c(z),
// z = r^2, s and c fitted (Chebyshev, degree 6) to within 2^-66 of the
// results.
constexpr double SinFit[] = {
    0x1.5555555555555p-3, -0x1.1111111111110p-7, 0x1.a01a01a019938p-13, -0x1.71de3a546095bp-19,
    0x1.ae645412c560cp-26, -0x1.61217f0b800d5p-33, 0x1.ab17d404de5b3p-41};
constexpr double CosFit[] = {
    0x1.5555555555555p-5, -0x1.6c16c16c16c16p-10, 0x1.a01a01a019d0ap-16, -0x1.27e4fb7712d65p-22,
    0x1.1eed8deb97a97p-29, -0x1.9394ba0cd6ed5p-37, 0x1.ab785b00b4646p-45};

// Sine and cosine of one angle, the reduction shared. Exact to within an
// ulp for |x| below 2^20 pi/2, which holds the kernel's angles (the power is
// below 100, the tracked argument below 4 pi); larger angles get results that
// are the same bits everywhere, not accurate ones.
template <class O>
inline void SinCos(typename O::D x, typename O::D &sinx, typename O::D &cosx) {
  using D = typename O::D;
  const D t = x * TwoOverPi + Shifter;
  const D k = t - Shifter;
  // x - k pi/2 as the pair (r, rr): the first product and difference are
  // exact, the second difference is taken with its rounding error.
  const D a = x - k * PiD2Part1;
  const D w = k * PiD2Part2;
  const D s = a - w;
  const D back = s - a;
  const D e = (a - (s - back)) + ((D{} - w) - back);
  const D tail = (e - k * PiD2Part3) - k * PiD2Part4;
  const D r = s + tail;
  const D rr = (s - r) + tail;
  const D z = r * r;
  const D sinr = r - (((r * z) * Poly<O>(z, SinFit) - rr) + (z * 0.5) * rr);
  const D hz = z * 0.5;
  const D v = 1.0 - hz;
  const D cosr = v + (((1.0 - v) - hz) + ((z * z) * Poly<O>(z, CosFit) - r * rr));
  // The quadrant k mod 4: odd ones swap the two, and the signs follow.
  const typename O::M odd = O::SignSet(O::Shl(t, 63));
  const D sinFlip = O::BitAnd(O::Shl(t, 62), SignBit);
  const D cosFlip = O::BitAnd(O::Shl(O::AddBits(t, 1), 62), SignBit);
  sinx = O::BitXor(O::Select(odd, cosr, sinr), sinFlip);
  cosx = O::BitXor(O::Select(odd, sinr, cosr), cosFlip);
  // sin(-0) is -0.
  sinx = O::Select(O::Eq(x, D{}), x, sinx);
}

// atan(r) = r - r^3 g(r^2) on |r| <= 7/16, g fitted (Chebyshev, degree 11)
// to within 2^-60 of the result.
constexpr double AtanFit[] = {
    0x1.5555555555555p-2,  -0x1.99999999998c5p-3, 0x1.2492492485503p-3,  -0x1.c71c71bd2b8bcp-4,
    0x1.745d154c84f7ap-4,  -0x1.3b1375ce5bdc6p-4, 0x1.110c9ce7b0572p-4,  -0x1.e170800a46210p-5,
    0x1.ab59b417b2d3fp-5,  -0x1.7001816fd063fp-5, 0x1.0f62bba6a2558p-5,  -0x1.e4167464d3de8p-7};
constexpr double Atan05Hi = 0x1.dac670561bb4fp-2, Atan05Lo = 0x1.a2b7f222f65e2p-56;
constexpr double Atan1Hi = 0x1.921fb54442d18p-1, Atan1Lo = 0x1.1a62633145c07p-55;
constexpr double Atan15Hi = 0x1.f730bd281f69bp-1, Atan15Lo = 0x1.007887af0cbbdp-56;
// pi less the same five angles, for points left of the imaginary axis.
constexpr double Left0Hi = 0x1.921fb54442d18p+1, Left0Lo = 0x1.1a62633145c07p-53;
constexpr double Left05Hi = 0x1.56c6e7397f5aep+1, Left05Lo = 0x1.660b64ece6f4bp-53;
constexpr double Left1Hi = 0x1.2d97c7f3321d2p+1, Left1Lo = 0x1.a79394c9e8a0ap-54;
constexpr double Left15Hi = 0x1.145385fa3af71p+1, Left15Lo = 0x1.fa53523b6428fp-53;

// The high and low halves of a double (Veltkamp's split: 26 bits and 27),
// whose products are exact.
template <class O>
inline void Split(typename O::D a, typename O::D &hi, typename O::D &lo) {
  const typename O::D t = a * 134217729.0;  // 2^27 + 1
  hi = t - (t - a);
  lo = a - hi;
}

// (num - q den) / den for q = num / den rounded: the quotient's error, the
// product q den formed exactly from the halves (no fused multiply-add).
template <class O>
inline typename O::D QuotientError(typename O::D num, typename O::D den, typename O::D q) {
  using D = typename O::D;
  D qh, ql, dh, dl;
  Split<O>(q, qh, ql);
  Split<O>(den, dh, dl);
  const D p = q * den;
  const D e = (((qh * dh - p) + qh * dl) + ql * dh) + ql * dl;
  return ((num - p) - e) / den;
}

// atan(a / b) for a, b >= 0 whose quotient is below 100 (or any, for b
// = 1): the point is turned by 0, atan(1/2), atan(1), atan(3/2) or pi/2,
// whose arctangents are held in two parts, by atan(q) = atan(c) + atan((a -
// cb)/(b + ca)). The turned quotient is formed from a and b, not from a / b,
// so that the quotient's rounding does not pass into it. Where left, pi - atan(q), the
// constant and the rest taken together so that only the end rounds.
template <class O>
inline typename O::D AtanOfQuotient(typename O::D a, typename O::D b, typename O::M left) {
  using D = typename O::D;
  // The turn by comparing a with multiples of b: no division for it.
  const typename O::M c0 = O::Lt(a, b * 0.4375), c1 = O::Lt(a, b * 0.6875),
                      c2 = O::Lt(a, b * 1.1875), c3 = O::Lt(a, b * 2.4375);
  auto pick = [&](D v0, D v1, D v2, D v3, D v4) {
    return O::Select(c0, v0, O::Select(c1, v1, O::Select(c2, v2, O::Select(c3, v3, v4))));
  };
  const D num = pick(a, (a + a) - b, a - b, a - b * 1.5, D{} - b);
  const D den = pick(b, (b + b) + a, a + b, b + a * 1.5, a);
  const D hi = O::Select(left, pick(D{} + Left0Hi, D{} + Left05Hi, D{} + Left1Hi, D{} + Left15Hi, D{} + PiD2Hi),
                         pick(D{}, D{} + Atan05Hi, D{} + Atan1Hi, D{} + Atan15Hi, D{} + PiD2Hi));
  const D lo = O::Select(left, pick(D{} + Left0Lo, D{} + Left05Lo, D{} + Left1Lo, D{} + Left15Lo, D{} + PiD2Lo),
                         pick(D{}, D{} + Atan05Lo, D{} + Atan1Lo, D{} + Atan15Lo, D{} + PiD2Lo));
  const D flip = O::Select(left, O::BitOr(D{}, SignBit), D{});
  const D q = num / den;
  const D r = O::BitXor(q, flip);
  const D z = r * r;
  // What the quotient rounded off, through atan's slope 1/(1 + r^2).
  // NaN where the split overflowed (a huge denominator, whose quotient's
  // error is far below the result's last place): no correction.
  D qlo = O::BitXor(QuotientError<O>(num, den, q), flip);
  qlo = O::Select(O::Eq(qlo, qlo), qlo, D{});
  const D corr = qlo - qlo * z;
  return hi - ((((r * z) * Poly<O>(z, AtanFit)) - (lo + corr)) - r);
}

// What AtanOfQuotient takes: the point (b, a) of atan(a / b), and where pi
// less it is wanted.
template <class O>
struct AtanInput {
  typename O::D a, b;
  typename O::M left;
};

template <class O>
inline AtanInput<O> AtanOf(typename O::D t) {
  const typename O::D a = O::BitAnd(t, ~SignBit);
  return {a, typename O::D{} + 1.0, O::Lt(a, a)};
}

// atan(t) from AtanOfQuotient's result for AtanOf(t).
template <class O>
inline typename O::D AtanEnd(typename O::D t, typename O::D angle) {
  return O::BitXor(angle, O::BitAnd(t, SignBit));
}

template <class O>
inline typename O::D Atan(typename O::D t) {
  const AtanInput<O> in = AtanOf<O>(t);
  return AtanEnd<O>(t, AtanOfQuotient<O>(in.a, in.b, in.left));
}

// For atan2(a, b), the angle of the point (b, a).
template <class O>
inline AtanInput<O> Atan2Of(typename O::D a, typename O::D b) {
  using D = typename O::D;
  D absA = O::BitAnd(a, ~SignBit), absB = O::BitAnd(b, ~SignBit);
  // Both infinite: the diagonal, as the quotient would not give it.
  const typename O::M infs = O::And(O::Eq(absA, D{} + Inf), O::Eq(absB, D{} + Inf));
  absA = O::Select(infs, D{} + 1.0, absA);
  absB = O::Select(infs, D{} + 1.0, absB);
  // Far enough from overflow that the turned point's sums and the split of
  // the quotient's error stay finite, and from underflow that its products
  // keep their bits.
  const typename O::M huge = O::Or(O::Gt(absA, D{} + 0x1p960), O::Gt(absB, D{} + 0x1p960));
  const typename O::M tiny = O::And(O::Lt(absA, D{} + 0x1p-900), O::Lt(absB, D{} + 0x1p-900));
  const D scale = O::Select(huge, D{} + 0x1p-100, O::Select(tiny, D{} + 0x1p200, D{} + 1.0));
  absA = absA * scale;
  absB = absB * scale;
  return {absA, absB, O::SignSet(b)};
}

// atan2(a, b) from AtanOfQuotient's result for Atan2Of(a, b), in [-pi, pi],
// with the signs of zeros as the C library gives them.
template <class O>
inline typename O::D Atan2End(typename O::D a, typename O::D b, typename O::D angle) {
  using D = typename O::D;
  const typename O::M left = O::SignSet(b);
  // On the axes the results are the exact ones rounded.
  angle = O::Select(O::Eq(b, D{}), D{} + PiD2Hi, angle);
  angle = O::Select(O::Eq(a, D{}), O::Select(left, D{} + PiHi, D{}), angle);
  angle = O::BitXor(angle, O::BitAnd(a, SignBit));
  return O::Select(O::Or(O::Ne(a, a), O::Ne(b, b)), a + b, angle);
}

template <class O>
inline typename O::D Atan2(typename O::D a, typename O::D b) {
  const AtanInput<O> in = Atan2Of<O>(a, b);
  return Atan2End<O>(a, b, AtanOfQuotient<O>(in.a, in.b, in.left));
}

}  // namespace polar_math
