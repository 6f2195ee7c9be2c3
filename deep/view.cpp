#include "deep/view.h"

#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <list>
#include <sstream>
#include <tuple>
#include <vector>

namespace {

// Bits beyond the magnification's: the sums of a long session of view
// commands keep them far from the pixels' spacing.
constexpr long GuardBits = 96;
// Views kept: more than Back and Forward reach.
constexpr size_t KeptViews = 256;

struct DeepView {
  DoublesView doubles{};
  mpfr_t re, im, mag;
  DeepView() { mpfr_inits2(128, re, im, mag, static_cast<mpfr_ptr>(nullptr)); }
  ~DeepView() { mpfr_clears(re, im, mag, static_cast<mpfr_ptr>(nullptr)); }
  DeepView(const DeepView &) = delete;
  DeepView &operator=(const DeepView &) = delete;
};

// The newest first.
std::list<DeepView> Kept;
uint64_t Generation = 0;

bool Same(const DoublesView &a, const DoublesView &b) {
  auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.f) == bits(b.f);
}

long Needed(mpfr_srcptr mag) { return std::max<long>(mpfr_get_exp(mag), 0) + GuardBits; }

void Copy(mpfr_ptr to, mpfr_srcptr from) {
  mpfr_set_prec(to, mpfr_get_prec(from));
  mpfr_set(to, from, MPFR_RNDN);
}

// The doubles' own view: P0 = -(x + y i) / f.
void FromDoubles(DeepView &v, const DoublesView &d) {
  mpfr_set_prec(v.mag, 128);
  mpfr_set_d(v.mag, d.f, MPFR_RNDN);
  for (auto [p, a] : {std::pair{v.re, d.x}, {v.im, d.y}}) {
    mpfr_set_prec(p, Needed(v.mag) + 64);
    mpfr_set_d(p, -a, MPFR_RNDN);
    mpfr_div(p, p, v.mag, MPFR_RNDN);
  }
}

// A new entry for the doubles, the newest, replacing one kept for them.
DeepView &Fresh(const DoublesView &d) {
  Kept.remove_if([&](const DeepView &v) { return Same(v.doubles, d); });
  if (Kept.size() >= KeptViews) Kept.pop_back();
  Kept.emplace_front();
  Kept.front().doubles = d;
  ++Generation;
  return Kept.front();
}

// The deep view of the doubles, into v.
void ViewOf(const DoublesView &d, DeepView &v) {
  for (const DeepView &k : Kept)
    if (Same(k.doubles, d)) {
      Copy(v.re, k.re);
      Copy(v.im, k.im);
      Copy(v.mag, k.mag);
      return;
    }
  FromDoubles(v, d);
}

// Every bit, in hexadecimal.
std::string Hex(mpfr_srcptr x) {
  std::vector<char> buf(static_cast<size_t>(mpfr_get_prec(x)) / 4 + 64);
  mpfr_snprintf(buf.data(), buf.size(), "%Ra", x);
  return buf.data();
}

// Enough decimal digits to give back every bit.
std::string Decimal(mpfr_srcptr x) {
  std::vector<char> buf(static_cast<size_t>(mpfr_get_prec(x)) / 3 + 64);
  mpfr_snprintf(buf.data(), buf.size(), "%.*Re", static_cast<int>(mpfr_get_prec(x) * 0.30103) + 2,
                x);
  return buf.data();
}

// to = a + b / mag at to's precision.
void AddScaled(mpfr_ptr to, mpfr_srcptr a, double b, mpfr_srcptr mag) {
  mpfr_t t;
  mpfr_init2(t, mpfr_get_prec(to) + 64);
  mpfr_set_d(t, b, MPFR_RNDN);
  mpfr_div(t, t, mag, MPFR_RNDN);
  mpfr_add(to, a, t, MPFR_RNDN);
  mpfr_clear(t);
}

}  // namespace

void DeepViewMapped(const DoublesView &from, double aCol, double aRow, double k, double bCol,
                    double bRow, const DoublesView &to) {
  DeepView base;
  ViewOf(from, base);
  DeepView &v = Fresh(to);
  // The new pixel 0 is the old a - b / k: P0 += (a - b / k) / M, then M *= k.
  Copy(v.mag, base.mag);
  mpfr_mul_d(v.mag, v.mag, k, MPFR_RNDN);
  mpfr_t shift;
  mpfr_init2(shift, 128);
  for (auto [p, q, a, b] : {std::tuple{v.re, base.re, aCol, bCol}, {v.im, base.im, aRow, bRow}}) {
    mpfr_set_prec(p, std::max<long>(mpfr_get_prec(q), Needed(v.mag)));
    mpfr_set_d(shift, b, MPFR_RNDN);
    mpfr_div_d(shift, shift, k, MPFR_RNDN);
    mpfr_d_sub(shift, a, shift, MPFR_RNDN);
    mpfr_t t;
    mpfr_init2(t, mpfr_get_prec(p) + 64);
    mpfr_div(t, shift, base.mag, MPFR_RNDN);
    mpfr_add(p, q, t, MPFR_RNDN);
    mpfr_clear(t);
  }
  mpfr_clear(shift);
}

std::string DeepViewText(const DoublesView &view) {
  DeepView v;
  ViewOf(view, v);
  return Hex(v.re) + " " + Hex(v.im) + " " + Hex(v.mag);
}

bool DeepViewKeep(const std::string &text, const DoublesView &view) {
  std::istringstream in(text);
  std::string re, im, mag;
  if (!(in >> re >> im >> mag)) return false;
  DeepView v;
  for (auto [x, s] : {std::pair{v.re, &re}, {v.im, &im}, {v.mag, &mag}}) {
    mpfr_set_prec(x, static_cast<mpfr_prec_t>(s->size() * 4 + 64));
    if (mpfr_set_str(x, s->c_str(), 16, MPFR_RNDN) != 0 || !mpfr_number_p(x)) return false;
  }
  if (mpfr_sgn(v.mag) <= 0) return false;
  DeepView &k = Fresh(view);
  Copy(k.re, v.re);
  Copy(k.im, v.im);
  Copy(k.mag, v.mag);
  return true;
}

void DeepViewCentre(const DoublesView &view, double col, double row, std::string &re,
                    std::string &im, std::string &mag) {
  DeepView v;
  ViewOf(view, v);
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
