// The polar kernel on eight lanes of 512-bit vectors. Built with AVX-512F,
// DQ and VL enabled (see the top CMakeLists.txt) and called only where the
// processor has them; multiplications and additions stay separate, never
// fused.
#include "fractal/lane_sets.h"

#if defined(__AVX512F__) && defined(__AVX512DQ__)
// GCC 12 warns of the unset vector its own unmasked AVX-512 intrinsics pass
// to their masked forms (the mask takes every lane, nothing reads it).
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include "fractal/polar_lane_engine.h"
#include "fractal/polar_wide.h"

namespace {

struct Avx512Polar {
  using D = __m512d;
  using M = __mmask8;
  static constexpr int Lanes = 8;
  static D Set1(double a) { return _mm512_set1_pd(a); }
  static D Load(const double *p) { return _mm512_load_pd(p); }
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
};

// Two vectors side by side: faster than one on every set (bench/, the polar
// views).
using Wide = WideOps<Avx512Polar, 2>;

}  // namespace

const PolarLaneSet Avx512PolarSet = {RunPolarLanes<Wide, false>, RunPolarLanes<Wide, true>};
#else
const PolarLaneSet Avx512PolarSet = {};
#endif
