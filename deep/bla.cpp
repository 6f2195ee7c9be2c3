/*
 * Builds the tables from which FindBla picks a block of iterations to skip. BuildBla turns the
 * reference iterates from 1 on into blocks of one step, and MergeLevels joins neighbours into
 * blocks twice as long until one is left. The overloads for double and Cw let one Merge serve both
 * tables. The reference orbit must be in place before the call, and a new orbit or a larger dcMax
 * needs a new build.
 */
#include "deep/bla.h"

#include <cmath>

#include "deep/reference.h"
#include "fractal/perturb_step.h"

std::vector<std::vector<BlaD>> BlaLevelsD;
std::vector<std::vector<BlaW>> BlaLevelsW;

namespace {

// The radius of one step from iterate k, where A = n Z^(n-1): with |d| at
// most eps |Z| / (n - 1), the terms of d^2 and higher are below eps / 2 of
// |A d|.
// n Z^(n-1), as the step forms it.
template <class C>
C Linear(C z, int32_t n) {
  // A power outside 2 to 6 takes the formula for 7, so RefPower must lie in 2 to 7.
  switch (n) {
    case 2: return PerturbLinear<2>(z);
    case 3: return PerturbLinear<3>(z);
    case 4: return PerturbLinear<4>(z);
    case 5: return PerturbLinear<5>(z);
    case 6: return PerturbLinear<6>(z);
    default: return PerturbLinear<7>(z);
  }
}

double StepRadius(double absZ, int32_t power) { return absZ * (BlaEpsilon / (power - 1)); }

double Abs(Cd a) { return std::sqrt(Norm(a)); }
double ZeroLike(double) { return 0; }
Cw ZeroLike(Cw) { return WideReal(0); }
bool Positive(double a) { return a > 0; }
bool Positive(Cw a) { return a.re > 0; }
bool IsZero(Cd a) { return a.re == 0 && a.im == 0; }
bool IsZero(Cw a) { return a.re == 0 && a.im == 0; }
double Min(double a, double b) { return a < b ? a : b; }
Cw Min(Cw a, Cw b) { return Less(a, b) ? a : b; }
double Sub(double a, double b) { return a - b; }
Cw Sub(Cw a, Cw b) { return a + Negated(b); }
double Div(double a, double b) { return a / b; }
Cw Div(Cw a, Cw b) { return Normal(a.re / b.re, 0, a.e - b.e); }
bool Finite(Cd a) { return std::isfinite(a.re) && std::isfinite(a.im); }
bool Finite(Cw) { return true; }
bool Finite(double a) { return std::isfinite(a); }

// x then y. Where y's radius, less what B dc adds, leaves nothing, or a
// double left its range, the block is never taken.
template <class S, class R>
S Merge(const S &x, const S &y, R dcMax) {
  S s;
  s.a = y.a * x.a;
  s.b = y.a * x.b + y.b;
  // After x the delta is at most |x.a| |d| + |x.b| dcMax, which must stay within y.r. With y.r 10,
  // |x.b| 2, dcMax 1 and |x.a| 4, room is 8 and |d| may reach 2, or x.r if that is smaller.
  const R room = Sub(y.r, Abs(x.b) * dcMax);
  s.r = ZeroLike(dcMax);
  if (Positive(room)) s.r = IsZero(x.a) ? x.r : Min(x.r, Div(room, Abs(x.a)));
  if (!Finite(s.a) || !Finite(s.b) || !Finite(s.r)) s.r = ZeroLike(dcMax);
  s.r2 = s.r * s.r;
  return s;
}

template <class S, class R>
void MergeLevels(std::vector<std::vector<S>> &levels, R dcMax) {
  while (levels.back().size() >= 2) {
    const std::vector<S> &below = levels.back();
    // An odd block at the end finds no partner: 5 steps give 2 blocks, then 1, and the fifth step
    // stays at level 0 only.
    std::vector<S> next(below.size() / 2);
    for (size_t i = 0; i < next.size(); ++i) next[i] = Merge(below[2 * i], below[2 * i + 1], dcMax);
    levels.push_back(std::move(next));
  }
}

void BuildDoubles(double limit, double dcMax) {
  const int32_t n = RefPower;
  std::vector<BlaD> steps(RefEnd > 1 ? RefEnd - 1 : 0);
  for (int32_t k = 1; k < RefEnd; ++k) {
    BlaD &s = steps[k - 1];
    s.a = Linear(RefZ[k], n);
    s.b = {1, 0};
    const double z2 = Norm(RefZ[k]);
    // A zero radius spreads through Merge to the longer blocks that hold this step, so none of
    // them passes over it.
    s.r = z2 > limit / 4 || !Finite(s.a) ? 0 : StepRadius(std::sqrt(z2), n);
    s.r2 = s.r * s.r;
  }
  BlaLevelsD.clear();
  BlaLevelsD.push_back(std::move(steps));
  if (!BlaLevelsD[0].empty()) MergeLevels(BlaLevelsD, dcMax);
}

void BuildWide(double limit, Cw dcMax) {
  const int32_t n = RefPower;
  const Cw quarter = WideReal(limit / 4);
  std::vector<BlaW> steps(RefWideEnd > 1 ? RefWideEnd - 1 : 0);
  for (int32_t k = 1; k < RefWideEnd; ++k) {
    BlaW &s = steps[k - 1];
    s.a = Linear(RefWideZ[k], n);
    s.b = WideReal(1);
    const Cw z2 = Norm(RefWideZ[k]);
    s.r = Less(quarter, z2) ? WideReal(0) : Abs(RefWideZ[k]) * WideReal(BlaEpsilon / (n - 1));
    s.r2 = s.r * s.r;
  }
  BlaLevelsW.clear();
  BlaLevelsW.push_back(std::move(steps));
  if (!BlaLevelsW[0].empty()) MergeLevels(BlaLevelsW, dcMax);
}

}  // namespace

void BuildBla(double limit, Cw dcMax, bool wide) {
  BuildDoubles(limit, NarrowReal(dcMax));
  // Without wide deltas the old wide tables are dropped, since they belong to an earlier orbit.
  if (wide) BuildWide(limit, dcMax);
  else BlaLevelsW.clear();
}

// With the tables empty FindBla returns null, so no block is taken until the next build.
void ClearBla() {
  BlaLevelsD.clear();
  BlaLevelsW.clear();
}
