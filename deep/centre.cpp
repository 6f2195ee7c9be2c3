#include "deep/centre.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

// Bits beyond the magnification's, as the reference orbit has them: the
// rounding of a centre then lies far below its pixels' spacing.
constexpr long GuardBits = 128;
// Of a magnification: its own rounding moves the edge pixels by 2^-150.
constexpr long MagnificationBits = 160;

struct Mp {
  mpfr_t v;
  explicit Mp(long prec) { mpfr_init2(v, prec); }
  ~Mp() { mpfr_clear(v); }
  Mp(const Mp &) = delete;
  Mp &operator=(const Mp &) = delete;
};

// The whole text as a number, or false.
bool Parse(mpfr_ptr x, const std::string &text) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char *end = nullptr;
  mpfr_strtofr(x, text.c_str(), &end, 10, MPFR_RNDN);
  return *end == '\0' && mpfr_number_p(x);
}

// Enough decimal digits to give back every bit.
std::string Decimal(mpfr_srcptr x) {
  const int digits = static_cast<int>(static_cast<double>(mpfr_get_prec(x)) * 0.30103) + 2;
  std::vector<char> buf(static_cast<size_t>(digits) + 64);
  mpfr_snprintf(buf.data(), buf.size(), "%.*Re", digits, x);
  return buf.data();
}

// The bits a view's centre needs at its magnification.
long CentreBits(mpfr_srcptr mag) { return std::max<long>(mpfr_get_exp(mag), 0) + GuardBits; }

void ReadMag(mpfr_ptr m, const DeepCentre &view) {
  mpfr_set_prec(m, MagnificationBits);
  mpfr_set_str(m, view.mag.c_str(), 10, MPFR_RNDN);
}

// to = a + (b - a) t
void Along(mpfr_ptr to, mpfr_srcptr a, mpfr_srcptr b, mpfr_srcptr t) {
  Mp d(mpfr_get_prec(to));
  mpfr_sub(d.v, b, a, MPFR_RNDN);
  mpfr_mul(d.v, d.v, t, MPFR_RNDN);
  mpfr_add(to, a, d.v, MPFR_RNDN);
}

// to = F + (a - F) / g, F = a + (b - a) r / (r - 1): the point both views show
// at one pixel, fixed while the magnification grows g times.
void AboutFixed(mpfr_ptr to, mpfr_srcptr a, mpfr_srcptr b, mpfr_srcptr r, mpfr_srcptr g) {
  const long prec = mpfr_get_prec(to);
  Mp f(prec), q(prec);
  mpfr_sub_ui(q.v, r, 1, MPFR_RNDN);
  mpfr_div(q.v, r, q.v, MPFR_RNDN);
  Along(f.v, a, b, q.v);
  mpfr_sub(q.v, a, f.v, MPFR_RNDN);
  mpfr_div(q.v, q.v, g, MPFR_RNDN);
  mpfr_add(to, f.v, q.v, MPFR_RNDN);
}

}  // namespace

bool ReadDeepCentre(const std::string &re, const std::string &im, const std::string &mag,
                    DeepCentre &view, std::string &why) {
  Mp m(MagnificationBits), most(MagnificationBits);
  mpfr_set_str(most.v, ("1e" + std::to_string(MostMagnificationDigits)).c_str(), 10, MPFR_RNDN);
  if (!Parse(m.v, mag) || mpfr_sgn(m.v) <= 0 || mpfr_cmp(m.v, most.v) > 0) {
    why = "the magnification is a number above 0 up to 1e" +
          std::to_string(MostMagnificationDigits) + ", not \"" + mag + "\"";
    return false;
  }
  Mp x(CentreBits(m.v)), y(CentreBits(m.v));
  for (auto [p, text, part] : {std::tuple{x.v, &re, "real"}, {y.v, &im, "imaginary"}})
    if (!Parse(p, *text) || mpfr_cmpabs_ui(p, 1000) > 0) {
      why = std::string("the centre's ") + part + " part is a number from -1000 to 1000, not \"" +
            *text + "\"";
      return false;
    }
  view = {re, im, mag};
  return true;
}

DeepCentre ScaledCentre(const DeepCentre &view, double s) {
  if (s == 1.0) return view;
  Mp m(MagnificationBits);
  ReadMag(m.v, view);
  mpfr_mul_d(m.v, m.v, s, MPFR_RNDN);
  return {view.re, view.im, Decimal(m.v)};
}

DeepCentre ZoomCentre(const DeepCentre &a, const DeepCentre &b, double t) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  Mp ma(MagnificationBits), mb(MagnificationBits);
  ReadMag(ma.v, a);
  ReadMag(mb.v, b);
  const long prec = std::max(CentreBits(ma.v), CentreBits(mb.v));
  Mp r(prec), g(prec), tt(64), k(prec), ca(prec), cb(prec);
  mpfr_div(r.v, mb.v, ma.v, MPFR_RNDN);
  mpfr_set_d(tt.v, t, MPFR_RNDN);
  mpfr_pow(g.v, r.v, tt.v, MPFR_RNDN);
  DeepCentre c;
  for (auto [to, fa, fb] : {std::tuple{&c.re, &a.re, &b.re}, {&c.im, &a.im, &b.im}}) {
    mpfr_set_str(ca.v, fa->c_str(), 10, MPFR_RNDN);
    mpfr_set_str(cb.v, fb->c_str(), 10, MPFR_RNDN);
    mpfr_sub_ui(k.v, r.v, 1, MPFR_RNDN);
    mpfr_abs(k.v, k.v, MPFR_RNDN);
    // One magnification: the fixed point is far off; the centre moves straight.
    if (mpfr_cmp_d(k.v, 1e-12) < 0)
      Along(k.v, ca.v, cb.v, tt.v);
    else
      AboutFixed(k.v, ca.v, cb.v, r.v, g.v);
    *to = Decimal(k.v);
  }
  mpfr_mul(ma.v, ma.v, g.v, MPFR_RNDN);
  c.mag = Decimal(ma.v);
  return c;
}

bool PastDoubles(const DeepCentre &view) {
  Mp m(MagnificationBits);
  ReadMag(m.v, view);
  return mpfr_cmp_d(m.v, StandInFactor) > 0;
}

void CentreDoubles(const DeepCentre &view, double col, double row, double &xCenter, double &yCenter,
                   double &factor) {
  Mp m(MagnificationBits);
  ReadMag(m.v, view);
  factor = mpfr_cmp_d(m.v, StandInFactor) > 0 ? StandInFactor : mpfr_get_d(m.v, MPFR_RNDN);
  Mp p(CentreBits(m.v) + 64);
  for (auto [to, text, at] : {std::tuple{&xCenter, &view.re, col}, {&yCenter, &view.im, row}}) {
    mpfr_set_str(p.v, text->c_str(), 10, MPFR_RNDN);
    mpfr_mul_d(p.v, p.v, -factor, MPFR_RNDN);
    mpfr_add_d(p.v, p.v, at, MPFR_RNDN);
    *to = mpfr_get_d(p.v, MPFR_RNDN);
  }
}

DeepCentre DoublesCentre(double xCenter, double yCenter, double factor, double col, double row) {
  Mp m(MagnificationBits);
  mpfr_set_d(m.v, factor, MPFR_RNDN);
  Mp p(CentreBits(m.v) + 64);
  DeepCentre c;
  for (auto [to, origin, at] : {std::tuple{&c.re, xCenter, col}, {&c.im, yCenter, row}}) {
    mpfr_set_d(p.v, at, MPFR_RNDN);
    mpfr_sub_d(p.v, p.v, origin, MPFR_RNDN);
    mpfr_div_d(p.v, p.v, factor, MPFR_RNDN);
    *to = Decimal(p.v);
  }
  c.mag = Decimal(m.v);
  return c;
}
