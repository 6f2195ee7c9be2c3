// The integer-power kernels one pixel after the other with the cycle test,
// for processors that run none of the vector sets: the updates of the lanes
// on plain doubles, the bound test and the count of the scalar reference.
#include <cmath>

#include "fractal/line.h"
#include "fractal/vector_lanes.h"

namespace {

struct Plain {
  using V = double;
  static V Set1(double a) { return a; }
  static V Add(V a, V b) { return a + b; }
  static V Sub(V a, V b) { return a - b; }
  static V Mul(V a, V b) { return a * b; }
};

using D = Vd<Plain>;

// The colour index of c = re + im i; the bound tests run are added to steps.
// An iterate equal in value to the saved one ends the pixel as never escaped
// (see Repeated in fractal/vector_lanes.h for why values suffice).
template <template <class> class Step>
uint16_t EscapeOrRepeat(double re, double im, const LineJob &job, const VConstants<Plain> &k,
                        int64_t &steps) {
  D x{re}, y{im};
  double sx = NAN, sy = NAN;
  int32_t saveAt = 1;
  for (int32_t count = 1; count < job.maxCnt; ++count) {
    D x2 = x * x, y2 = y * y;
    if (!((x2 + y2).v <= job.limit)) {
      steps += count;
      return static_cast<uint16_t>(count);
    }
    if (x.v == sx && y.v == sy) {
      steps += count;
      return 0xFFFF;
    }
    if (count == saveAt) {
      sx = x.v;
      sy = y.v;
      saveAt *= 2;
    }
    Step<Plain>::Next(x, y, x2, y2, D{re}, D{im}, k);
  }
  if (job.maxCnt > 1) steps += job.maxCnt - 1;
  return 0xFFFF;
}

template <template <class> class Step>
void Pixels(LineJob &job) {
  const VConstants<Plain> k{{job.two}, {job.three}, {job.four}};
  int64_t steps = 0;
  int32_t start = 0, end = 0;
  for (int32_t col; (col = NextColumn(job, start, end)) >= 0;) {
    uint16_t index = EscapeOrRepeat<Step>(job.re[col], job.im, job, k, steps);
    job.index[col] = index;
    if (job.out) job.out[col] = job.table[index];
  }
  job.steps.fetch_add(steps, std::memory_order_relaxed);
}

}  // namespace

const JobKernel ScalarCycleKernels[6] = {Pixels<VStepP2>, Pixels<VStepP3>, Pixels<VStepP4>,
                                         Pixels<VStepP5>, Pixels<VStepP6>, Pixels<VStepP7>};
