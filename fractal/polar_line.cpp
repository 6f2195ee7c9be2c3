// The polar kernel with the cycle test over a line source, as the integer
// kernels take theirs: a pixel at a time, from the line's constants alone, so
// that its lines run on every thread and in the stream of rows ahead like
// theirs. The scalar row's polar kernel; without the test its lines are the
// reference's own loop (FncFndScalar).
#include "fractal/lane_sets.h"

#include "fractal/line.h"
#include "fractal/polar.h"
#include "fractal/polar_cycles.h"
#include "fractal/vector_lanes.h"

namespace {

void PolarPixels(LineSource &src) {
  const LineConstants &k = *src.proto;
  Tally tally;
  for (int32_t col; (col = TakeColumn(src, tally)) >= 0;) {
    LineJob &line = *src.line;
    int64_t steps = 0;
    const uint16_t index = PolarIndexCycles(k.re[col], line.im, k, steps);
    line.index[col] = index;
    if (line.out) line.out[col] = line.table[index];
    tally.Finished(&line, steps);
  }
}

}  // namespace

extern constinit const PolarLaneSet OnePolarCyclesSet = {nullptr, PolarPixels};
