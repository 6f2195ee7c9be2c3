// One pixel of a deep view by perturbation: the pixel's orbit is the
// reference orbit plus a delta d, z_k = Z_m + d, stepped by
// d -> (Z_m + d)^n - Z_m^n + dc, where dc is the pixel's offset from the
// centre. The count follows the program's kernels: z_1 = c is counted 1, an
// iterate escapes when |z|^2 > the bound (a NaN too), and a pixel that has not
// escaped when its count reaches the maximum never escaped.
//
// Rebasing: where the pixel's orbit comes closer to 0 than to the reference
// (|z| < |d|), or the reference ends, the pixel goes on from Z_0 = 0 with
// d = z, so one reference serves every pixel. Past double's range the delta
// is a wide number (deep/wide.h) while |d| < 2^OrbitWideBelow, and doubles
// above it. The cycle exit ends a pixel as never escaped when its state, the
// iterate m and d, comes back to a saved one: from there on it repeats, so
// its count could not change.
#pragma once
#include <cstdint>

#include "deep/wide.h"

// The count at which the cycle exit first saves a pixel's state (then at
// twice the count of each save). An orbit that has settled into a cycle is
// found from any save after it settled; saves in the first iterations, where
// few orbits have, would stop the lanes every few steps (at 10^12, saves from
// count 1 on made the image 1.6 times as slow as from 64).
constexpr int32_t FirstSave = 64;

// Below this exponent of |d| the deltas of a wide view are wide numbers.
extern int64_t OrbitWideBelow;

// What a pixel's orbit runs with: the count, the bound and the frame's
// choices, set by the engine with the reference (deep/deep.cpp).
struct OrbitRules {
  int32_t maxCnt;
  double limit;
  bool wide;    // the view needs wide deltas
  bool bla;     // take the blocks of deep/bla.h
  bool cycles;  // the cycle exit
};
extern OrbitRules Orbit;

// The colour index of the pixel dc away from the centre; steps counts the
// iterations it performed (a block taken counts one).
using OrbitKernel = uint16_t (*)(Cw dc, int64_t &steps);
// The kernel of a power 2 ... 7 for the rules in Orbit.
OrbitKernel OrbitKernelFor(int32_t power);
// The longest block of the doubles' tables for delta re + im i at iterate m,
// taken as the scalar loop takes it: its length, or 0 where none fits.
int32_t TakeBlock(int32_t m, double &re, double &im, double dcRe, double dcIm);
