// Packing rows of colours into three bytes a pixel.
#include "rgb_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define ORVI_HOST_SSSE3 1
#endif

namespace host {
namespace {

void StoreBytes(uint8_t *p, const uint32_t *rgb, int from, int n) {
  p += 3 * from;
  for (int i = from; i < n; ++i, p += 3) {
    p[0] = static_cast<uint8_t>(rgb[i] >> 16);
    p[1] = static_cast<uint8_t>(rgb[i] >> 8);
    p[2] = static_cast<uint8_t>(rgb[i]);
  }
}

#if ORVI_HOST_SSSE3
// Byte by byte, these rows were most of the host layer's time in a whole
// true-colour image; one shuffle turns four words into their twelve bytes.
// Each store writes sixteen bytes, the last four on the two pixels after the
// four, which the next store or the byte loop then writes properly: the loop
// stops while those two pixels are still in the row. Returns the pixels done.
__attribute__((target("ssse3"))) int StoreShuffled(uint8_t *p, const uint32_t *rgb, int n) {
  // Each word's bytes, lowest first, are B, G, R and the ignored top byte.
  const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  int i = 0;
  for (; i + 6 <= n; i += 4, p += 12) {
    const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rgb + i));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), _mm_shuffle_epi8(words, order));
  }
  return i;
}

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

}  // namespace

void StoreRgb24Row(uint8_t *p, const uint32_t *rgb, int n) {
  int done = 0;
#if ORVI_HOST_SSSE3
  if (HasSsse3()) done = StoreShuffled(p, rgb, n);
#endif
  StoreBytes(p, rgb, done, n);
}

}  // namespace host
