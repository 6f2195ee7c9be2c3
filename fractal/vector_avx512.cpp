// The integer-power kernels with AVX-512 (F, VL, DQ): eight lanes of 512-bit
// vectors, and four lanes of 256-bit vectors in the AVX-512 encodings. Both
// have 32 registers and test the bound into mask registers; where a 512-bit
// operation takes two passes of a 256-bit unit the second is as fast and
// keeps the lanes of a line fewer. Built with those instructions (see the top
// CMakeLists.txt) and called only where the processor has them;
// multiplications and additions stay separate, never fused.
#include "fractal/lane_sets.h"

#if defined(__AVX512F__) && defined(__AVX512VL__) && defined(__AVX512DQ__)
#include <immintrin.h>

#include "fractal/vector_blocks.h"

namespace {

struct Avx512 {
  using V = __m512d;
  using M = __mmask8;
  static constexpr int Lanes = 8;
  static constexpr int Vectors(int power) { return power <= 3 ? 3 : 2; }
  static V Set1(double a) { return _mm512_set1_pd(a); }
  static V LoadU(const double *p) { return _mm512_loadu_pd(p); }
  static void Store(double *p, V a) { _mm512_store_pd(p, a); }
  static V Add(V a, V b) { return _mm512_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
  static M Or(M a, M b) { return static_cast<M>(a | b); }
  static M And(M a, M b) { return static_cast<M>(a & b); }
  static M NotLessEqual(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_NLE_UQ); }
  static M GreaterEqual(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
  static M Equal(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
  static V Select(M mask, V a, V b) { return _mm512_mask_blend_pd(mask, b, a); }
  static int MoveMask(M a) { return a; }
  static M MaskOf(int bits) { return static_cast<M>(bits); }
  static V Gather(const double *base, const int32_t *at) {
    return _mm512_set_pd(base[at[7]], base[at[6]], base[at[5]], base[at[4]], base[at[3]],
                         base[at[2]], base[at[1]], base[at[0]]);
  }
};

struct Avx512Ymm {
  using V = __m256d;
  using M = __mmask8;
  static constexpr int Lanes = 4;
  static constexpr int Vectors(int power) { return power <= 3 ? 4 : 3; }
  static V Set1(double a) { return _mm256_set1_pd(a); }
  static V LoadU(const double *p) { return _mm256_loadu_pd(p); }
  static void Store(double *p, V a) { _mm256_store_pd(p, a); }
  static V Add(V a, V b) { return _mm256_add_pd(a, b); }
  static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static M Or(M a, M b) { return static_cast<M>(a | b); }
  static M And(M a, M b) { return static_cast<M>(a & b); }
  static M NotLessEqual(V a, V b) { return _mm256_cmp_pd_mask(a, b, _CMP_NLE_UQ); }
  static M GreaterEqual(V a, V b) { return _mm256_cmp_pd_mask(a, b, _CMP_GE_OQ); }
  static M Equal(V a, V b) { return _mm256_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
  static V Select(M mask, V a, V b) { return _mm256_mask_blend_pd(mask, b, a); }
  static int MoveMask(M a) { return a; }
  static M MaskOf(int bits) { return static_cast<M>(bits); }
  static V Gather(const double *base, const int32_t *at) {
    return _mm256_set_pd(base[at[3]], base[at[2]], base[at[1]], base[at[0]]);
  }
};

}  // namespace

const LaneSet Avx512Set = LaneSetOf<LanesOf<Avx512>::Run>();
const LaneSet Avx512YmmSet = LaneSetOf<LanesOf<Avx512Ymm>::Run>();
const LaneSet Avx512BlockSet = LaneSetOf<BlocksOf<Avx512>::Run>();

#else
const LaneSet Avx512Set = {};
const LaneSet Avx512YmmSet = {};
const LaneSet Avx512BlockSet = {};
#endif
