// The main thread's side of the line stream (see LineStream in fractal/line.h):
// the render driver's lines, computed on every thread, with the workers kept
// busy on the rows that come next while the driver writes a line and looks at
// its input.
#pragma once
#include <cstdint>

#include "fractal/line.h"

// Lines the driver posts beyond the one it waits for, each with the kernel it
// chooses for it then. The line it waits for ends with its slowest pixel,
// while the lines after it may be light ones the workers finish in no time:
// with two lines ahead they stood idle a tenth of the time on a view of the
// boundary. Lines ahead but not begun cost nothing when the stream ends.
// Threads that have had nothing to take for a while post further rows
// themselves, up to the stream's slots, whose kernels are chosen as the
// threads start on them.
constexpr int32_t StreamAhead = 6;

// A kernel for lines of the stream, and whether it has the cycle test.
struct LineChoice {
  LaneKernel kernel;
  bool cycleTest;
};
// How the lines the workers post and start get their kernels, from what the
// line completed last showed (its LineFigures), as the driver's rules go:
// the kernels for lines after short orbits or not, with the cycle test or
// not; short orbits below a mean count per pixel (0: never); the cycle test
// where the never escaped pixels had at least one part in worthShare of the
// work (worthShare 0: the test as cycleTest says).
struct AheadRules {
  LineChoice choice[2][2];  // [short orbits][cycle test]
  int32_t shortBelow = 0;
  int64_t worthShare = 0;
  bool cycleTest = false;
};
// Rules that give every line ahead the one choice.
AheadRules EveryLineAhead(LineChoice choice);

// Computes the line at imaginary part im with the constants (the power among
// them), batches and shares of proto, on the main thread and the workers; returns it
// finished (its index, steps, width and whether the cycle test ran) until the
// next call. The lines the driver posts now get the kernel now, those the
// workers start from now on theirs by the rules ahead; a line posted or
// started earlier keeps its kernel.
// row is the line's row of the image when the driver's LineY gives im for it,
// else -1: then no row after it is computed ahead. A stream of other
// constants, or whose next line is not this one, ends first.
const LineJob &StreamLine(const LineConstants &proto, LineChoice now, const AheadRules &ahead,
                          double im, int32_t row);
// Ends the stream: the lines computed ahead are dropped and every worker has
// left before it returns. Called before the lines' real parts change.
void CloseStream();
// Lines posted beyond the one handed out last (0 without a stream): a look
// for tests, changing nothing. Workers may post more at any time.
int32_t StreamLinesAhead();
