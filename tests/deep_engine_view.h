// The deep engine set to draw one of the tests' views (tests/deep_brute.h),
// centred on pixel (width / 2, height / 2) as the reference draws it. Kept
// apart from the reference so that the reference knows nothing of the engine.
#pragma once
#include "deep/deep.h"
#include "tests/deep_brute.h"

inline void SetDeepView(const DeepTestView &v) {
  DeepRe = v.re;
  DeepIm = v.im;
  DeepMag = v.mag;
  DeepCount = v.count;
  DeepPower = v.power;
  DeepCol = v.width / 2;
  DeepRow = v.height / 2;
  DeepWidth = v.width;
  DeepHeight = v.height;
}
