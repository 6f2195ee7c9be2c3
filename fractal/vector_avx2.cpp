// The integer-power kernels on four lanes of 256-bit vectors. Built with AVX2
// enabled (see the top CMakeLists.txt) and called only where the processor has
// it; multiplications and additions stay separate, never fused.
#include "fractal/lane_sets.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "fractal/vector_blocks.h"

namespace {

struct Avx2 {
  using V = __m256d;
  using M = V;
  static constexpr int Lanes = 4;
  // Three vectors hide the latencies of the short updates, two those of the
  // longer ones within the sixteen registers.
  static constexpr int Vectors(int power) { return power <= 3 ? 3 : 2; }
  static V Set1(double a) { return _mm256_set1_pd(a); }
  static V Load(const double *p) { return _mm256_load_pd(p); }
  static V LoadU(const double *p) { return _mm256_loadu_pd(p); }
  static void Store(double *p, V a) { _mm256_store_pd(p, a); }
  static V Add(V a, V b) { return _mm256_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static V Or(V a, V b) { return _mm256_or_pd(a, b); }
  static V NotLessEqual(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_NLE_UQ); }
  static V GreaterEqual(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
  static V And(V a, V b) { return _mm256_and_pd(a, b); }
  static V Equal(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  static V Select(V mask, V a, V b) { return _mm256_blendv_pd(b, a, mask); }
  static int MoveMask(V a) { return _mm256_movemask_pd(a); }
  // Lane l all ones where bit l of bits is set.
  static V MaskOf(int bits) {
    const __m256i lane = _mm256_set_epi64x(8, 4, 2, 1);
    return _mm256_castsi256_pd(
        _mm256_cmpeq_epi64(_mm256_and_si256(_mm256_set1_epi64x(bits), lane), lane));
  }
  static V Gather(const double *base, const int32_t *at) {
    return _mm256_set_pd(base[at[3]], base[at[2]], base[at[1]], base[at[0]]);
  }
};

}  // namespace

const LaneSet Avx2Set = LaneSetOf<LanesOf<Avx2>::Run>();
const LaneSet Avx2BlockSet = LaneSetOf<BlocksOf<Avx2>::Run>();

#else
const LaneSet Avx2Set = {};
const LaneSet Avx2BlockSet = {};
#endif
