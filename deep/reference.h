// The reference orbit: the orbit of the view's centre C under z -> z^n + C,
// computed in MPFR and kept in doubles, from which the deltas of the other
// pixels are stepped (fractal/perturb_step.h). Z_0 = 0, Z_1 = C,
// Z_(k+1) = Z_k^n + C.
//
// The orbit ends at RefEnd: the first iterate outside the bound, or the first
// whose coefficients binom(n, j) Z^(n-j), formed in doubles as the step forms
// them, leave double's range (the wide copy goes on past it), or the count. A
// pixel that reaches the end starts again from Z_0 (rebasing).
#pragma once
#include <mpfr.h>

#include <cstdint>
#include <vector>

#include "deep/wide.h"

// Iterates 0 ... RefEnd.
extern std::vector<Cd> RefZ;
// The same as wide numbers (filled only when asked for), which end where the
// orbit leaves the bound or reaches the count: RefWideEnd.
extern std::vector<Cw> RefWideZ;
extern int32_t RefEnd, RefWideEnd;
extern int32_t RefPower;

// The orbit of re + im i for the power, to maxCnt iterates at most, at the
// precision of re and im; an iterate escapes where |Z|^2 > limit.
void ComputeReference(const mpfr_t re, const mpfr_t im, int32_t power, int32_t maxCnt,
                      double limit, bool wide);
