// The real part of every column of an image line, as the integer kernels take
// it, the scalar reference and the lanes alike. The window's images keep the
// running sum of DX from column 0 at every magnification (column k holds
// (0 - XCenter) / Factor with DX added k times, rounded after every addition):
// that is the explorer's image, bit for bit. The images made for callers
// (image/image.h) keep it too wherever it stays within an eighth of a pixel of
// where the view puts each column; else, on wide images at high magnifications,
// where the roundings add up, each column takes its own (k - XCenter) / Factor,
// which the polar kernel always takes.
#pragma once
#include <cstdint>

// The most a column of an image for a caller may lie off the view's place, in
// pixels, before the quotients take over.
constexpr double ColumnDriftMost = 0.125;

enum class ColumnRule { RunningSum, WithinEighth };
// The rule of the images drawn from now on: RunningSum (the window's, and the
// start's) or WithinEighth (an image for a caller, while it is drawn).
void UseColumnRule(ColumnRule rule);
ColumnRule CurrentColumnRule();

// The columns 0 ... width - 1 of the current view into re, by the current rule.
void IntegerColumns(double *re, int32_t width);
