// The deep engine: pictures of views far deeper than doubles hold, for the
// integer powers 2 ... 7. The manual of deep/.
//
// A view is its centre (decimal, as many digits as it needs), its
// magnification in pixels per unit (decimal with an exponent, any size) and
// the pixel of the frame at which the centre lies; pixel (col, row) shows
// centre + ((col - DeepCol) + (row - DeepRow) i) / magnification, the
// imaginary part growing downwards as in the window. DeepPrepare computes the
// reference orbit of the centre in MPFR (deep/reference.h), at a precision of
// 128 bits beyond the magnification's, and the blocks of the bilinear
// approximation (deep/bla.h); every pixel then runs by perturbation from it
// (deep/orbit.h), in doubles, or past double's range (from a magnification of
// 2^DeepWideFrom) in wide numbers where its delta is that small
// (deep/wide.h). The counts are the program's: the first iterate is c,
// counted 1; the bound is (2 x magnification)^2, from magnification 2^500 on
// (2 x 2^500)^2, which still fits a double; 65535 for a pixel that never
// escaped. Every choice a pixel makes follows from its own state, so its
// count is the same bits whichever thread or order computes it.
//
// tests/test_deep_*.cpp hold the engine to a brute-force MPFR renderer
// (tests/deep_brute.h); bench/bench_deep.cpp measures it.
#pragma once
#include <cstdint>
#include <string>

#include "fractal/instruction_sets.h"

// The view and the frame. Read by DeepPrepare.
extern std::string DeepRe, DeepIm, DeepMag;
extern int32_t DeepCount;  // the maximum count
extern int32_t DeepPower;  // 2 ... 7
extern double DeepCol, DeepRow;
extern int32_t DeepWidth, DeepHeight;
// The speed steps, on unless a test or benchmark turns them off: the
// blocks of the bilinear approximation and the cycle exit.
extern bool DeepUseBla, DeepUseCycles;
// The instruction set whose lanes compute the pixels of views in doubles
// (null: the best this processor runs; the scalar row: the engine's own loop,
// which the wide views always take). Every row gives the same bits.
extern KernelTarget DeepTarget;
// Past this exponent of the magnification the deltas may be wide numbers
// (940; tests move it).
extern int64_t DeepWideFrom;

// What DeepPrepare found: the bound and the precision of the reference.
extern double DeepLimit;
extern int64_t DeepPrecision;
// Iterations performed and counted (every pixel's count, MaxCnt for those
// that never escaped) by the last DeepRows.
extern int64_t DeepPerformed, DeepCounted;

// The reference orbit and the blocks for the view; false, with nothing
// changed, when the centre or the magnification is not a number the engine
// can draw (a magnification not above 0, a power outside 2 ... 7).
bool DeepPrepare();
// The colour index of one pixel, after DeepPrepare; steps counts the
// iterations performed.
uint16_t DeepPixel(int32_t col, int32_t row, int64_t &steps);
// The colour indices of rows first ... first + rows - 1, DeepWidth each, into
// index, computed on every thread of the program's workers.
void DeepRows(int32_t first, int32_t rows, uint16_t *index);
