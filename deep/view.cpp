#include "deep/view.h"

#include <mpfr.h>

#include <sstream>
#include <vector>

namespace {

// Bits beyond the magnification's: the sums of a long session of view
// commands keep them far from the pixels' spacing.
constexpr long GuardBits = 96;

struct DeepView {
  mpfr_t re, im, mag;
  DeepView() { mpfr_inits2(128, re, im, mag, static_cast<mpfr_ptr>(nullptr)); }
  ~DeepView() { mpfr_clears(re, im, mag, static_cast<mpfr_ptr>(nullptr)); }
  DeepView(const DeepView &) = delete;
  DeepView &operator=(const DeepView &) = delete;
};

DeepView &Current() {
  static DeepView v;
  return v;
}
DeepView &Saved() {
  static DeepView v;
  return v;
}
uint64_t Generation = 0;

// The precision the magnification needs, never less than the view has.
void Widen(DeepView &v) {
  const long need = std::max<long>(mpfr_get_exp(v.mag), 0) + GuardBits;
  for (mpfr_ptr x : {v.re, v.im})
    if (mpfr_get_prec(x) < need) mpfr_prec_round(x, need, MPFR_RNDN);
}

void Copy(DeepView &to, const DeepView &from) {
  for (int i = 0; i < 3; ++i) {
    mpfr_ptr t = i == 0 ? to.re : i == 1 ? to.im : to.mag;
    mpfr_srcptr f = i == 0 ? from.re : i == 1 ? from.im : from.mag;
    mpfr_set_prec(t, mpfr_get_prec(f));
    mpfr_set(t, f, MPFR_RNDN);
  }
}

// to = a + b / mag at to's precision.
void AddScaled(mpfr_t to, mpfr_srcptr a, double b, mpfr_srcptr mag) {
  mpfr_t t;
  mpfr_init2(t, mpfr_get_prec(to) + 64);
  mpfr_set_d(t, b, MPFR_RNDN);
  mpfr_div(t, t, mag, MPFR_RNDN);
  mpfr_add(to, a, t, MPFR_RNDN);
  mpfr_clear(t);
}

std::string Hex(mpfr_srcptr x) {
  std::vector<char> buf(mpfr_get_prec(x) / 4 + 64);
  mpfr_snprintf(buf.data(), buf.size(), "%Ra", x);
  return buf.data();
}

std::string Decimal(mpfr_srcptr x) {
  std::vector<char> buf(mpfr_get_prec(x) / 3 + 64);
  mpfr_snprintf(buf.data(), buf.size(), "%.*Re", static_cast<int>(mpfr_get_prec(x) * 0.30103) + 2,
                x);
  return buf.data();
}

}  // namespace

void DeepViewFromDoubles(double xCenter, double yCenter, double factor) {
  DeepView &v = Current();
  mpfr_set_prec(v.mag, 64);
  mpfr_set_d(v.mag, factor, MPFR_RNDN);
  // -x / factor, exact enough at the precision the magnification needs.
  mpfr_set_prec(v.re, std::max<long>(mpfr_get_exp(v.mag), 0) + GuardBits + 64);
  mpfr_set_prec(v.im, mpfr_get_prec(v.re));
  mpfr_set_d(v.re, -xCenter, MPFR_RNDN);
  mpfr_div(v.re, v.re, v.mag, MPFR_RNDN);
  mpfr_set_d(v.im, -yCenter, MPFR_RNDN);
  mpfr_div(v.im, v.im, v.mag, MPFR_RNDN);
  ++Generation;
}

void DeepViewMap(double aCol, double aRow, double k, double bCol, double bRow) {
  DeepView &v = Current();
  // The new pixel 0 is the old a - b / k: P0 += (a - b / k) / M, then M *= k.
  mpfr_t shift;
  mpfr_init2(shift, 128);
  for (int axis = 0; axis < 2; ++axis) {
    mpfr_set_d(shift, axis == 0 ? bCol : bRow, MPFR_RNDN);
    mpfr_div_d(shift, shift, k, MPFR_RNDN);
    mpfr_d_sub(shift, axis == 0 ? aCol : aRow, shift, MPFR_RNDN);
    mpfr_ptr p = axis == 0 ? v.re : v.im;
    mpfr_t t;
    mpfr_init2(t, mpfr_get_prec(p) + 64);
    mpfr_div(t, shift, v.mag, MPFR_RNDN);
    mpfr_add(p, p, t, MPFR_RNDN);
    mpfr_clear(t);
  }
  mpfr_clear(shift);
  mpfr_mul_d(v.mag, v.mag, k, MPFR_RNDN);
  Widen(v);
  ++Generation;
}

void DeepViewSave() { Copy(Saved(), Current()); }

void DeepViewRestore() {
  Copy(Current(), Saved());
  ++Generation;
}

std::string DeepViewText() {
  const DeepView &v = Current();
  return Hex(v.re) + " " + Hex(v.im) + " " + Hex(v.mag);
}

bool DeepViewFromText(const std::string &text) {
  std::istringstream in(text);
  std::string re, im, mag;
  if (!(in >> re >> im >> mag)) return false;
  DeepView &v = Current();
  mpfr_set_prec(v.mag, 64);
  if (mpfr_set_str(v.mag, mag.c_str(), 16, MPFR_RNDN) != 0) return false;
  for (auto [x, s] : {std::pair{v.re, &re}, {v.im, &im}}) {
    mpfr_set_prec(x, static_cast<mpfr_prec_t>(s->size() * 4 + 64));
    if (mpfr_set_str(x, s->c_str(), 16, MPFR_RNDN) != 0) return false;
  }
  ++Generation;
  return true;
}

void DeepViewCentre(double col, double row, std::string &re, std::string &im, std::string &mag) {
  const DeepView &v = Current();
  mpfr_t c;
  mpfr_init2(c, mpfr_get_prec(v.re));
  AddScaled(c, v.re, col, v.mag);
  re = Decimal(c);
  AddScaled(c, v.im, row, v.mag);
  im = Decimal(c);
  mag = Decimal(v.mag);
  mpfr_clear(c);
}

uint64_t DeepViewGeneration() { return Generation; }
