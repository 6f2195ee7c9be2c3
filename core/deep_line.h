// Lines of views past the precision of doubles: from a magnification of
// DeepFromFactor (deep/view.h) on, the integer powers 2 ... 7 are drawn by the deep engine
// (deep/deep.h) from the view held deep (deep/view.h), with the program's
// count, bound and colours. Fractional powers and powers above 7 stay with
// the doubles.
#pragma once
#include "core/render.h"
#include "deep/view.h"

// The deep engine's line kernel when it draws the view, else null.
LineKernel DeepLineKernel();
