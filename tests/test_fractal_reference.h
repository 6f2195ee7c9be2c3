// An independent reference for the kernels: the orbit of c in complex<long
// double>, with the power formed by repeated complex multiplication (or by a
// caller's step), and a robustness filter that keeps only the points whose
// escape index no rounding of double arithmetic can change.
#pragma once
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <optional>

using LComplex = std::complex<long double>;
// One step of an orbit: the next z from z and c.
using LStep = std::function<LComplex(LComplex z, LComplex c)>;

inline LStep IntegerPowerStep(int n) {
  return [n](LComplex z, LComplex c) {
    LComplex w = z;
    for (int i = 1; i < n; ++i) w *= z;
    return w + c;
  };
}

// The index as the kernels define it, or nullopt when a squared modulus came
// within a relative 1e-9 of the bound (too close to call).
inline std::optional<uint32_t> ReferenceEscape(LComplex c, int32_t maxCnt, long double limit,
                                               const LStep &step) {
  LComplex z = c;
  for (int32_t count = 1; count < maxCnt; ++count) {
    long double m = std::norm(z);
    if (std::fabs(m - limit) <= limit * 1e-9L) return std::nullopt;
    if (!(m <= limit)) return count;
    z = step(z, c);
  }
  return 0xFFFF;
}

// The index of c when c and four neighbours 1e-11 away all agree, else nullopt:
// the kernels' rounding errors are far smaller than that distance.
inline std::optional<uint32_t> RobustEscape(LComplex c, int32_t maxCnt, long double limit,
                                            const LStep &step) {
  const long double d = 1e-11L;
  std::optional<uint32_t> index = ReferenceEscape(c, maxCnt, limit, step);
  if (!index) return std::nullopt;
  for (LComplex off : {LComplex(d, 0), LComplex(-d, 0), LComplex(0, d), LComplex(0, -d)}) {
    if (ReferenceEscape(c + off, maxCnt, limit, step) != index) return std::nullopt;
  }
  return index;
}
