// AVX2: four lanes of 256-bit vectors. The operations every engine runs on,
// and the kernels built over them for the row of fractal/instruction_sets.cpp.
// Only this file's own functions are built with these instructions (see
// fractal/set_build.h); multiplications and additions stay separate, never
// fused.
#include "fractal/set_build.h"

#if ORVI_SET_PRAGMAS
#pragma GCC target("avx2")
#endif

#if ORVI_SET_PRAGMAS || defined(__AVX2__)
#include <immintrin.h>

#include "fractal/set_engines.h"

namespace {

struct Avx2 {
  using D = __m256d;
  using M = __m256d;
  static constexpr int Lanes = 4;
  // With the cycle test and in blocks, three vectors hide the latencies of
  // the short updates, two those of the longer ones within the sixteen
  // registers.
  static constexpr int Vectors(int power) { return power <= 3 ? 3 : 2; }
  static D Set1(double a) { return _mm256_set1_pd(a); }
  static D Load(const double *p) { return _mm256_load_pd(p); }
  static D LoadU(const double *p) { return _mm256_loadu_pd(p); }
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
  // Lane l all ones where bit l of bits is set.
  static M MaskOf(int bits) {
    const __m256i lane = _mm256_set_epi64x(8, 4, 2, 1);
    return F(_mm256_cmpeq_epi64(_mm256_and_si256(_mm256_set1_epi64x(bits), lane), lane));
  }
  static D Gather(const double *base, const int32_t *at) {
    return _mm256_set_pd(base[at[3]], base[at[2]], base[at[1]], base[at[0]]);
  }
  // Whole doubles as indices (the deep engine's lanes).
  static void StoreIndices(int32_t *at, D a) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(at), _mm256_cvttpd_epi32(a));
  }
};

}  // namespace

extern constinit const SetKernels Avx2Kernels = {IntegerLanes<Avx2>(), IntegerBlocks<Avx2>(),
                                                 PolarLanes<Avx2>(), PerturbLanes<Avx2>()};

#else
extern constinit const SetKernels Avx2Kernels = {};
#endif
