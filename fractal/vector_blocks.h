// Lock-step blocks: the other engine of the vector kernels, over the same
// instruction sets and steps as the lane engine (fractal/vector_lanes.h). A
// vector takes as many neighbouring pixels as it has lanes and runs them in
// lock step, with one count for all of them, until every one has ended; only
// then does it take new pixels. A lane whose pixel ended runs on unlooked at.
// Neighbours end at about the same count, so little is lost that way, and
// there is no refill of single lanes and no count per lane: on views of short
// orbits that is most of the work.
//
// Each lane still runs exactly the scalar loop of its pixel: the bound test,
// the cycle test and the saves of the one-lane loop (fractal/one_lane.cpp),
// in its order. The tests of DeferSteps steps are folded into one mask and
// looked at once; a vector where a live lane was flagged is replayed from the
// stretch's start, step by step with every test, so that every count is exact.
#pragma once
#include <cstdint>

#include "fractal/line.h"
#include "fractal/vector_lanes.h"

// A vector of neighbouring pixels: z and c of each lane, the saved iterate of
// the cycle test, the count and the next save shared by every lane, the lanes
// whose pixels have not ended, and each lane's column and line.
template <class I>
struct Block {
  Vd<I> x, y, re, im;
  Vd<I> sx, sy;
  int32_t count = 0, saveAt = 0;
  int live = 0;
  // Whether some live lane's orbit might pass the bound and come back
  // (StaysOut in vector_lanes.h): then its stretches look at every step.
  bool mayReturn = false;
  int32_t column[I::Lanes];
  LineJob *line[I::Lanes];
};

// Gives the vector the next pixels of the source, as many as it has lanes or
// as the source has now; lanes without one iterate c = 0 and are not live.
// Returns whether any lane got a pixel.
template <class I>
bool FillBlock(Block<I> &b, LineSource &src, Tally &tally) {
  constexpr int L = I::Lanes;
  const LineConstants &c = *src.proto;
  int32_t source[L] = {};
  double ims[L] = {};
  b.live = 0;
  int l = 0;
  // Mostly the source has a whole vector of the line left: taken in one go.
  if (src.end - src.start >= L) {
    for (; l < L; ++l) {
      b.column[l] = source[l] = src.start + l;
      b.line[l] = src.line;
    }
    src.start += L;
    b.live = (1 << L) - 1;
    ims[0] = src.line->im;
  }
  for (; l < L; ++l) {
    const int32_t col = TakeColumn(src, tally);
    if (col < 0) break;
    b.column[l] = col;
    b.line[l] = src.line;
    source[l] = col;
    ims[l] = src.line->im;
    b.live |= 1 << l;
  }
  for (; l < L; ++l) b.column[l] = -1;
  if (!b.live) return false;
  static constexpr int32_t EachLane[] = {0, 1, 2, 3, 4, 5, 6, 7};
  const typename I::M m = I::MaskOf(b.live);
  const typename I::D zero = I::Set1(0.0);
  // Mostly the lanes hold neighbouring columns of one line: one load each.
  const bool row = b.live == (1 << L) - 1 && b.line[L - 1] == b.line[0] &&
                   source[L - 1] - source[0] == L - 1;
  b.re.v = row ? I::LoadU(c.re + source[0]) : I::Select(m, I::Gather(c.re, source), zero);
  b.im.v = row ? I::Set1(ims[0]) : I::Select(m, I::Gather(ims, EachLane), zero);
  b.x = b.re;
  b.y = b.im;
  // StaysOut for every lane at once; the lanes without a pixel have c = 0.
  const typename I::D bound = I::Set1(StaysOutBound(c.limit));
  b.mayReturn = I::MoveMask(I::Le((b.re * b.re + b.im * b.im).v, bound)) != (1 << L) - 1;
  b.sx.v = b.sy.v = I::Set1(__builtin_nan(""));
  b.count = 1;
  b.saveAt = 1;
  return true;
}

// Ends the pixels of lanes at the vector's count: escaped, or never escaped
// (the maximum reached or the orbit repeated).
template <class I>
void EndLanes(Block<I> &b, int lanes, bool never, const LineConstants &c, Tally &tally) {
  const int32_t tested = b.count;
  const uint16_t index = never ? NeverEscaped : static_cast<uint16_t>(tested);
  int64_t steps = tested;
  if (tested >= c.maxCnt) steps = c.maxCnt > 1 ? c.maxCnt - 1 : 0;
  constexpr int all = (1 << I::Lanes) - 1;
  // Neighbouring columns of one line ending together, as on the light views:
  // one store of each kind and one account.
  if (lanes == all && b.line[I::Lanes - 1] == b.line[0] &&
      b.column[I::Lanes - 1] - b.column[0] == I::Lanes - 1) {
    LineJob &owner = *b.line[0];
    const int32_t first = b.column[0];
    for (int l = 0; l < I::Lanes; ++l) owner.index[first + l] = index;
    if (owner.out)
      for (int l = 0; l < I::Lanes; ++l) owner.out[first + l] = owner.table[index];
    tally.Finished(&owner, steps * I::Lanes, I::Lanes);
    b.live = 0;
    return;
  }
  // The lanes' lines go to the tally a run of lanes at a time: mostly one.
  LineJob *run = nullptr;
  int32_t pixels = 0;
  for (int l = 0; l < I::Lanes; ++l) {
    if (!(lanes >> l & 1)) continue;
    LineJob &owner = *b.line[l];
    owner.index[b.column[l]] = index;
    if (owner.out) owner.out[b.column[l]] = owner.table[index];
    if (&owner != run) {
      if (run) tally.Finished(run, steps * pixels, pixels);
      run = &owner;
      pixels = 0;
    }
    ++pixels;
  }
  if (run) tally.Finished(run, steps * pixels, pixels);
  b.live &= ~lanes;
}

// One step of the vector with every test, as the one-lane loop takes it.
template <class I, template <class> class Step, bool Cycles>
void TestedBlockStep(Block<I> &b, Vd<I> limit, const VConstants<I> &k, const LineConstants &c,
                     Tally &tally) {
  if (b.count >= c.maxCnt) {
    EndLanes(b, b.live, true, c, tally);
    return;
  }
  const Vd<I> x2 = b.x * b.x, y2 = b.y * b.y;
  const int escaped = I::MoveMask(I::NotLe((x2 + y2).v, limit.v)) & b.live;
  if (escaped) EndLanes(b, escaped, false, c, tally);
  if constexpr (Cycles) {
    const int repeated =
        I::MoveMask(I::And(I::Eq(b.x.v, b.sx.v), I::Eq(b.y.v, b.sy.v))) & b.live;
    if (repeated) EndLanes(b, repeated, true, c, tally);
    if (b.count == b.saveAt) {
      b.sx = b.x;
      b.sy = b.y;
      b.saveAt *= 2;
    }
  }
  Step<I>::Next(b.x, b.y, x2, y2, b.re, b.im, k);
  ++b.count;
}

// DeferSteps steps of every vector on copies, the tests folded into one mask
// per vector. A vector whose live lanes passed every test, and whose count
// stays below the maximum, takes the copies: its steps were exactly those of
// the tested loop, saves included. Any other is replayed with every test.
// LookOnce (no cycle test, every live orbit staying out once it has passed
// the bound) looks at the bound at the stretch's last step only, as
// LookOnceStretch in vector_lanes.h does, and ends the lanes of a vector that
// reached the maximum within the stretch without passing it.
template <class I, template <class> class Step, int N, bool Cycles, bool LookOnce>
void BlockStretch(Block<I> (&b)[N], Vd<I> limit, const VConstants<I> &k, const LineConstants &c,
                  Tally &tally) {
  Vd<I> x[N], y[N], sx[N], sy[N];
  int32_t saveAt[N];
  typename I::M flagged[N];
#pragma GCC unroll 8
  for (int v = 0; v < N; ++v) {
    x[v] = b[v].x;
    y[v] = b[v].y;
    if constexpr (Cycles) {
      sx[v] = b[v].sx;
      sy[v] = b[v].sy;
      saveAt[v] = b[v].saveAt;
    }
    flagged[v] = I::MaskOf(0);
  }
#pragma GCC unroll 8
  for (int d = 0; d < DeferSteps; ++d)
#pragma GCC unroll 8
    for (int v = 0; v < N; ++v) {
      const Vd<I> x2 = x[v] * x[v], y2 = y[v] * y[v];
      if (!LookOnce || d == DeferSteps - 1) flagged[v] = I::Or(flagged[v], I::NotLe((x2 + y2).v, limit.v));
      if constexpr (Cycles) {
        flagged[v] = I::Or(flagged[v], I::And(I::Eq(x[v].v, sx[v].v), I::Eq(y[v].v, sy[v].v)));
        if (b[v].count + d == saveAt[v]) {
          sx[v] = x[v];
          sy[v] = y[v];
          saveAt[v] *= 2;
        }
      }
      Step<I>::Next(x[v], y[v], x2, y2, b[v].re, b[v].im, k);
    }
#pragma GCC unroll 8
  for (int v = 0; v < N; ++v) {
    if (!b[v].live) continue;
    const bool nearMax = b[v].count + DeferSteps - 1 >= c.maxCnt;
    const bool passed = I::MoveMask(flagged[v]) & b[v].live;
    if (!passed && (!nearMax || LookOnce)) {
      b[v].x = x[v];
      b[v].y = y[v];
      if constexpr (Cycles) {
        b[v].sx = sx[v];
        b[v].sy = sy[v];
        b[v].saveAt = saveAt[v];
      }
      b[v].count += DeferSteps;
      if (nearMax) {
        b[v].count = c.maxCnt;
        EndLanes(b[v], b[v].live, true, c, tally);
      }
      continue;
    }
    for (int d = 0; d < DeferSteps && b[v].live; ++d) TestedBlockStep<I, Step, Cycles>(b[v], limit, k, c, tally);
  }
}

// Runs N vectors of blocks until the source has no pixel left and every lane
// has ended.
template <class I, template <class> class Step, int N, bool Cycles>
void RunBlocks(LineSource &src) {
  const LineConstants &c = *src.proto;
  const Vd<I> limit{I::Set1(c.limit)};
  const VConstants<I> k{{I::Set1(c.two)}, {I::Set1(c.three)}, {I::Set1(c.four)}};
  Block<I> b[N];
  Tally tally;
  for (;;) {
    bool any = false;
    for (int v = 0; v < N; ++v) {
      // The first step of fresh pixels is taken with its tests at once: on
      // light views whole vectors end there, and a stretch of steps on them
      // would be lost.
      while (!b[v].live && FillBlock(b[v], src, tally))
        TestedBlockStep<I, Step, Cycles>(b[v], limit, k, c, tally);
      any = any || b[v].live;
    }
    if (!any || Dropped(src.stream)) return;
    bool mayReturn = false;
    for (int v = 0; v < N; ++v) mayReturn = mayReturn || (b[v].live && b[v].mayReturn);
    if (!Cycles && !mayReturn)
      BlockStretch<I, Step, N, false, true>(b, limit, k, c, tally);
    else
      BlockStretch<I, Step, N, Cycles, false>(b, limit, k, c, tally);
  }
}

// The block kernels of instruction set I for every power, as LaneSetOf binds
// them: I::Vectors(power) vectors interleaved.
template <class I>
struct BlocksOf {
  template <template <class> class Step, bool Cycles>
  struct Run {
    static void Line(LineSource &src) {
      RunBlocks<I, Step, I::Vectors(Step<I>::Power), Cycles>(src);
    }
  };
};
