#include "deep/reference.h"

#include <cmath>

#include "fractal/perturb_step.h"

std::vector<Cd> RefZ;
std::vector<Cw> RefWideZ;
int32_t RefEnd = 0, RefWideEnd = 0;
int32_t RefPower = 2;

namespace {

// A complex MPFR number and the scratch of one multiplication.
struct Mc {
  mpfr_t re, im;
};
constexpr int MaxPower = 7;
Mc Powers[MaxPower + 1];  // Z^1 ... Z^n of the current iterate
Mc Centre;
mpfr_t T1, T2, T3;

void InitAll(mpfr_prec_t prec) {
  for (Mc &p : Powers) mpfr_inits2(prec, p.re, p.im, static_cast<mpfr_ptr>(nullptr));
  mpfr_inits2(prec, Centre.re, Centre.im, T1, T2, T3,
              static_cast<mpfr_ptr>(nullptr));
}

void ClearAll() {
  for (Mc &p : Powers) mpfr_clears(p.re, p.im, static_cast<mpfr_ptr>(nullptr));
  mpfr_clears(Centre.re, Centre.im, T1, T2, T3, static_cast<mpfr_ptr>(nullptr));
}

// out = a * b; out may be neither a nor b.
void Multiply(Mc &out, const Mc &a, const Mc &b) {
  mpfr_mul(T1, a.re, b.re, MPFR_RNDN);
  mpfr_mul(T2, a.im, b.im, MPFR_RNDN);
  mpfr_sub(out.re, T1, T2, MPFR_RNDN);
  mpfr_mul(T1, a.re, b.im, MPFR_RNDN);
  mpfr_mul(T2, a.im, b.re, MPFR_RNDN);
  mpfr_add(out.im, T1, T2, MPFR_RNDN);
}

Cd DoubleOf(const Mc &a) { return {mpfr_get_d(a.re, MPFR_RNDN), mpfr_get_d(a.im, MPFR_RNDN)}; }

// Rounded to 53 bits like the double, with an exponent of its own.
Cw WideOf(const Mc &a) {
  long er = 0, ei = 0;
  const double mr = mpfr_get_d_2exp(&er, a.re, MPFR_RNDN);
  const double mi = mpfr_get_d_2exp(&ei, a.im, MPFR_RNDN);
  const long e = mr == 0 ? ei : mi == 0 ? er : std::max(er, ei);
  return Normal(Scaled(mr, er - e), Scaled(mi, ei - e), e);
}

// Whether |Z|^2 of Powers[1] is above the bound.
bool Escaped(double limit) {
  mpfr_sqr(T1, Powers[1].re, MPFR_RNDN);
  mpfr_sqr(T2, Powers[1].im, MPFR_RNDN);
  mpfr_add(T3, T1, T2, MPFR_RNDN);
  return mpfr_cmp_d(T3, limit) > 0;
}

// Whether the coefficients of the step at z are doubles, formed as the step
// forms them (fractal/perturb_step.h).
bool CoefficientsFinite(Cd z, int32_t n) {
  auto finite = [](Cd a) { return std::isfinite(a.re) && std::isfinite(a.im); };
  Cd p = z;
  bool ok = finite(Times(p, n));
  for (int32_t k = 2; k < n; ++k) {
    p = p * z;
    ok = ok && finite(Times(p, PerturbBinomial(n, k)));
  }
  return ok;
}

void ClearOrbit() {
  RefZ.clear();
  RefWideZ.clear();
}

}  // namespace

void ComputeReference(const mpfr_t re, const mpfr_t im, int32_t power, int32_t maxCnt,
                      double limit, bool wide) {
  const mpfr_prec_t prec = std::max(mpfr_get_prec(re), mpfr_get_prec(im));
  InitAll(prec);
  ClearOrbit();
  RefPower = power;
  mpfr_set(Centre.re, re, MPFR_RNDN);
  mpfr_set(Centre.im, im, MPFR_RNDN);
  mpfr_set_zero(Powers[1].re, 1);
  mpfr_set_zero(Powers[1].im, 1);
  bool doubles = true;
  RefEnd = RefWideEnd = -1;
  for (int32_t k = 0;; ++k) {
    if (doubles) RefZ.push_back(DoubleOf(Powers[1]));
    if (wide) RefWideZ.push_back(WideOf(Powers[1]));
    const bool last = k >= maxCnt || Escaped(limit);
    if (last) {
      if (doubles) RefEnd = k;
      RefWideEnd = wide ? k : -1;
      break;
    }
    if (doubles && !CoefficientsFinite(RefZ.back(), power)) {
      // The doubles end here; the pixel that comes to this iterate starts again.
      RefEnd = k;
      doubles = false;
      if (!wide) break;
    }
    for (int32_t j = 2; j <= power; ++j) Multiply(Powers[j], Powers[j - 1], Powers[1]);
    mpfr_add(Powers[1].re, Powers[power].re, Centre.re, MPFR_RNDN);
    mpfr_add(Powers[1].im, Powers[power].im, Centre.im, MPFR_RNDN);
  }
  ClearAll();
}
