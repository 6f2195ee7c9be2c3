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

// The point re + im i at pixel (col, row) and the magnification; given as
// decimal text, that text too, so that the engine is given it back unchanged.
struct DeepView {
  DoublesView doubles{};
  mpfr_t re, im, mag;
  double col = 0, row = 0;
  std::string reText, imText, magText;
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
  v.col = v.row = 0;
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

void CopyView(DeepView &to, const DeepView &from) {
  Copy(to.re, from.re);
  Copy(to.im, from.im);
  Copy(to.mag, from.mag);
  to.col = from.col;
  to.row = from.row;
  to.reText = from.reText;
  to.imText = from.imText;
  to.magText = from.magText;
}

void Keep(const DeepView &v, const DoublesView &d) { CopyView(Fresh(d), v); }

// The deep view of the doubles, into v.
void ViewOf(const DoublesView &d, DeepView &v) {
  for (const DeepView &k : Kept)
    if (Same(k.doubles, d)) {
      CopyView(v, k);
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
  // The new pixel 0 is the old a - b / k: P0 = P + (a - b / k - col) / M for
  // the base's point P at its pixel col, then M *= k.
  Copy(v.mag, base.mag);
  mpfr_mul_d(v.mag, v.mag, k, MPFR_RNDN);
  mpfr_t shift;
  mpfr_init2(shift, 128);
  for (auto [p, q, a, b, at] :
       {std::tuple{v.re, base.re, aCol, bCol, base.col}, {v.im, base.im, aRow, bRow, base.row}}) {
    mpfr_set_prec(p, std::max<long>(mpfr_get_prec(q), Needed(v.mag)));
    mpfr_set_d(shift, b, MPFR_RNDN);
    mpfr_div_d(shift, shift, k, MPFR_RNDN);
    mpfr_d_sub(shift, a, shift, MPFR_RNDN);
    mpfr_sub_d(shift, shift, at, MPFR_RNDN);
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
  AddScaled(v.re, v.re, -v.col, v.mag);
  AddScaled(v.im, v.im, -v.row, v.mag);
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
  Keep(v, view);
  return true;
}

bool DeepViewKeepCentre(const std::string &re, const std::string &im, const std::string &mag,
                        double times, double col, double row, const DoublesView &view) {
  DeepView v;
  mpfr_set_prec(v.mag, 160);
  if (mpfr_set_str(v.mag, mag.c_str(), 10, MPFR_RNDN) != 0 || mpfr_sgn(v.mag) <= 0) return false;
  mpfr_mul_d(v.mag, v.mag, times, MPFR_RNDN);
  for (auto [p, text] : {std::pair{v.re, &re}, {v.im, &im}}) {
    mpfr_set_prec(p, Needed(v.mag) + 64);
    if (mpfr_set_str(p, text->c_str(), 10, MPFR_RNDN) != 0 || !mpfr_number_p(p)) return false;
  }
  v.col = col;
  v.row = row;
  if (times == 1) {
    v.reText = re;
    v.imText = im;
    v.magText = mag;
  }
  Keep(v, view);
  return true;
}

void DeepViewDrop(const DoublesView &view) {
  if (Kept.remove_if([&](const DeepView &v) { return Same(v.doubles, view); })) ++Generation;
}

void DeepViewCentre(const DoublesView &view, double col, double row, std::string &re,
                    std::string &im, std::string &mag) {
  DeepView v;
  ViewOf(view, v);
  if (!v.magText.empty() && col == v.col && row == v.row) {
    re = v.reText;
    im = v.imText;
    mag = v.magText;
    return;
  }
  mpfr_t c;
  mpfr_init2(c, mpfr_get_prec(v.re));
  AddScaled(c, v.re, col - v.col, v.mag);
  re = Decimal(c);
  AddScaled(c, v.im, row - v.row, v.mag);
  im = Decimal(c);
  mag = Decimal(v.mag);
  mpfr_clear(c);
}

uint64_t DeepViewGeneration() { return Generation; }
