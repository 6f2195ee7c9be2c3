// Lines of views past the precision of doubles: from a magnification of
// DeepFromFactor on, the integer powers 2 ... 7 are drawn by the deep engine
// (deep/deep.h) from the view held deep (deep/view.h), with the program's
// count, bound and colours. Fractional powers and powers above 7 stay with
// the doubles.
#pragma once
#include "core/render.h"

// Measured: shallow images of spirals of powers 2, 3 and 5 at 10^10 and 10^11
// pixels a unit still had every count of brute force in MPFR (as far as
// double arithmetic can: 99.96-99.98 % for power 5), at 10^12 0.02-0.3 % of
// the pixels were wrong, and more at each step after.
constexpr double DeepFromFactor = 0x1p36;

// The deep engine's line kernel when it draws the view, else null.
LineKernel DeepLineKernel();
