// The integer-power kernels on two lanes of 128-bit vectors, for processors
// without AVX2. Multiplications and additions stay separate, never fused.
#include "fractal/lane_sets.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "fractal/vector_lanes.h"

namespace {

struct Sse2 {
  using V = __m128d;
  using M = V;
  static constexpr int Lanes = 2;
  static constexpr int Vectors(int power) { return power <= 3 ? 4 : 3; }
  static V Set1(double a) { return _mm_set1_pd(a); }
  static V Load(const double *p) { return _mm_load_pd(p); }
  static void Store(double *p, V a) { _mm_store_pd(p, a); }
  static V Add(V a, V b) { return _mm_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm_mul_pd(a, b); }
  static V Or(V a, V b) { return _mm_or_pd(a, b); }
  static V NotLessEqual(V a, V b) { return _mm_cmpnle_pd(a, b); }
  static V GreaterEqual(V a, V b) { return _mm_cmpge_pd(a, b); }
  static V And(V a, V b) { return _mm_and_pd(a, b); }
  static V Equal(V a, V b) { return _mm_cmpeq_pd(a, b); }
  static V Select(V mask, V a, V b) { return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b)); }
  static int MoveMask(V a) { return _mm_movemask_pd(a); }
  // Lane l all ones where bit l of bits is set.
  static V MaskOf(int bits) {
    return _mm_castsi128_pd(_mm_set_epi64x(-static_cast<int64_t>(bits >> 1 & 1),
                                           -static_cast<int64_t>(bits & 1)));
  }
  static V Gather(const double *base, const int32_t *at) { return _mm_set_pd(base[at[1]], base[at[0]]); }
};

}  // namespace

const LaneSet Sse2Set = LaneSetOf<LanesOf<Sse2>::Run>();

#else
const LaneSet Sse2Set = {};
#endif
