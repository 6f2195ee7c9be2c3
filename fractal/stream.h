// The main thread's side of the line stream (see LineStream in fractal/line.h):
// the render driver's lines, computed on every thread, with the workers kept
// busy on the rows that come next while the driver writes a line and looks at
// its input.
#pragma once
#include <cstdint>

#include "fractal/line.h"

// Lines posted beyond the one the driver waits for. The line it waits for
// ends with its slowest pixel, while the lines after it may be light ones the
// workers finish in no time: with two lines ahead they stood idle a tenth of
// the time on a view of the boundary. Lines ahead but not begun cost nothing
// when the stream ends.
constexpr int32_t StreamAhead = StreamSlots - 2;

// Computes the line at imaginary part im with the constants (the power among
// them), batches and shares of proto, on the main thread and the workers; returns it
// finished (its index, steps, width and whether the cycle test ran) until the
// next call. The lines posted now get kernel (cycleTest tells whether it has
// the cycle test); a line posted earlier keeps the kernel it was posted for.
// row is the line's row of the image when the driver's LineY gives im for it,
// else -1: then no row after it is computed ahead. A stream of other
// constants, or whose next line is not this one, ends first.
const LineJob &StreamLine(const LineConstants &proto, LaneKernel kernel, bool cycleTest, double im,
                          int32_t row);
// Ends the stream: the lines computed ahead are dropped and every worker has
// left before it returns. Called before the lines' real parts change.
void CloseStream();
// Lines posted beyond the one handed out last (0 without a stream): a look
// for tests, changing nothing.
int32_t StreamLinesAhead();
