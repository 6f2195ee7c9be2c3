// An independent reference for the deep engine: every pixel's orbit in MPFR
// at a given precision, no perturbation, the power by repeated complex
// multiplication. And the views the deep tests draw: spirals about points of
// the boundary whose orbits end on a repelling fixed point or cycle, at any
// depth.
#pragma once
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

struct DeepTestView {
  std::string re, im, mag;
  int32_t count, power, width, height;
};

// The program's bound: (2 x magnification)^2, the magnification held at
// 2^500 from there on.
inline double BruteBound(const std::string &mag) {
  mpfr_t m;
  mpfr_init2(m, 64);
  mpfr_set_str(m, mag.c_str(), 10, MPFR_RNDN);
  const double f = mpfr_cmp_ui_2exp(m, 1, 500) >= 0 ? std::ldexp(1.0, 500) : mpfr_get_d(m, MPFR_RNDN);
  mpfr_clear(m);
  return (2.0 * f) * (2.0 * f);
}

// The indices of the view's pixels, row after row: pixel (col, row) shows
// centre + ((col - width / 2) + (row - height / 2) i) / mag. With everyRow
// (everyCol), only the rows (columns) of numbers divisible by it (the others
// left 0).
inline std::vector<uint16_t> BruteImage(const DeepTestView &v, mpfr_prec_t prec,
                                        int32_t everyRow = 1, unsigned maxThreads = 8,
                                        int32_t everyCol = 1) {
  std::vector<uint16_t> out(static_cast<size_t>(v.width) * v.height);
  const double limit = BruteBound(v.mag);
  std::atomic<int32_t> next{0};
  auto work = [&] {
    mpfr_t cr, ci, zr, zi, wr, wi, t1, t2, inv, norm;
    mpfr_inits2(prec, cr, ci, zr, zi, wr, wi, t1, t2, inv, norm, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_str(inv, v.mag.c_str(), 10, MPFR_RNDN);
    mpfr_ui_div(inv, 1, inv, MPFR_RNDN);
    const int32_t rows = (v.height + everyRow - 1) / everyRow;
    const int32_t cols = (v.width + everyCol - 1) / everyCol;
    for (int32_t q; (q = next.fetch_add(1)) < cols * rows;) {
      const int32_t col = q % cols * everyCol, row = q / cols * everyRow;
      const int32_t p = row * v.width + col;
      mpfr_mul_si(cr, inv, col - v.width / 2, MPFR_RNDN);
      mpfr_set_str(t1, v.re.c_str(), 10, MPFR_RNDN);
      mpfr_add(cr, cr, t1, MPFR_RNDN);
      mpfr_mul_si(ci, inv, row - v.height / 2, MPFR_RNDN);
      mpfr_set_str(t1, v.im.c_str(), 10, MPFR_RNDN);
      mpfr_add(ci, ci, t1, MPFR_RNDN);
      mpfr_set(zr, cr, MPFR_RNDN);
      mpfr_set(zi, ci, MPFR_RNDN);
      uint16_t index = 0xFFFF;
      for (int32_t count = 1; count < v.count; ++count) {
        mpfr_sqr(t1, zr, MPFR_RNDN);
        mpfr_sqr(t2, zi, MPFR_RNDN);
        mpfr_add(norm, t1, t2, MPFR_RNDN);
        if (mpfr_cmp_d(norm, limit) > 0) {
          index = static_cast<uint16_t>(count);
          break;
        }
        mpfr_set(wr, zr, MPFR_RNDN);
        mpfr_set(wi, zi, MPFR_RNDN);
        for (int32_t j = 1; j < v.power; ++j) {
          // w = w * z
          mpfr_mul(t1, wr, zr, MPFR_RNDN);
          mpfr_mul(t2, wi, zi, MPFR_RNDN);
          mpfr_sub(t1, t1, t2, MPFR_RNDN);
          mpfr_mul(t2, wr, zi, MPFR_RNDN);
          mpfr_mul(wi, wi, zr, MPFR_RNDN);
          mpfr_add(wi, wi, t2, MPFR_RNDN);
          mpfr_set(wr, t1, MPFR_RNDN);
        }
        mpfr_add(zr, wr, cr, MPFR_RNDN);
        mpfr_add(zi, wi, ci, MPFR_RNDN);
      }
      out[p] = index;
    }
    mpfr_clears(cr, ci, zr, zi, wr, wi, t1, t2, inv, norm, static_cast<mpfr_ptr>(nullptr));
    mpfr_free_cache();
  };
  const unsigned threads = std::max(1u, std::min(maxThreads, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread &t : pool) t.join();
  return out;
}

// The decimal digits of x, enough for prec bits.
inline std::string Digits(const mpfr_t x) {
  std::vector<char> buf(mpfr_get_prec(x) / 3 + 64);
  mpfr_snprintf(buf.data(), buf.size(), "%.*Re", static_cast<int>(mpfr_get_prec(x) * 0.30103) + 2, x);
  return buf.data();
}

// A point of the boundary of power n's set whose orbit ends on a repelling
// fixed point or cycle, so that the set spirals about it at every depth:
// i for n = 2; for n > 2 a root of c^(n-1) = w - 1, w = exp(2 pi i / n), whose
// second iterate w c is fixed. Then moved by offset / mag (in pixels), so that
// the centre's own orbit escapes.
inline void SpiralCentre(int32_t n, const std::string &mag, double offRe, double offIm,
                         mpfr_prec_t prec, std::string &re, std::string &im) {
  mpfr_t a, b, r, t, m;
  mpfr_inits2(prec, a, b, r, t, m, static_cast<mpfr_ptr>(nullptr));
  if (n == 2) {
    mpfr_set_zero(a, 1);
    mpfr_set_ui(b, 1, MPFR_RNDN);
  } else {
    mpfr_const_pi(t, MPFR_RNDN);
    mpfr_mul_ui(t, t, 2, MPFR_RNDN);
    mpfr_div_si(t, t, n, MPFR_RNDN);
    mpfr_sin_cos(b, a, t, MPFR_RNDN);
    mpfr_sub_ui(a, a, 1, MPFR_RNDN);
    // The (n-1)th root: n - 1 is 2 or 4, square roots taken one or two times.
    for (int32_t k = n - 1; k > 1; k /= 2) {
      mpfr_hypot(r, a, b, MPFR_RNDN);
      const int sign = mpfr_sgn(b) < 0 ? -1 : 1;
      mpfr_add(t, r, a, MPFR_RNDN);
      mpfr_div_ui(t, t, 2, MPFR_RNDN);
      mpfr_sub(r, r, a, MPFR_RNDN);
      mpfr_div_ui(r, r, 2, MPFR_RNDN);
      mpfr_sqrt(a, t, MPFR_RNDN);
      mpfr_sqrt(b, r, MPFR_RNDN);
      if (sign < 0) mpfr_neg(b, b, MPFR_RNDN);
    }
  }
  mpfr_set_str(m, mag.c_str(), 10, MPFR_RNDN);
  mpfr_set_d(t, offRe, MPFR_RNDN);
  mpfr_div(t, t, m, MPFR_RNDN);
  mpfr_add(a, a, t, MPFR_RNDN);
  mpfr_set_d(t, offIm, MPFR_RNDN);
  mpfr_div(t, t, m, MPFR_RNDN);
  mpfr_add(b, b, t, MPFR_RNDN);
  re = Digits(a);
  im = Digits(b);
  mpfr_clears(a, b, r, t, m, static_cast<mpfr_ptr>(nullptr));
}
