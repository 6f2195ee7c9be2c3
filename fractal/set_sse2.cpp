// SSE2: two lanes of 128-bit vectors, which every x86-64 processor has (and,
// through the compiler's SSE headers, WebAssembly's 128-bit vectors in the
// browser). The operations every engine runs on, and the kernels built over
// them for the row of fractal/instruction_sets.cpp; multiplications and
// additions stay separate, never fused. Lines of short orbits go to the
// one-lane loop: the set has no lock-step blocks.
#include "fractal/set_build.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "fractal/set_engines.h"

namespace {

struct Sse2 {
  using D = __m128d;
  using M = __m128d;
  static constexpr int Lanes = 2;
  static constexpr int Vectors(int power) { return power <= 3 ? 4 : 3; }
  static D Set1(double a) { return _mm_set1_pd(a); }
  static D Load(const double *p) { return _mm_load_pd(p); }
  static void Store(double *p, D a) { _mm_store_pd(p, a); }
  static D Select(M m, D a, D b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
  static M Lt(D a, D b) { return _mm_cmplt_pd(a, b); }
  static M Gt(D a, D b) { return _mm_cmpgt_pd(a, b); }
  static M Le(D a, D b) { return _mm_cmple_pd(a, b); }
  static M Ge(D a, D b) { return _mm_cmpge_pd(a, b); }
  static M NotLe(D a, D b) { return _mm_cmpnle_pd(a, b); }
  static M Eq(D a, D b) { return _mm_cmpeq_pd(a, b); }
  static M Ne(D a, D b) { return _mm_cmpneq_pd(a, b); }
  static M And(M a, M b) { return _mm_and_pd(a, b); }
  static M Or(M a, M b) { return _mm_or_pd(a, b); }
  static __m128i I(D a) { return _mm_castpd_si128(a); }
  static D F(__m128i a) { return _mm_castsi128_pd(a); }
  // The sign of each high half spread over its lane.
  static M SignSet(D a) { return F(_mm_shuffle_epi32(_mm_srai_epi32(I(a), 31), _MM_SHUFFLE(3, 3, 1, 1))); }
  static M SameBits(D a, D b) {
    const __m128i e = _mm_cmpeq_epi32(I(a), I(b));
    return F(_mm_and_si128(e, _mm_shuffle_epi32(e, _MM_SHUFFLE(2, 3, 0, 1))));
  }
  static D BitAnd(D a, uint64_t bits) { return _mm_and_pd(a, F(_mm_set1_epi64x(static_cast<int64_t>(bits)))); }
  static D BitOr(D a, uint64_t bits) { return _mm_or_pd(a, F(_mm_set1_epi64x(static_cast<int64_t>(bits)))); }
  static D BitXor(D a, D b) { return _mm_xor_pd(a, b); }
  static D AddBits(D a, uint64_t n) { return F(_mm_add_epi64(I(a), _mm_set1_epi64x(static_cast<int64_t>(n)))); }
  static D Shl(D a, int n) { return F(_mm_slli_epi64(I(a), n)); }
  static D Shr(D a, int n) { return F(_mm_srli_epi64(I(a), n)); }
  static D Sqrt(D a) { return _mm_sqrt_pd(a); }
  static int MoveMask(M a) { return _mm_movemask_pd(a); }
  // Lane l all ones where bit l of bits is set.
  static M MaskOf(int bits) { return F(_mm_set_epi64x(bits & 2 ? -1 : 0, bits & 1 ? -1 : 0)); }
  static D Gather(const double *base, const int32_t *at) { return _mm_set_pd(base[at[1]], base[at[0]]); }
  // Whole doubles as indices (the deep engine's lanes).
  static void StoreIndices(int32_t *at, D a) { _mm_storel_epi64(reinterpret_cast<__m128i *>(at), _mm_cvttpd_epi32(a)); }
};

}  // namespace

extern constinit const SetKernels Sse2Kernels = {IntegerLanes<Sse2>(), {}, PolarLanes<Sse2>(),
                                                 PerturbLanes<Sse2>()};

#else
extern constinit const SetKernels Sse2Kernels = {};
#endif
