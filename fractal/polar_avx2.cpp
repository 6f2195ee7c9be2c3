// The polar kernel on four lanes of 256-bit vectors. Built with AVX2 enabled
// (see the top CMakeLists.txt) and called only where the processor has it;
// multiplications and additions stay separate, never fused.
#include "fractal/lane_sets.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "fractal/polar_lane_engine.h"
#include "fractal/polar_wide.h"

namespace {

struct Avx2Polar {
  using D = __m256d;
  using M = __m256d;
  static constexpr int Lanes = 4;
  static D Set1(double a) { return _mm256_set1_pd(a); }
  static D Load(const double *p) { return _mm256_load_pd(p); }
  static void Store(double *p, D a) { _mm256_store_pd(p, a); }
  static D Select(M m, D a, D b) { return _mm256_blendv_pd(b, a, m); }
  static M Lt(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  static M Gt(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  static M Le(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
  static M Ge(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
  static M NotLe(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_NLE_UQ); }
  static M Eq(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  static M Ne(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_NEQ_UQ); }
  static M And(M a, M b) { return _mm256_and_pd(a, b); }
  static M Or(M a, M b) { return _mm256_or_pd(a, b); }
  static __m256i I(D a) { return _mm256_castpd_si256(a); }
  static D F(__m256i a) { return _mm256_castsi256_pd(a); }
  static M SignSet(D a) { return F(_mm256_cmpgt_epi64(_mm256_setzero_si256(), I(a))); }
  static M SameBits(D a, D b) { return F(_mm256_cmpeq_epi64(I(a), I(b))); }
  static __m256i Bits(uint64_t b) { return _mm256_set1_epi64x(static_cast<int64_t>(b)); }
  static D BitAnd(D a, uint64_t bits) { return _mm256_and_pd(a, F(Bits(bits))); }
  static D BitOr(D a, uint64_t bits) { return _mm256_or_pd(a, F(Bits(bits))); }
  static D BitXor(D a, D b) { return _mm256_xor_pd(a, b); }
  static D AddBits(D a, uint64_t n) { return F(_mm256_add_epi64(I(a), Bits(n))); }
  static D Shl(D a, int n) { return F(_mm256_slli_epi64(I(a), n)); }
  static D Shr(D a, int n) { return F(_mm256_srli_epi64(I(a), n)); }
  static D Sqrt(D a) { return _mm256_sqrt_pd(a); }
  static int MoveMask(M a) { return _mm256_movemask_pd(a); }
  static M MaskOf(int bits) {
    const __m256i lane = _mm256_set_epi64x(8, 4, 2, 1);
    return F(_mm256_cmpeq_epi64(_mm256_and_si256(_mm256_set1_epi64x(bits), lane), lane));
  }
};

// Two vectors side by side: faster than one on every set (bench/, the polar
// views).
using Wide = WideOps<Avx2Polar, 2>;

}  // namespace

const PolarLaneSet Avx2PolarSet = {RunPolarLanes<Wide, false>, RunPolarLanes<Wide, true>};
#else
const PolarLaneSet Avx2PolarSet = {};
#endif
