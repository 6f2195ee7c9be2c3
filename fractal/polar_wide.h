// N vectors of a set of operations O taken as one wider vector. A step of
// the polar kernel is one long chain of dependent operations; with N
// independent vectors side by side in every operation the processor works on
// N chains at once. Each operation is O's, vector by vector, so the bits are
// O's (and the scalar reference's).
#pragma once
#include <cstdint>

// Presents N vectors of O through the same interface as O itself, so a kernel template runs on the
// wider type unchanged. Arithmetic comes from the operators of D, and nearly everything else goes
// through Each or EachMask, which call O once per part and collect the results. Lanes are numbered
// through the parts in order, and Load, Store, MoveMask and MaskOf all rely on that numbering.
template <class O, int N>
struct WideOps {
  using Part = typename O::D;
  static constexpr int Lanes = O::Lanes * N;

  // An aggregate, so D{} is zero in every lane; the kernel builds constants from it, as in D{} +
  // 10000.
  struct D {
    Part v[N];
// Makes three overloads per operator, so a plain double may stand on either side and is applied to
// every part. Operands arrive by value, which lets one of them hold the result without changing
// the caller's.
#define ORVI_WIDE_OPERATOR(op)                                                       \
  friend D operator op(D a, D b) {                                                   \
    for (int i = 0; i < N; ++i) a.v[i] = a.v[i] op b.v[i];                           \
    return a;                                                                        \
  }                                                                                  \
  friend D operator op(D a, double b) {                                              \
    for (int i = 0; i < N; ++i) a.v[i] = a.v[i] op b;                                \
    return a;                                                                        \
  }                                                                                  \
  friend D operator op(double a, D b) {                                              \
    for (int i = 0; i < N; ++i) b.v[i] = a op b.v[i];                                \
    return b;                                                                        \
  }
    ORVI_WIDE_OPERATOR(+)
    ORVI_WIDE_OPERATOR(-)
    ORVI_WIDE_OPERATOR(*)
    ORVI_WIDE_OPERATOR(/)
#undef ORVI_WIDE_OPERATOR
  };
  // Kept apart from D because O's mask may be another type than its vector.
  struct M {
    typename O::M m[N];
  };

  // Calls f with the part's index from 0 to N - 1; r starts uninitialised and is complete only
  // after the loop.
  template <class F>
  static D Each(F f) {
    D r;
    for (int i = 0; i < N; ++i) r.v[i] = f(i);
    return r;
  }
  template <class F>
  static M EachMask(F f) {
    M r;
    for (int i = 0; i < N; ++i) r.m[i] = f(i);
    return r;
  }

  static D Set1(double a) { return Each([&](int) { return O::Set1(a); }); }
  // Part i starts i * O::Lanes doubles in: with two parts of two lanes, p[0] and p[1] fill the
  // first, p[2] and p[3] the second. Any alignment O::Load demands holds for every part's address.
  static D Load(const double *p) { return Each([&](int i) { return O::Load(p + i * O::Lanes); }); }
  static void Store(double *p, D a) {
    for (int i = 0; i < N; ++i) O::Store(p + i * O::Lanes, a.v[i]);
  }
  static D Select(M m, D a, D b) { return Each([&](int i) { return O::Select(m.m[i], a.v[i], b.v[i]); }); }
// Forwards to the comparison of the same name in O, so NaN and signed zeros are treated as O
// treats them.
#define ORVI_WIDE_COMPARE(name) \
  static M name(D a, D b) { return EachMask([&](int i) { return O::name(a.v[i], b.v[i]); }); }
  ORVI_WIDE_COMPARE(Lt)
  ORVI_WIDE_COMPARE(Gt)
  ORVI_WIDE_COMPARE(Le)
  ORVI_WIDE_COMPARE(Ge)
  ORVI_WIDE_COMPARE(NotLe)
  ORVI_WIDE_COMPARE(Eq)
  ORVI_WIDE_COMPARE(Ne)
  ORVI_WIDE_COMPARE(SameBits)
#undef ORVI_WIDE_COMPARE
  static M And(M a, M b) { return EachMask([&](int i) { return O::And(a.m[i], b.m[i]); }); }
  static M Or(M a, M b) { return EachMask([&](int i) { return O::Or(a.m[i], b.m[i]); }); }
  static M SignSet(D a) { return EachMask([&](int i) { return O::SignSet(a.v[i]); }); }
  static D BitAnd(D a, uint64_t bits) { return Each([&](int i) { return O::BitAnd(a.v[i], bits); }); }
  static D BitOr(D a, uint64_t bits) { return Each([&](int i) { return O::BitOr(a.v[i], bits); }); }
  static D BitXor(D a, D b) { return Each([&](int i) { return O::BitXor(a.v[i], b.v[i]); }); }
  static D AddBits(D a, uint64_t n) { return Each([&](int i) { return O::AddBits(a.v[i], n); }); }
  static D Shl(D a, int n) { return Each([&](int i) { return O::Shl(a.v[i], n); }); }
  static D Shr(D a, int n) { return Each([&](int i) { return O::Shr(a.v[i], n); }); }
  static D Sqrt(D a) { return Each([&](int i) { return O::Sqrt(a.v[i]); }); }
  // Puts part 0 in the lowest bits: with two-lane parts giving 01 and 10 in binary, the second
  // moves up by two and the result is 1001.
  static int MoveMask(M m) {
    int bits = 0;
    for (int i = 0; i < N; ++i) bits |= O::MoveMask(m.m[i]) << (i * O::Lanes);
    return bits;
  }
  static M MaskOf(int bits) {
    // The inverse split: the shift binds before the &, so for 1001 and two-lane parts, part 1 gets
    // 1001 >> 2 = 10, and part 0 keeps only the low two bits, 01.
    return EachMask([&](int i) { return O::MaskOf(bits >> (i * O::Lanes) & ((1 << O::Lanes) - 1)); });
  }
};
