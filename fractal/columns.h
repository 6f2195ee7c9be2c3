// The real part of every column of an image line, as the integer kernels take
// it, the scalar reference and the lanes alike: the running sum of DX from
// column 0 (column k holds (0 - XCenter) / Factor with DX added k times, rounded
// after every addition), as the program has always formed it, wherever that
// stays within an eighth of a pixel of where the view puts each column; else,
// for wide images at high magnifications, where the roundings add up, each
// column's own (k - XCenter) / Factor, which the polar kernel always takes.
#pragma once
#include <cstdint>

// The most a column may lie off the view's place, in pixels, before the
// quotients take over.
constexpr double ColumnDriftMost = 0.125;

// The columns 0 ... width - 1 of the current view into re.
void IntegerColumns(double *re, int32_t width);
