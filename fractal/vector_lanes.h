// The lane engine of the vector kernels, written once over the operations I of
// an instruction set (set_engines.h lists them). Everything here is a template
// of I, whose types are local to each set's file, so every file gets its own
// copy built for its own instructions. I::D is a vector of doubles, I::M a
// mask of its lanes (a vector of all-ones lanes, or a mask register).
//
// Every lane runs exactly the scalar loop of its pixel: the same operations in
// the same order, the same bound test, the same count. A lane whose pixel is
// finished takes the next pixel of the line at once, so the vectors stay full.
#pragma once
#include <cstdint>

#include "fractal/lane_sets.h"
#include "fractal/line.h"
#include "shared/iteration.h"

template <class I>
struct Vd {
  typename I::D v;
};
template <class I>
inline Vd<I> operator+(Vd<I> a, Vd<I> b) {
  return {a.v + b.v};
}
template <class I>
inline Vd<I> operator-(Vd<I> a, Vd<I> b) {
  return {a.v - b.v};
}
template <class I>
inline Vd<I> operator*(Vd<I> a, Vd<I> b) {
  return {a.v * b.v};
}

template <class I>
struct VConstants {
  Vd<I> two, three, four;
};

// The updates, term for term those of the scalar kernels (fractal/kernels.cpp).
template <class I>
struct VStepP2 {
  static constexpr int Power = 2;
  static void Next(Vd<I> &x, Vd<I> &y, Vd<I> x2, Vd<I> y2, Vd<I> re, Vd<I> im,
                   const VConstants<I> &k) {
    Vd<I> nx = re + (x2 - y2);
    Vd<I> ny = im + (k.two * y) * x;
    x = nx;
    y = ny;
  }
};

template <class I>
struct VStepP3 {
  static constexpr int Power = 3;
  static void Next(Vd<I> &x, Vd<I> &y, Vd<I> x2, Vd<I> y2, Vd<I> re, Vd<I> im,
                   const VConstants<I> &k) {
    Vd<I> nx = re + (x2 - k.three * y2) * x;
    Vd<I> ny = im + (k.three * x2 - y2) * y;
    x = nx;
    y = ny;
  }
};

template <class I>
struct VStepP4 {
  static constexpr int Power = 4;
  static void Next(Vd<I> &x, Vd<I> &y, Vd<I> x2, Vd<I> y2, Vd<I> re, Vd<I> im,
                   const VConstants<I> &k) {
    Vd<I> nx = re + ((x2 - y2) * (x2 - y2) - (k.four * x2) * y2);
    Vd<I> ny = im + (((x2 - y2) * k.four) * y) * x;
    x = nx;
    y = ny;
  }
};

template <class I>
struct VStepP5 {
  static constexpr int Power = 5;
  static void Next(Vd<I> &x, Vd<I> &y, Vd<I> x2, Vd<I> y2, Vd<I> re, Vd<I> im,
                   const VConstants<I> &k) {
    Vd<I> nx = re + (((x2 - y2) * (x2 - k.three * y2)) * x +
                     (((y2 - k.three * x2) * x) * y2) * k.two);
    Vd<I> ny = im + ((((x2 - k.three * y2) * x2) * y) * k.two -
                     ((y2 - k.three * x2) * (x2 - y2)) * y);
    x = nx;
    y = ny;
  }
};

template <class I>
struct VStepP6 {
  static constexpr int Power = 6;
  static void Next(Vd<I> &x, Vd<I> &y, Vd<I> x2, Vd<I> y2, Vd<I> re, Vd<I> im,
                   const VConstants<I> &k) {
    Vd<I> a = (x2 - k.three * y2) * x;  // z^3
    Vd<I> b = (k.three * x2 - y2) * y;
    Vd<I> nx = re + (a * a - b * b);
    Vd<I> ny = im + (a * b) * k.two;
    x = nx;
    y = ny;
  }
};

template <class I>
struct VStepP7 {
  static constexpr int Power = 7;
  static void Next(Vd<I> &x, Vd<I> &y, Vd<I> x2, Vd<I> y2, Vd<I> re, Vd<I> im,
                   const VConstants<I> &k) {
    Vd<I> a = (x2 - k.three * y2) * x;  // z^3
    Vd<I> b = (k.three * x2 - y2) * y;
    Vd<I> p = a * a - b * b;  // z^6
    Vd<I> q = (a * b) * k.two;
    Vd<I> nx = re + (p * x - q * y);
    Vd<I> ny = im + (p * y + q * x);
    x = nx;
    y = ny;
  }
};

// One vector of lanes: z, c and the count of each lane's pixel, and the column
// it belongs to (-1 for an idle lane). sx, sy is an earlier iterate of the
// lane's own orbit, taken again at the count saveAt, which doubles each time.
template <class I>
struct Pack {
  Vd<I> x, y, re, im, count;
  Vd<I> sx, sy, saveAt;
  int32_t column[I::Lanes];
  LineJob *line[I::Lanes];
  // The lanes whose orbit might pass the bound and come back inside it (see
  // StaysOut): their stretches look at the bound after every step.
  int mayReturn = 0;
};

// Whether an orbit of c that has passed the bound stays out for good, so
// that the bound need be looked at only once at the end of a stretch. With
// |z|^2 > limit >= 16 and |c| <= limit / 4, |z^n + c| >= |z|^2 - |c| >=
// 3/4 |z|^2 for every power n >= 2, whose square is far above |z|^2: the
// next sum is above the bound again, with a margin no rounding of the step
// comes near. Past the largest double the sums are inf or NaN, which the
// test takes for out, and NaN stays NaN. The margins here are wide: |c|^2 at
// most limit^2 / 32. A NaN c fails the test, and its lanes look at every step.
// Returns the bound on |c|^2 (negative where no c stays out).
inline double StaysOutBound(double limit) { return limit >= 16 ? limit * limit / 32 : -1; }
inline bool StaysOut(double re, double im, double limit) {
  return re * re + im * im <= StaysOutBound(limit);
}

// A thread's account of the lines its lanes hold pixels of: the pixels taken
// and not yet finished, those finished and their bound tests. A line's figures
// go out when the thread holds none of its pixels any more, so a line's
// counters see a few additions per thread, not one per pixel. A thread holds
// pixels of the lines from the oldest unfinished one to the newest posted:
// consecutive numbers, fewer than a stream has slots, so a line's number
// modulo the slots is its entry. In a nameless namespace, like the
// instruction sets: each file keeps a copy built for its own instructions.
namespace {
struct Tally {
  struct Entry {
    int32_t pending = 0, finished = 0;
    int64_t steps = 0;
  };
  Entry entry[StreamSlots];

  Entry &Of(const LineJob *line) { return entry[line->number % StreamSlots]; }
  void Took(const LineJob *line, int32_t pixels) { Of(line).pending += pixels; }
  // pixels of the line finished, with steps bound tests in all.
  void Finished(LineJob *line, int64_t steps, int32_t pixels = 1) {
    Entry &e = Of(line);
    e.finished += pixels;
    e.steps += steps;
    if ((e.pending -= pixels) > 0) return;
    const int32_t width = line->k.width;
    const uint32_t number = line->number;
    const int64_t postedAt = line->postedAt;
    line->steps.fetch_add(e.steps, std::memory_order_relaxed);
    const int32_t finished = e.finished;
    e = Entry{};
    if (line->done.fetch_add(finished, std::memory_order_acq_rel) + finished == width)
      LineCompleted(*line, number, postedAt);
  }
};
}  // namespace

// The next column the source hands out, its line left in source.line; -1 when
// nothing is left to take now. A source without a line yet starts at the next
// line posted.
static inline int32_t TakeColumn(LineSource &s, Tally &tally) {
  for (;;) {
    if (s.start < s.end) return s.start++;
    if (s.until && s.until->done.load(std::memory_order_relaxed) == s.until->k.width) return -1;
    if (s.line && TakeBatch(s)) {
      tally.Took(s.line, s.end - s.start);
      continue;
    }
    if (!NextLine(s)) return -1;
  }
}

// An idle lane iterates c = 0, which stays at 0, with a count that never
// reaches the maximum: it never asks for a refill.
constexpr double IdleCount = -1e300;

// Ends the pixels of the lanes in mask and gives each of them the next pixel,
// or makes it idle. A lane of mask outside escaped ended at the maximum or in
// a cycle. count is already one past the count the lane was tested with; the
// pixel and its bound tests go to the tally. The new values are blended in, so
// that the lanes that go on keep theirs in registers. Returns the change in
// the number of busy lanes.
template <class I, bool Cycles>
int RefillLanes(Pack<I> &p, int mask, int escaped, LineSource &src, Tally &tally) {
  constexpr int L = I::Lanes;
  const LineConstants &c = *src.proto;
  alignas(64) double count[L];
  I::Store(count, p.count.v);
  int32_t source[L] = {};  // the new pixel's column; 0 (always there) for the others
  // The new pixels' lines: mostly one, whose imaginary part every lane takes.
  double ims[L] = {};
  const LineJob *from = nullptr;
  bool oneLine = true;
  int took = 0, idle = 0, change = 0;
  for (int l = 0; l < L; ++l) {
    if (!(mask >> l & 1)) continue;
    if (p.column[l] >= 0) {
      double tested = count[l] - 1;
      // The maximum is checked before the bound, as in the scalar loop.
      bool never = tested >= c.maxCnt || !(escaped >> l & 1);
      uint16_t index = never ? NeverEscaped : static_cast<uint16_t>(tested);
      LineJob &owner = *p.line[l];
      owner.index[p.column[l]] = index;
      if (owner.out) owner.out[p.column[l]] = owner.table[index];
      int64_t steps = 0;
      if (tested < c.maxCnt) steps = static_cast<int64_t>(tested);
      else if (c.maxCnt > 1) steps = c.maxCnt - 1;
      tally.Finished(&owner, steps);
      --change;
    }
    int32_t col = TakeColumn(src, tally);
    p.column[l] = col;
    if constexpr (!Cycles) p.mayReturn &= ~(1 << l);
    if (col >= 0) {
      p.line[l] = src.line;
      source[l] = col;
      ims[l] = src.line->im;
      oneLine = oneLine && (!from || from == src.line);
      from = src.line;
      took |= 1 << l;
      if constexpr (!Cycles)
        if (!StaysOut(c.re[col], src.line->im, c.limit)) p.mayReturn |= 1 << l;
      ++change;
    } else {
      idle |= 1 << l;
    }
  }
  if (took) {
    const typename I::D fresh = I::Gather(c.re, source);
    const typename I::M m = I::MaskOf(took);
    // Loaded one by one: a whole vector loaded from the lanes' separate
    // stores waits for them to reach the cache.
    static constexpr int32_t EachLane[] = {0, 1, 2, 3, 4, 5, 6, 7};
    const typename I::D im = oneLine ? I::Set1(from->im) : I::Gather(ims, EachLane);
    p.x.v = I::Select(m, fresh, p.x.v);
    p.re.v = I::Select(m, fresh, p.re.v);
    p.y.v = I::Select(m, im, p.y.v);
    p.im.v = I::Select(m, im, p.im.v);
    p.count.v = I::Select(m, I::Set1(1.0), p.count.v);
  }
  if (idle) {
    const typename I::M m = I::MaskOf(idle);
    const typename I::D zero = I::Set1(0.0);
    p.x.v = I::Select(m, zero, p.x.v);
    p.re.v = I::Select(m, zero, p.re.v);
    p.y.v = I::Select(m, zero, p.y.v);
    p.im.v = I::Select(m, zero, p.im.v);
    p.count.v = I::Select(m, I::Set1(IdleCount), p.count.v);
  }
  if constexpr (Cycles) {
    // No earlier iterate yet: NaN equals nothing.
    const typename I::M m = I::MaskOf(mask);
    const typename I::D nan = I::Set1(__builtin_nan(""));
    p.sx.v = I::Select(m, nan, p.sx.v);
    p.sy.v = I::Select(m, nan, p.sy.v);
    p.saveAt.v = I::Select(m, I::Set1(1.0), p.saveAt.v);
  }
  return change;
}

// The cycle test of a lane. z_b equal in value to an earlier z_a of the same
// orbit means z_(b+k) equals z_(a+k) in value for every k: +, - and * give
// equal values from equal values, and operands that differ only in the sign of
// a zero give results that differ at most in the sign of a zero. The bound
// test sees values only, and z_a ... z_(b-1) passed it, so the orbit never
// escapes. NaN equals nothing, so it is never taken for a repeat.
template <class I>
inline typename I::M Repeated(const Pack<I> &p) {
  return I::And(I::Eq(p.x.v, p.sx.v), I::Eq(p.y.v, p.sy.v));
}

// Takes the iterate about to be tested as the lane's saved one where its
// count has reached saveAt, and doubles the distance to the next save (the
// gaps grow until one holds a whole period).
template <class I>
inline void SaveIterate(Pack<I> &p) {
  typename I::M due = I::Ge(p.count.v, p.saveAt.v);
  p.sx.v = I::Select(due, p.x.v, p.sx.v);
  p.sy.v = I::Select(due, p.y.v, p.sy.v);
  p.saveAt.v = I::Select(due, p.count.v + p.count.v, p.saveAt.v);
}

// One step of a vector with the bound test, the count test and with Cycles
// the repeat test; returns the lanes whose pixels ended, escaped those of them
// that escaped.
template <class I, template <class> class Step, bool Cycles>
inline typename I::M TestedStep(Pack<I> &p, Vd<I> limit, Vd<I> maxCnt, Vd<I> one,
                                const VConstants<I> &k, typename I::M &escaped) {
  Vd<I> x2 = p.x * p.x, y2 = p.y * p.y;
  // Not (sum <= limit): a NaN sum is escaped too.
  escaped = I::NotLe((x2 + y2).v, limit.v);
  typename I::M done = I::Or(escaped, I::Ge(p.count.v, maxCnt.v));
  if constexpr (Cycles) done = I::Or(done, Repeated(p));
  Step<I>::Next(p.x, p.y, x2, y2, p.re, p.im, k);
  p.count = p.count + one;
  return done;
}

// The steps between looks at the bound: against a look at every step, 8 was
// the fastest of 4, 8 and 16 over the views of bench/bench_cycles.cpp taken
// together (16 gains a little more on the inside and loses on views of short
// orbits).
constexpr int DeferSteps = 8;

// DeferSteps steps of every vector on copies of z, with the bound tests (and
// with Cycles the repeat tests) gathered into one mask and looked at once. A
// vector where no lane escaped, repeated or reached the maximum takes the
// copies: its steps were exactly those of the tested loop. Any other vector is
// replayed from the state it had, step by step with every test, so that the
// count of the pixel that ended is exact even where inf or NaN arose in the
// unlooked steps.
template <class I, template <class> class Step, int N, bool Cycles>
void DeferredStretch(Pack<I> (&p)[N], Vd<I> limit, Vd<I> maxCnt, Vd<I> one,
                     const VConstants<I> &k, LineSource &src, Tally &tally, int &busy) {
  const Vd<I> last{I::Set1(DeferSteps - 1)}, stretch{I::Set1(DeferSteps)};
  Vd<I> x[N], y[N];
  typename I::M flagged[N];
#pragma GCC unroll 8
  for (int v = 0; v < N; ++v) {
    x[v] = p[v].x;
    y[v] = p[v].y;
    flagged[v] = I::Ge((p[v].count + last).v, maxCnt.v);
  }
#pragma GCC unroll 8
  for (int d = 0; d < DeferSteps; ++d)
#pragma GCC unroll 8
    for (int v = 0; v < N; ++v) {
      Vd<I> x2 = x[v] * x[v], y2 = y[v] * y[v];
      flagged[v] = I::Or(flagged[v], I::NotLe((x2 + y2).v, limit.v));
      if constexpr (Cycles)
        flagged[v] = I::Or(flagged[v], I::And(I::Eq(x[v].v, p[v].sx.v), I::Eq(y[v].v, p[v].sy.v)));
      Step<I>::Next(x[v], y[v], x2, y2, p[v].re, p[v].im, k);
    }
#pragma GCC unroll 8
  for (int v = 0; v < N; ++v) {
    if (!I::MoveMask(flagged[v])) {
      // The iterate the stretch began from is the one saved: a replay compares
      // with the saved iterate before it steps, so the save must never be the
      // state a replay starts from.
      if constexpr (Cycles) SaveIterate(p[v]);
      p[v].x = x[v];
      p[v].y = y[v];
      p[v].count = p[v].count + stretch;
      continue;
    }
    for (int d = 0; d < DeferSteps; ++d) {
      typename I::M escaped;
      int mask = I::MoveMask(TestedStep<I, Step, Cycles>(p[v], limit, maxCnt, one, k, escaped));
      if (mask) busy += RefillLanes<I, Cycles>(p[v], mask, I::MoveMask(escaped), src, tally);
    }
  }
}

// A vector of LookOnceStretch where some lane passed the bound: its stretch is
// stepped again from the state it began with, to find the step at which each
// lane first passed it. Past that step the lane stays out (StaysOut), so the
// step is the number of steps whose sums were still inside. The lanes that
// escaped there, or reached the maximum first, end with their exact counts
// in one refill; the others take the stretch's result (x, y). Returns the
// change in the number of busy lanes.
template <class I, template <class> class Step>
int EndEscapes(Pack<I> &p, Vd<I> x, Vd<I> y, Vd<I> limit, Vd<I> maxCnt, const VConstants<I> &k,
               LineSource &src, Tally &tally) {
  Vd<I> rx = p.x, ry = p.y, inside{I::Set1(0.0)};
#pragma GCC unroll 8
  for (int d = 0; d < DeferSteps; ++d) {
    const Vd<I> x2 = rx * rx, y2 = ry * ry;
    inside.v = I::Select(I::NotLe((x2 + y2).v, limit.v), inside.v, I::Set1(d + 1));
    Step<I>::Next(rx, ry, x2, y2, p.re, p.im, k);
  }
  // The count at which each lane passed the bound (the stretch's end for the
  // others); it escaped there unless it reached the maximum first.
  const Vd<I> tested = p.count + inside, one{I::Set1(1.0)};
  const typename I::M passed = I::NotLe(I::Set1(DeferSteps), inside.v);
  const typename I::M escaped = I::And(passed, I::NotLe(maxCnt.v, tested.v));
  const typename I::M ended = I::Or(passed, I::Ge((p.count + Vd<I>{I::Set1(DeferSteps - 1)}).v, maxCnt.v));
  p.x = x;
  p.y = y;
  // One past the count tested, as RefillLanes takes it: a lane that reached
  // the maximum first is taken as tested there.
  p.count.v = I::Select(escaped, (tested + one).v,
                        I::Select(ended, (maxCnt + one).v, (p.count + Vd<I>{I::Set1(DeferSteps)}).v));
  const int endedLanes = I::MoveMask(ended);
  return endedLanes ? RefillLanes<I, false>(p, endedLanes, I::MoveMask(escaped), src, tally) : 0;
}

// DeferredStretch without the cycle test, where every lane's orbit stays out
// once it has passed the bound (StaysOut): the bound is looked at once, at the
// stretch's last step, which has passed it if any step before it did. The
// steps between form no sum and no mask, and keep every vector in registers.
// A vector where no lane passed it takes its copies; its lanes that reached
// the maximum within the stretch end there as never escaped, as the tested
// loop would have ended them (the steps they ran past it are never looked
// at). Only a vector where a lane passed the bound is stepped again, to find
// where (EndEscapes). Returns the number of such vectors.
template <class I, template <class> class Step, int N>
int LookOnceStretch(Pack<I> (&p)[N], Vd<I> limit, Vd<I> maxCnt,
                    const VConstants<I> &k, LineSource &src, Tally &tally, int &busy) {
  Vd<I> x[N], y[N];
#pragma GCC unroll 8
  for (int v = 0; v < N; ++v) {
    x[v] = p[v].x;
    y[v] = p[v].y;
  }
#pragma GCC unroll 8
  for (int d = 0; d + 1 < DeferSteps; ++d)
#pragma GCC unroll 8
    for (int v = 0; v < N; ++v) Step<I>::Next(x[v], y[v], x[v] * x[v], y[v] * y[v], p[v].re, p[v].im, k);
  typename I::M out[N];
#pragma GCC unroll 8
  for (int v = 0; v < N; ++v) {
    const Vd<I> x2 = x[v] * x[v], y2 = y[v] * y[v];
    out[v] = I::NotLe((x2 + y2).v, limit.v);
    Step<I>::Next(x[v], y[v], x2, y2, p[v].re, p[v].im, k);
  }
  const Vd<I> last{I::Set1(DeferSteps - 1)}, stretch{I::Set1(DeferSteps)};
  int passed = 0;
#pragma GCC unroll 8
  for (int v = 0; v < N; ++v) {
    if (!I::MoveMask(out[v])) {
      const int ended = I::MoveMask(I::Ge((p[v].count + last).v, maxCnt.v));
      p[v].x = x[v];
      p[v].y = y[v];
      p[v].count = p[v].count + stretch;
      if (ended) busy += RefillLanes<I, false>(p[v], ended, 0, src, tally);
      continue;
    }
    busy += EndEscapes<I, Step>(p[v], x[v], y[v], limit, maxCnt, k, src, tally);
    ++passed;
  }
  return passed;
}

// The stretches a source looks at every step once all of its vectors passed
// the bound in one looked at once: of 2, 4 and 8 (and the switch at 50 or
// 80 percent of the vectors), 4 lost least on the power 2 start view (4 %)
// and the boundary (2 %).
constexpr int EscapesStretches = 4;

// Runs N interleaved vectors of lanes until the source has no pixel left and
// every lane is idle. The N vectors are independent, so their latencies overlap.
// With Cycles a lane whose orbit repeats ends at once as never escaped.
template <class I, template <class> class Step, int N, bool Cycles>
void RunLanes(LineSource &src) {
  const LineConstants &c = *src.proto;
  const Vd<I> limit{I::Set1(c.limit)};
  const Vd<I> maxCnt{I::Set1(static_cast<double>(c.maxCnt))};
  const Vd<I> one{I::Set1(1.0)};
  const VConstants<I> k{{I::Set1(c.two)}, {I::Set1(c.three)}, {I::Set1(c.four)}};
  constexpr int AllLanes = (1 << I::Lanes) - 1;
  Pack<I> p[N];
  Tally tally;
  int busy = 0;
#pragma GCC unroll 8
  for (int v = 0; v < N; ++v) {
    for (int l = 0; l < I::Lanes; ++l) p[v].column[l] = -1;
    busy += RefillLanes<I, Cycles>(p[v], AllLanes, 0, src, tally);
  }
  // Stretches left that look at every step: where the orbits end within a
  // few steps, every vector passes the bound in every stretch, and a lane that
  // ended early in a stretch is better refilled at once, its new pixel taking
  // the stretch's other steps (on the start view the stretches looked at once
  // made powers 3 and 7 1.35-1.65x slower with 2 lanes, 1.15-1.2x with 8).
  int testedStretches = 0;
  const LineStream *const stream = src.stream;
  while (busy > 0) {
    if (Dropped(stream)) return;
    int mayReturn = 0;
    if constexpr (!Cycles)
#pragma GCC unroll 8
      for (int v = 0; v < N; ++v) mayReturn |= p[v].mayReturn;
    if (!Cycles && !mayReturn && testedStretches == 0) {
      if (LookOnceStretch<I, Step, N>(p, limit, maxCnt, k, src, tally, busy) == N)
        testedStretches = EscapesStretches;
      continue;
    }
    DeferredStretch<I, Step, N, Cycles>(p, limit, maxCnt, one, k, src, tally, busy);
    if (testedStretches > 0) --testedStretches;
  }
}

// Vectors in flight without the cycle test, whose stretches keep only z and c
// of each: on the Ice Lake server (two 512-bit pipes) 6 were the fastest of
// 3 to 8 on the interior and boundary views of bench/bench_kernels.cpp with
// every set (AVX-512 P2 interior 1.28x and P7 1.7x over 3 and 2; AVX2 1.4x
// and 1.8x; 8 gained nothing more).
constexpr int LookOnceVectors = 6;

// The kernels of instruction set I for every power, as LaneSetOf binds them:
// vectors interleaved so that their latencies overlap, I::Vectors(power) of
// them with the cycle test, whose stretches keep more of each.
template <class I>
struct LanesOf {
  template <template <class> class Step, bool Cycles>
  struct Run {
    static void Line(LineSource &src) {
      RunLanes<I, Step, Cycles ? I::Vectors(Step<I>::Power) : LookOnceVectors, Cycles>(src);
    }
  };
};

// The one table of a set: Run<Step, Cycles>::Line for every power, plain and
// with the cycle test.
template <template <template <class> class, bool> class Run>
constexpr LaneSet LaneSetOf() {
  return {{Run<VStepP2, false>::Line, Run<VStepP3, false>::Line, Run<VStepP4, false>::Line,
           Run<VStepP5, false>::Line, Run<VStepP6, false>::Line, Run<VStepP7, false>::Line},
          {Run<VStepP2, true>::Line, Run<VStepP3, true>::Line, Run<VStepP4, true>::Line,
           Run<VStepP5, true>::Line, Run<VStepP6, true>::Line, Run<VStepP7, true>::Line}};
}
