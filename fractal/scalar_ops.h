// The operations of the engines on one double: the polar kernel's scalar
// reference (fractal/polar_math.h) and the integer kernels' one-lane loop
// (fractal/one_lane.cpp), whose steps then are the scalar loop's, operation
// for operation. Only for files built with the program's common flags.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>

struct ScalarOps {
  using D = double;
  using M = bool;
  static D Select(M m, D a, D b) { return m ? a : b; }
  static M Lt(D a, D b) { return a < b; }
  static M Gt(D a, D b) { return a > b; }
  static M Le(D a, D b) { return a <= b; }
  static M Eq(D a, D b) { return a == b; }
  static M Ne(D a, D b) { return a != b; }
  static M And(M a, M b) { return a && b; }
  static M Or(M a, M b) { return a || b; }
  static M SignSet(D a) { return std::bit_cast<int64_t>(a) < 0; }
  static D BitAnd(D a, uint64_t bits) { return std::bit_cast<D>(std::bit_cast<uint64_t>(a) & bits); }
  static D BitOr(D a, uint64_t bits) { return std::bit_cast<D>(std::bit_cast<uint64_t>(a) | bits); }
  static D BitXor(D a, D b) {
    return std::bit_cast<D>(std::bit_cast<uint64_t>(a) ^ std::bit_cast<uint64_t>(b));
  }
  static D AddBits(D a, uint64_t n) { return std::bit_cast<D>(std::bit_cast<uint64_t>(a) + n); }
  static D Shl(D a, int n) { return std::bit_cast<D>(std::bit_cast<uint64_t>(a) << n); }
  static D Shr(D a, int n) { return std::bit_cast<D>(std::bit_cast<uint64_t>(a) >> n); }
  static D Sqrt(D a) { return std::sqrt(a); }
};
