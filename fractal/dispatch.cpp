// The kernels the render driver calls: each line goes to the fastest code this
// processor runs, and is shared among the worker threads whenever there are
// any. Every path gives the scalar reference's bits.
#include "fractal/dispatch.h"

#include <bit>
#include <vector>

#include "display/windows.h"
#include "fractal/columns.h"
#include "fractal/kernels.h"
#include "fractal/lane_sets.h"
#include "fractal/pixels.h"
#include "fractal/polar.h"
#include "fractal/stream.h"
#include "fractal/workers.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/screen.h"
#include "shared/view.h"

DispatchState Dispatch;
// Pixels that end within a few passes keep refilling lanes, and there the
// lock-step blocks (or the scalar loop) are quicker: below this mean count per
// pixel of the previous line, the next one is computed by them (see
// bench/bench_kernels.cpp, the default views). On the views of many passes the
// lanes were faster (P2 interior 1.38 against 1.18 iterations per cycle with
// AVX-512, boundary 0.72 against 0.56); on the default view the blocks were
// 1.6-1.85x faster than the lanes. At 8 the rows of the default view through
// the set went to the lanes; from 24 the whole default image on one core took
// about a quarter less (image/default/one), and the views of long orbits kept
// their times.
int32_t VectorFromMeanCount = 24;

namespace {

// After a line where the test saved less than this share of the work, Auto
// leaves it out for PlainStretch lines: on the busy boundary the orbits of the
// inside do not close within the count, and the test cost some 10 % there.
constexpr int64_t WorthShare = 16;
constexpr int32_t PlainStretch = 15;

std::vector<double> LineRe;
std::vector<uint16_t> LineIndex;

using ScalarLine = void (*)(double y);
const ScalarLine ScalarLines[KernelPowers] = {ScalarLineP2, ScalarLineP3, ScalarLineP4,
                                              ScalarLineP5, ScalarLineP6, ScalarLineP7};

// Pixels a thread takes at a time. The lines flow into the next ones, so a
// line's end need not be even: 32 pixels (several per lane) halved the time
// spent taking pixels against 8, where every thread fought for the counter.
// With 48 lanes in flight a thread (6 vectors of 8), 32 had every thread hold
// pixels of nearly every line, so that one the system preempted held up the
// driver's: under a load of 40 on 15 processors 256 drew the full set at 256
// and 4096 and the seahorse at 4096 on 15 threads 1.7-2.1x faster than 32,
// but on a quieter machine (load 8-17) a line of 4 batches left threads idle
// on the seahorse (0.7x). 64 lay between on both (bench scaling/, medians of
// three alternating runs, which moved by 10-30 % with the machine's load).
// The polar lanes too fought for the counter one pixel at a time: a batch of
// 16 (the 512-bit lanes full) drew power 2.5 on 15 threads 1.6-1.9x faster
// than 1.
constexpr int32_t IntegerBatch = 64;
constexpr int32_t PolarBatch = 16;

// The job with everything but the real parts and the batch, for a line of
// RightEdge columns at imaginary part im.
void PrepareJob(LineJob &job, double im) {
  const int32_t width = RightEdge;
  if (static_cast<int32_t>(LineIndex.size()) < width) LineIndex.resize(width);
  job.k.re = LineRe.data();
  job.im = im;
  job.k.width = width;
  SetLineConstants(job.k);
  job.index = LineIndex.data();
  const bool trueColour = BPP >= 2;
  job.out = trueColour ? LPixelBuf : nullptr;
  job.table = trueColour ? ColorTable32 : nullptr;
}

// The real parts of a line are the same for every line of an image: they are
// formed again only when the view or the way of forming them changes. Every
// worker waits while the main thread forms them, so this is a part of each
// line that no core shares. The lines computed ahead read them: their stream
// ends first.
enum class ReForm { None, RunningSum, WithinEighth, Quotients };
struct ReSource {
  ReForm form = ReForm::None;
  int32_t width = 0;
  double xCenter = 0, factor = 0, dx = 0;
};
ReSource LineReSource;

bool LineReCurrent(ReForm form, int32_t width) {
  const ReSource &s = LineReSource;
  // Compared as bits: a changed sign of zero or a NaN gives other columns.
  auto same = [](double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); };
  if (s.form == form && s.width == width && same(s.xCenter, XCenter) && same(s.factor, Factor) &&
      (form == ReForm::Quotients || same(s.dx, DX)))
    return true;
  CloseStream();
  LineReSource = {form, width, XCenter, Factor, DX};
  if (static_cast<int32_t>(LineRe.size()) < width) LineRe.resize(width);
  return false;
}

// The columns of the integer kernels' scalar loop, as fractal/columns.h forms
// them by the rule of the image.
void FillIntegerColumns(int32_t width) {
  const ReForm form =
      CurrentColumnRule() == ColumnRule::RunningSum ? ReForm::RunningSum : ReForm::WithinEighth;
  if (LineReCurrent(form, width)) return;
  IntegerColumns(LineRe.data(), width);
}

// The polar kernel's scalar loop computes every column afresh.
void FillColumnQuotients(int32_t width) {
  if (LineReCurrent(ReForm::Quotients, width)) return;
  for (int32_t k = 0; k < width; ++k) LineRe[k] = (k - XCenter) / Factor;
}

// The row of the image the driver is at, when y is that row's: the rows
// after it can be computed ahead.
int32_t DriverRow(double y) {
  return std::bit_cast<uint64_t>(LineY(ytemp)) == std::bit_cast<uint64_t>(y) ? ytemp : -1;
}

// Whether the line goes to the stream: always, unless a test forbids. A line
// computed alone ends the stream, and with it the rows ahead that the workers
// had begun; deciding per line by its work did that on every light line near
// the threshold. Without workers the stream still pays: this thread computes
// the rows ahead in one go, and its lanes flow from line to line.
bool Shared() { return Dispatch.split != SplitRule::Never; }

// A line by a kernel over sources: shared in the stream, which goes on with
// the rows after it (those the workers post by the rules ahead), or alone on
// this thread. Returns the line.
const LineJob &ComputeLine(LineChoice now, const AheadRules &ahead, int32_t batch, LineJob &job) {
  const bool shared = Shared();
  // In a stream the threads come to a line at different times, from the line
  // before: equal small batches, or the first comer's big one holds the line
  // up. A thread alone takes the line whole.
  const bool many = shared && LineThreads() > 1;
  job.k.batch = many ? batch : job.k.width;
  job.k.shares = many ? job.k.width : 1;
  if (shared) return StreamLine(job.k, now, ahead, job.im, DriverRow(job.im));
  // Lines computed ahead would only take cores from this one.
  CloseStream();
  job.cycleTest = now.cycleTest;
  LineSource source{&job.k, nullptr, &job, job.number};
  now.kernel(source);
  return job;
}

// The pens in column order (palette screens); on true colour the colour table
// entries, unless the kernels have stored them already. Notes the line's work
// for the next decision.
void Emit(const LineJob &job) {
  const LineFigures figures = FiguresOf(job);
  Dispatch.lineWork = figures.work;
  Dispatch.neverWork = figures.never;
  Dispatch.lineSteps = job.steps.load(std::memory_order_relaxed);
  Dispatch.lineWidth = figures.width;
  if (BPP >= 2) {
    if (!job.out)
      for (int32_t k = 0; k < job.k.width; ++k) LPixelBuf[k] = ColorTable32[job.index[k]];
    LPixelBuf += job.k.width;
  } else {
    for (int32_t k = 0; k < job.k.width; ++k) PlotIt(job.index[k]);
  }
}

// Auto tries the test on a line, and leaves it out of the PlainStretch lines
// after it unless the line it was tried on shows that it pays. A line of the
// stream is posted some rows before it is computed and judged: the judgement
// follows the line that ran the test, whenever it comes, and a test that paid
// goes on until a line shows otherwise. (Counting the plain stretch down
// while the judgement was still to come left the test on one line in seven of
// the inside of the full set, which then ran to the count: 4x the time at
// 4096.)
bool CycleTestThisLine() {
  if (Dispatch.cycles != CycleRule::Auto) return Dispatch.cycles == CycleRule::Always;
  if (Dispatch.neverWork * WorthShare < Dispatch.lineWork) return false;
  if (Dispatch.testPays) return true;
  if (Dispatch.plainLinesLeft > 0) {
    --Dispatch.plainLinesLeft;
    return false;
  }
  Dispatch.plainLinesLeft = PlainStretch;
  return true;
}

// Called after a line with the cycle test.
void JudgeCycleTest() {
  if (Dispatch.cycles != CycleRule::Auto) return;
  Dispatch.testPays = (Dispatch.lineWork - Dispatch.lineSteps) * WorthShare >= Dispatch.lineWork;
  Dispatch.plainLinesLeft = Dispatch.testPays ? 0 : PlainStretch;
}

// Whether the previous line's pixels ended so soon that the scalar loop does
// this one better. Only when the dispatch decides by itself.
bool ShortOrbits() {
  return Dispatch.split == SplitRule::Auto && Dispatch.lineWidth > 0 &&
         Dispatch.lineWork < static_cast<int64_t>(VectorFromMeanCount) * Dispatch.lineWidth;
}

// The target's kernel of the power after short orbits or not, with the
// cycle exit or not; null where the reference's own loop computes the line.
LaneKernel IntegerKernel(KernelTarget target, int power, bool shortOrbits, bool cycles) {
  const LaneSet &set = shortOrbits ? *target->shortOrbits : *target->lanes;
  return (cycles ? set.cycles : set.plain)[power - LowestKernelPower];
}

// The driver's rules for the lines the workers post and start while it waits:
// those of ShortOrbits and of the cycle test's share, on the figures of the
// line completed last (Auto's plain stretches and judgements follow the lines
// the driver reaches, too late for those). The scalar target has no plain
// kernel over a source: its lines take the cycle test.
AheadRules IntegerRulesAhead(KernelTarget target, int power) {
  AheadRules rules;
  for (int shortOrbits = 0; shortOrbits < 2; ++shortOrbits)
    for (int cycles = 0; cycles < 2; ++cycles) {
      const LaneKernel kernel = IntegerKernel(target, power, shortOrbits, cycles);
      rules.choice[shortOrbits][cycles] =
          kernel ? LineChoice{kernel, cycles == 1}
                 : LineChoice{IntegerKernel(target, power, shortOrbits, true), true};
    }
  rules.shortBelow = Dispatch.split == SplitRule::Auto ? VectorFromMeanCount : 0;
  rules.worthShare = Dispatch.cycles == CycleRule::Auto ? WorthShare : 0;
  rules.cycleTest = Dispatch.cycles == CycleRule::Always;
  return rules;
}

void IntegerLine(int power, double y) {
  const bool cycles = CycleTestThisLine();
  const LaneKernel kernel = IntegerKernel(CurrentTarget(), power, ShortOrbits(), cycles);
  if (!kernel || RightEdge <= 0) {
    ScalarLines[power - LowestKernelPower](y);
    Dispatch.lineSteps = 0;
    return;
  }
  FillIntegerColumns(RightEdge);
  LineJob job;
  PrepareJob(job, y);
  job.k.power = power;
  const LineJob &line =
      ComputeLine({kernel, cycles}, IntegerRulesAhead(CurrentTarget(), power), IntegerBatch, job);
  Emit(line);
  if (line.cycleTest) JudgeCycleTest();
}

}  // namespace

KernelTarget CurrentTarget() {
  if (!Dispatch.target) Dispatch.target = BestTarget();
  return Dispatch.target;
}

void ForceTarget(KernelTarget target) { Dispatch.target = TargetRuns(target) ? target : BestTarget(); }

void ForceSplit(SplitRule rule) { Dispatch.split = rule; }

void UseCycleExit(CycleRule rule) {
  Dispatch.cycles = rule;
  Dispatch.plainLinesLeft = 0;
  Dispatch.testPays = false;
}

void ResetDispatch() {
  Dispatch = DispatchState{};
  LimitLineThreads(0);
}

void UseLibP2(double y) { IntegerLine(2, y); }
void UseLibP3(double y) { IntegerLine(3, y); }
void UseLibP4(double y) { IntegerLine(4, y); }
void UseLibP5(double y) { IntegerLine(5, y); }
void UseLibP6(double y) { IntegerLine(6, y); }
void UseLibP7(double y) { IntegerLine(7, y); }

IntegerPowerLine IntegerPowerKernel(int32_t power) {
  static constexpr IntegerPowerLine Lines[KernelPowers] = {UseLibP2, UseLibP3, UseLibP4,
                                                           UseLibP5, UseLibP6, UseLibP7};
  const int32_t at = power - LowestKernelPower;
  return at >= 0 && at < KernelPowers ? Lines[at] : nullptr;
}

void FncFnd(double y) {
  // A few comparisons beside a step of the kernel's own exponential,
  // logarithm, sine, cosine and arctangent: Auto always takes the test here.
  const bool cycles = Dispatch.cycles != CycleRule::Never;
  const PolarLaneSet &set = *CurrentTarget()->polar;
  const LaneKernel kernel = cycles ? set.cycles : set.plain;
  if (!kernel || RightEdge <= 0) {
    FncFndScalar(y);
    Dispatch.lineSteps = 0;
    return;
  }
  FillColumnQuotients(RightEdge);
  LineJob job;
  PrepareJob(job, y);
  SetPolarConstants(job.k);
  const LineJob &line = ComputeLine({kernel, cycles}, EveryLineAhead({kernel, cycles}), PolarBatch, job);
  Emit(line);
  // Where the scalar loop leaves its column counter.
  xtemp = line.k.width;
}
