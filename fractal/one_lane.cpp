// The integer-power kernels one pixel after the other: the updates of the
// lanes on plain doubles, with the bound test and the count of the scalar
// reference. They take lines whose pixels end too soon to fill lanes, and with
// the cycle test the lines of processors that run none of the vector sets.
#include "fractal/lane_sets.h"

#include <cmath>

#include "fractal/line.h"
#include "fractal/scalar_ops.h"
#include "fractal/vector_lanes.h"

namespace {

using OneLane = ScalarOps;
using D = Vd<OneLane>;

// The colour index of c = re + im i; the bound tests run are added to steps.
// With Cycles an iterate equal in value to the saved one ends the pixel as
// never escaped (see Repeated in fractal/vector_lanes.h for why values
// suffice).
template <template <class> class Step, bool Cycles>
uint16_t EscapeOrRepeat(D re, D im, const LineConstants &job, const VConstants<OneLane> &k,
                        int64_t &steps) {
  D x = re, y = im;
  double sx = NAN, sy = NAN;
  int32_t saveAt = 1;
  for (int32_t count = 1; count < job.maxCnt; ++count) {
    const D x2 = x * x, y2 = y * y;
    if (!((x2 + y2).v <= job.limit)) {
      steps += count;
      return static_cast<uint16_t>(count);
    }
    if constexpr (Cycles) {
      if (x.v == sx && y.v == sy) {
        steps += count;
        return NeverEscaped;
      }
      if (count == saveAt) {
        sx = x.v;
        sy = y.v;
        saveAt *= 2;
      }
    }
    Step<OneLane>::Next(x, y, x2, y2, re, im, k);
  }
  if (job.maxCnt > 1) steps += job.maxCnt - 1;
  return NeverEscaped;
}

template <template <class> class Step, bool Cycles>
void Pixels(LineSource &src) {
  const LineConstants &c = *src.proto;
  const VConstants<OneLane> k{{c.two}, {c.three}, {c.four}};
  Tally tally;
  for (int32_t col; !Dropped(src.stream) && (col = TakeColumn(src, tally)) >= 0;) {
    LineJob &line = *src.line;
    int64_t steps = 0;
    uint16_t index = EscapeOrRepeat<Step, Cycles>(D{c.re[col]}, D{line.im}, c, k, steps);
    line.index[col] = index;
    if (line.out) line.out[col] = line.table[index];
    tally.Finished(&line, steps);
  }
}

template <template <class> class Step, bool Cycles>
struct OneLaneRun {
  static void Line(LineSource &src) { Pixels<Step, Cycles>(src); }
};

// The scalar row's set: its plain lines are the reference's own loop.
constexpr LaneSet CyclesOnly(LaneSet set) {
  for (LaneKernel &plain : set.plain) plain = nullptr;
  return set;
}

}  // namespace

extern constinit const LaneSet OneLaneSet = LaneSetOf<OneLaneRun>();
extern constinit const LaneSet OneLaneCyclesSet = CyclesOnly(LaneSetOf<OneLaneRun>());
