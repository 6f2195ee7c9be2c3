// AVX-512 (F, VL, DQ): the operations every engine runs on, eight lanes of
// 512-bit vectors and four lanes of 256-bit vectors in the AVX-512 encodings,
// and the kernels built over them for the rows of fractal/instruction_sets.cpp.
// Both widths have 32 registers and test into mask registers; where a 512-bit
// operation takes two passes of a 256-bit unit the second is as fast and keeps
// the lanes of a line fewer. Only this file's own functions are built with
// these instructions (see fractal/set_build.h); multiplications and additions
// stay separate, never fused.
#include "fractal/set_build.h"

#if ORVI_SET_PRAGMAS
#pragma GCC target("avx512f,avx512vl,avx512dq")
// GCC 12 warns of the unset vector its own unmasked AVX-512 intrinsics pass
// to their masked forms (the mask takes every lane, nothing reads it).
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#if ORVI_SET_PRAGMAS || (defined(__AVX512F__) && defined(__AVX512VL__) && defined(__AVX512DQ__))
#include <immintrin.h>

#include "fractal/set_engines.h"

namespace {

struct Avx512 {
  using D = __m512d;
  using M = __mmask8;
  static constexpr int Lanes = 8;
  static constexpr int Vectors(int power) { return power <= 3 ? 3 : 2; }
  static D Set1(double a) { return _mm512_set1_pd(a); }
  static D Load(const double *p) { return _mm512_load_pd(p); }
  static D LoadU(const double *p) { return _mm512_loadu_pd(p); }
  static void Store(double *p, D a) { _mm512_store_pd(p, a); }
  static D Select(M m, D a, D b) { return _mm512_mask_blend_pd(m, b, a); }
  static M Lt(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
  static M Gt(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
  static M Le(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
  static M Ge(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
  static M NotLe(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_NLE_UQ); }
  static M Eq(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
  static M Ne(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_NEQ_UQ); }
  static M And(M a, M b) { return static_cast<M>(a & b); }
  static M Or(M a, M b) { return static_cast<M>(a | b); }
  static __m512i I(D a) { return _mm512_castpd_si512(a); }
  static D F(__m512i a) { return _mm512_castsi512_pd(a); }
  static M SignSet(D a) { return _mm512_movepi64_mask(I(a)); }
  static M SameBits(D a, D b) { return _mm512_cmpeq_epi64_mask(I(a), I(b)); }
  static __m512i Bits(uint64_t b) { return _mm512_set1_epi64(static_cast<int64_t>(b)); }
  static D BitAnd(D a, uint64_t bits) { return _mm512_and_pd(a, F(Bits(bits))); }
  static D BitOr(D a, uint64_t bits) { return _mm512_or_pd(a, F(Bits(bits))); }
  static D BitXor(D a, D b) { return _mm512_xor_pd(a, b); }
  static D AddBits(D a, uint64_t n) { return F(_mm512_add_epi64(I(a), Bits(n))); }
  static D Shl(D a, int n) { return F(_mm512_sll_epi64(I(a), _mm_cvtsi32_si128(n))); }
  static D Shr(D a, int n) { return F(_mm512_srl_epi64(I(a), _mm_cvtsi32_si128(n))); }
  static D Sqrt(D a) { return _mm512_sqrt_pd(a); }
  static int MoveMask(M a) { return a; }
  static M MaskOf(int bits) { return static_cast<M>(bits); }
  static D Gather(const double *base, const int32_t *at) {
    return _mm512_set_pd(base[at[7]], base[at[6]], base[at[5]], base[at[4]], base[at[3]],
                         base[at[2]], base[at[1]], base[at[0]]);
  }
  // Whole doubles as indices (the deep engine's lanes).
  static void StoreIndices(int32_t *at, D a) {
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(at), _mm512_cvttpd_epi32(a));
  }
};

// The integer lanes alone: the 256-bit target shares the blocks and the
// polar lanes of the 512-bit one.
struct Avx512Ymm {
  using D = __m256d;
  using M = __mmask8;
  static constexpr int Lanes = 4;
  static constexpr int Vectors(int power) { return power <= 3 ? 4 : 3; }
  static D Set1(double a) { return _mm256_set1_pd(a); }
  static void Store(double *p, D a) { _mm256_store_pd(p, a); }
  static D Select(M m, D a, D b) { return _mm256_mask_blend_pd(m, b, a); }
  static M Ge(D a, D b) { return _mm256_cmp_pd_mask(a, b, _CMP_GE_OQ); }
  static M NotLe(D a, D b) { return _mm256_cmp_pd_mask(a, b, _CMP_NLE_UQ); }
  static M Eq(D a, D b) { return _mm256_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
  static M And(M a, M b) { return static_cast<M>(a & b); }
  static M Or(M a, M b) { return static_cast<M>(a | b); }
  static int MoveMask(M a) { return a; }
  static M MaskOf(int bits) { return static_cast<M>(bits); }
  static D Gather(const double *base, const int32_t *at) {
    return _mm256_set_pd(base[at[3]], base[at[2]], base[at[1]], base[at[0]]);
  }
};

}  // namespace

extern constinit const SetKernels Avx512Kernels = {IntegerLanes<Avx512>(), IntegerBlocks<Avx512>(),
                                                   PolarLanes<Avx512>(), PerturbLanes<Avx512>()};
extern constinit const SetKernels Avx512YmmKernels = {IntegerLanes<Avx512Ymm>(), {}, {}, {}};

#else
extern constinit const SetKernels Avx512Kernels = {};
extern constinit const SetKernels Avx512YmmKernels = {};
#endif
