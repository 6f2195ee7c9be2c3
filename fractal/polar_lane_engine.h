// The lane engine of the polar kernel, written once over a set of vector
// operations O (set_engines.h builds it for each instruction set's file over
// two of its vectors side by side, polar_wide.h); every file gets its own copy
// built for its own instructions. Every lane runs exactly the scalar loop of
// its pixel (PolarIndex, PolarIndexCycles): the tests in the same order, the
// same step. A lane whose pixel is finished takes the next pixel at once, so
// the vectors stay full.
#pragma once
#include <cstdint>

#include "fractal/lane_sets.h"
#include "fractal/polar_step.h"
#include "fractal/vector_lanes.h"

template <class O>
struct PolarPack {
  using D = typename O::D;
  D r, theta, m, rho, thetaC, csq, count;
  // The saved state of the cycle test and the count at which it is taken next.
  D savedR, savedTheta, savedM, saveAt;
  int32_t column[O::Lanes];
  LineJob *line[O::Lanes];
  int active = 0;  // lanes that hold a pixel
};

// Finishes the pixel of lane l, tested at count: the maximum first, then the
// bound, as in the scalar loop; otherwise it ended at 0 or in a cycle.
template <bool Cycles>
inline void FinishPolarPixel(LineJob &owner, int32_t column, double count, bool escaped,
                             const LineConstants &c, Tally &tally) {
  const bool never = count >= c.maxCnt || !escaped;
  const uint16_t index = never ? 0xFFFF : static_cast<uint16_t>(count);
  owner.index[column] = index;
  if (owner.out) owner.out[column] = owner.table[index];
  int64_t steps = 0;
  if (Cycles) steps = count < c.maxCnt ? static_cast<int64_t>(count) : c.maxCnt > 1 ? c.maxCnt - 1 : 0;
  tally.Finished(&owner, steps);
}

// Ends the pixels of the lanes in done and gives each the next pixel of the
// source, or leaves it idle. The new pixels start as the scalar loop starts
// them, computed for every lane and blended in where a pixel was taken.
template <class O, bool Cycles>
void RefillPolarLanes(PolarPack<O> &p, int done, int escaped, LineSource &src, Tally &tally) {
  using D = typename O::D;
  constexpr int L = O::Lanes;
  const LineConstants &c = *src.proto;
  alignas(64) double count[L], re[L] = {}, im[L] = {};
  O::Store(count, p.count);
  int took = 0;
  for (int l = 0; l < L; ++l) {
    if (!(done >> l & 1)) continue;
    if (p.active >> l & 1)
      FinishPolarPixel<Cycles>(*p.line[l], p.column[l], count[l], escaped >> l & 1, c, tally);
    const int32_t col = TakeColumn(src, tally);
    p.column[l] = col;
    if (col < 0) {
      p.active &= ~(1 << l);
      continue;
    }
    p.line[l] = src.line;
    re[l] = c.re[col];
    im[l] = src.line->im;
    p.active |= 1 << l;
    took |= 1 << l;
  }
  if (!took) return;
  const D x = O::Load(re), y = O::Load(im);
  const D csq = x * x + y * y;
  const D thetaC = PolarTheta<O>(x, y, c);
  const D rho = O::Sqrt(csq);
  const typename O::M m = O::MaskOf(took);
  p.csq = O::Select(m, csq, p.csq);
  p.thetaC = O::Select(m, thetaC, p.thetaC);
  p.rho = O::Select(m, rho, p.rho);
  p.r = O::Select(m, rho, p.r);
  // Never reduced to one turn: the power multiplies this angle.
  p.theta = O::Select(m, thetaC, p.theta);
  p.m = O::Select(m, rho * rho, p.m);
  p.count = O::Select(m, O::Set1(1.0), p.count);
  if constexpr (Cycles) {
    // No state saved yet: NaN bits that no state reaches the test with.
    const D nan = O::Set1(__builtin_nan(""));
    p.savedR = O::Select(m, nan, p.savedR);
    p.savedTheta = O::Select(m, nan, p.savedTheta);
    p.savedM = O::Select(m, nan, p.savedM);
    p.saveAt = O::Select(m, O::Set1(1.0), p.saveAt);
  }
}

// The lanes whose pixels end at the test of this count, and of them those
// that escaped.
template <class O, bool Cycles>
inline int EndedLanes(const PolarPack<O> &p, typename O::D limit, typename O::D maxCnt,
                      int &escaped) {
  using D = typename O::D;
  const typename O::M out = O::NotLe(p.m, limit);
  typename O::M ended = O::Or(O::Or(out, O::Ge(p.count, maxCnt)), O::Eq(p.r, D{}));
  if constexpr (Cycles)
    ended = O::Or(ended, O::And(O::And(O::SameBits(p.r, p.savedR), O::SameBits(p.theta, p.savedTheta)),
                                O::SameBits(p.m, p.savedM)));
  escaped = O::MoveMask(out);
  return O::MoveMask(ended) & p.active;
}

// Flattened: every function of a step inlined, so that the vectors stay in
// registers between them. Every line of a stream has the source's constants,
// so the lanes may hold pixels of several lines at once.
template <class O, bool Cycles>
[[gnu::flatten]] void RunPolarLanes(LineSource &src) {
  using D = typename O::D;
  const LineConstants &c = *src.proto;
  const D limit = O::Set1(c.limit), maxCnt = O::Set1(static_cast<double>(c.maxCnt));
  const D one = O::Set1(1.0);
  PolarPack<O> p;
  // Idle lanes step from z = 1 = c, harmless values that nobody reads.
  p.r = p.theta = p.m = p.rho = p.csq = p.count = one;
  p.thetaC = D{};
  p.savedR = p.savedTheta = p.savedM = p.saveAt = one;
  Tally tally;
  RefillPolarLanes<O, Cycles>(p, (1 << O::Lanes) - 1, 0, src, tally);
  while (p.active && !Dropped(src.stream)) {
    int escaped;
    const int done = EndedLanes<O, Cycles>(p, limit, maxCnt, escaped);
    if (done) {
      // The new pixels are tested at their first count before any step.
      RefillPolarLanes<O, Cycles>(p, done, escaped, src, tally);
      continue;
    }
    if constexpr (Cycles) {
      const typename O::M due = O::Eq(p.count, p.saveAt);
      p.savedR = O::Select(due, p.r, p.savedR);
      p.savedTheta = O::Select(due, p.theta, p.savedTheta);
      p.savedM = O::Select(due, p.m, p.savedM);
      p.saveAt = O::Select(due, p.saveAt + p.saveAt, p.saveAt);
    }
    PolarAdvance<O>(p.r, p.theta, p.m, p.rho, p.thetaC, p.csq, c);
    p.count = p.count + one;
  }
}
