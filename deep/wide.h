// Complex numbers for the deep engine: Cd, two doubles, and Cw, two doubles
// that share an exponent of their own, for the deltas of views past the range
// of doubles. A Cw is (re + im i) * 2^e with the larger part's magnitude in
// [1, 2) (or both parts 0), normalised after every operation, so that each
// operation rounds once, as a double operation would: where no double
// result would be subnormal or overflow, Cw gives the very values of Cd. Its
// reals (im 0) serve for magnitudes and radii.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>

struct Cd {
  double re, im;
};
inline Cd operator+(Cd a, Cd b) { return {a.re + b.re, a.im + b.im}; }
inline Cd operator*(Cd a, Cd b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
inline double Norm(Cd a) { return a.re * a.re + a.im * a.im; }
inline Cd Times(Cd a, double b) { return {a.re * b, a.im * b}; }

struct Cw {
  double re, im;
  int64_t e;
};
// The exponent of zero: far below any other, and halved so that sums of two
// exponents cannot overflow.
constexpr int64_t WideZeroExp = INT64_MIN / 4;

// 2^k for k in [-1074, 1023], subnormal below -1022.
inline double Pow2(int64_t k) {
  if (k >= -1022) return std::bit_cast<double>(static_cast<uint64_t>(k + 1023) << 52);
  return std::bit_cast<double>(uint64_t{1} << (k + 1074));
}

inline int64_t ExponentOf(double a) {
  return static_cast<int64_t>((std::bit_cast<uint64_t>(a) >> 52) & 0x7FF) - 1023;
}

// The parts scaled by a power of two so that the larger lies in [1, 2).
inline Cw Normal(double re, double im, int64_t e) {
  double a = std::fabs(re) > std::fabs(im) ? std::fabs(re) : std::fabs(im);
  if (a == 0) return {0, 0, WideZeroExp};
  if (a < 0x1p-1022) {
    re *= 0x1p64;
    im *= 0x1p64;
    a *= 0x1p64;
    e -= 64;
  }
  const int64_t k = ExponentOf(a);
  const double s = Pow2(-k);
  return {re * s, im * s, e + k};
}

inline Cw Wide(Cd a) { return Normal(a.re, a.im, 0); }
inline Cw WideReal(double a) { return Normal(a, 0, 0); }

inline double Scaled(double m, int64_t e) {
  if (e > 2200) e = 2200;
  if (e < -2200) e = -2200;
  return std::ldexp(m, static_cast<int>(e));
}
inline Cd Narrow(Cw a) { return {Scaled(a.re, a.e), Scaled(a.im, a.e)}; }
inline double NarrowReal(Cw a) { return Scaled(a.re, a.e); }

inline Cw operator+(Cw a, Cw b) {
  if (a.e < b.e) std::swap(a, b);
  const int64_t d = a.e - b.e;
  const double s = d > 1074 ? 0.0 : Pow2(-d);
  return Normal(a.re + b.re * s, a.im + b.im * s, a.e);
}
inline Cw operator*(Cw a, Cw b) {
  return Normal(a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re, a.e + b.e);
}
inline Cw Negated(Cw a) { return {-a.re, -a.im, a.e}; }
inline Cw Times(Cw a, double b) { return Normal(a.re * b, a.im * b, a.e); }

// |a|^2 as a wide real.
inline Cw Norm(Cw a) { return Normal(a.re * a.re + a.im * a.im, 0, 2 * a.e); }
// |a| as a wide real.
inline Cw Abs(Cw a) {
  const Cw n = Norm(a);
  // An even exponent keeps the root's exponent whole.
  const int64_t odd = n.e & 1;
  return Normal(std::sqrt(n.re * (odd ? 2.0 : 1.0)), 0, (n.e - odd) / 2);
}

// a < b for wide reals of parts at least 0.
inline bool Less(Cw a, Cw b) {
  if (a.re == 0 || b.re == 0) return a.re < b.re;
  if (a.e != b.e) return a.e < b.e;
  return a.re < b.re;
}
