// The kernels the render driver calls: each line goes to the fastest code this
// processor runs, and is shared among the worker threads when it is long
// enough to pay for it. Every path gives the scalar reference's bits.
#include <algorithm>
#include <bit>
#include <chrono>
#include <vector>

#include "core/render.h"
#include "core/state.h"
#include "fractal/kernels.h"
#include "fractal/line.h"
#include "fractal/pixels.h"
#include "fractal/polar.h"
#include "fractal/polar_lanes.h"
#include "fractal/stream.h"
#include "fractal/workers.h"
#include "palette/palette.h"

// Waking the workers and gathering them again costs some microseconds; below
// these amounts of work one thread finishes the line sooner (see
// bench/bench_split.cpp). The integer lines go to the stream, where the
// workers are at the next line already: sharing paid there down to lines of
// 323 pixels at a count of 4 (about 1000 iterations); 4000 keeps the lines of
// almost no work alone, and made whole images a quarter to a third faster than
// the 60000 a line needed when every line gathered its threads.
int64_t SplitAboveInteger = 4000;
int64_t SplitAbovePolar = 1500;
int64_t LastLineWork = 0;
int64_t LastLineSteps = 0;
int32_t LastLineWidth = 0;
// Pixels that end within a few passes keep refilling lanes, and there the
// scalar loop is quicker: below this mean count per pixel of the previous
// line, the next one is computed by it (see bench/bench_kernels.cpp, the
// default views).
int32_t VectorFromMeanCount = 8;

namespace {

constexpr uint16_t NeverEscaped = 0xFFFF;

bool TargetChosen = false;
KernelTarget Target = KernelTarget::Scalar;
SplitRule Split = SplitRule::Auto;
CycleRule Cycles = CycleRule::Auto;
// The work of the last line's never-escaped pixels: where it is a small part
// of the line, no exit can save much.
int64_t LastNeverWork = 0;

// Lines Auto still runs without the cycle test.
int32_t PlainLinesLeft = 0;
// After a line where the test saved less than this share of the work, Auto
// leaves it out for PlainStretch lines: on the busy boundary the orbits of the
// inside do not close within the count, and the test cost some 10 % there.
constexpr int64_t WorthShare = 16;
constexpr int32_t PlainStretch = 15;

std::vector<double> LineRe;
std::vector<uint16_t> LineIndex;

using ScalarLine = void (*)(double y);
const ScalarLine ScalarLines[6] = {ScalarLineP2, ScalarLineP3, ScalarLineP4,
                                   ScalarLineP5, ScalarLineP6, ScalarLineP7};

// Pixels a thread takes at a time. The integer lines flow into the next ones,
// so a line's end need not be even: 32 pixels (several per lane) halved the
// time spent taking pixels against 8, where every thread fought for the
// counter. A polar pixel is long enough on its own, and the line's end counts.
constexpr int32_t IntegerBatch = 32;
constexpr int32_t PolarBatch = 1;

// The job with everything but the real parts and the batch, for a line of
// RightEdge columns at imaginary part im.
void PrepareJob(LineJob &job, double im) {
  const int32_t width = RightEdge;
  if (static_cast<int32_t>(LineIndex.size()) < width) LineIndex.resize(width);
  job.re = LineRe.data();
  job.im = im;
  job.width = width;
  SetLineConstants(job);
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
enum class ReForm { None, RunningSum, Quotients };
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
      (form != ReForm::RunningSum || same(s.dx, DX)))
    return true;
  CloseStream();
  LineReSource = {form, width, XCenter, Factor, DX};
  if (static_cast<int32_t>(LineRe.size()) < width) LineRe.resize(width);
  return false;
}

// The running sum of the integer kernels' scalar loop, addition for addition.
void FillRunningSum(int32_t width) {
  if (LineReCurrent(ReForm::RunningSum, width)) return;
  const double dx = DX;
  double re = (0 - XCenter) / Factor;
  for (int32_t k = 0; k < width; ++k) {
    LineRe[k] = re;
    re = re + dx;
  }
}

// The polar kernel's scalar loop computes every column afresh.
void FillColumnQuotients(int32_t width) {
  if (LineReCurrent(ReForm::Quotients, width)) return;
  for (int32_t k = 0; k < width; ++k) LineRe[k] = (k - XCenter) / Factor;
}

struct Shared {
  JobKernel kernel;
  LineJob *job;
};

void RunShared(void *ctx) {
  Shared *s = static_cast<Shared *>(ctx);
  s->kernel(*s->job);
}

// How fast heavy lines went, shared and alone, in nanoseconds per unit of work.
// On a machine whose cores are busy with other programs a shared line waits for
// the workers that lost their core, and one thread does the line sooner: the
// faster way is kept, and the other is tried again now and then.
struct Pace {
  double shared = 0, alone = 0;
  int sinceProbe = 0;
};
Pace IntegerPace, PolarPace;
constexpr int ProbeEvery = 64;

bool SplitPays(int64_t threshold, Pace &pace) {
  if (Split == SplitRule::Never) return false;
  if (Split == SplitRule::Always) return true;
  if (LastLineWork <= threshold || LineThreads() <= 1) return false;
  if (pace.shared == 0) return true;
  if (pace.alone == 0) return false;
  const bool sharedFaster = pace.shared < pace.alone;
  if (++pace.sinceProbe < ProbeEvery) return sharedFaster;
  pace.sinceProbe = 0;
  return !sharedFaster;
}

// The previous line's work stands for this one's, as it does for the choice.
void NotePace(double &pace, std::chrono::steady_clock::duration took) {
  const double ns = std::chrono::duration<double, std::nano>(took).count();
  const double now = ns / static_cast<double>(std::max<int64_t>(LastLineWork, 1));
  pace = pace == 0 ? now : 0.75 * pace + 0.25 * now;
}

// A polar line, shared with the threads gathered for it or alone.
void Compute(JobKernel kernel, LineJob &job, int64_t threshold, int32_t batch, Pace &pace) {
  const bool heavy = Split == SplitRule::Auto && LastLineWork > threshold;
  const bool shared = SplitPays(threshold, pace);
  const auto start = std::chrono::steady_clock::now();
  // Shared: batches of at least batch pixels, the first ones a share of the
  // line so that the threads start apart; alone: the whole line at once.
  job.batch = shared ? batch : job.width;
  job.shares = shared ? 2 * LineThreads() : 1;
  if (shared) {
    Shared s{kernel, &job};
    ShareWork(RunShared, &s);
  } else {
    kernel(job);
  }
  if (heavy) NotePace(shared ? pace.shared : pace.alone, std::chrono::steady_clock::now() - start);
}

// The row of the image the driver is at, when y is that row's: the rows
// after it can be computed ahead.
int32_t DriverRow(double y) {
  return std::bit_cast<uint64_t>(LineY(ytemp)) == std::bit_cast<uint64_t>(y) ? ytemp : -1;
}

// An integer line by one of the lane kernels: shared in the stream, which
// goes on with the rows after it, or alone on this thread. Returns the line.
const LineJob &ComputeLanes(int power, LaneKernel kernel, bool cycles, LineJob &job) {
  const bool heavy = Split == SplitRule::Auto && LastLineWork > SplitAboveInteger;
  const bool shared = SplitPays(SplitAboveInteger, IntegerPace);
  const auto start = std::chrono::steady_clock::now();
  // In a stream the threads come to a line at different times, from the line
  // before: equal small batches, or the first comer's big one holds the line up.
  job.batch = shared ? IntegerBatch : job.width;
  job.shares = shared ? job.width : 1;
  const LineJob *line = &job;
  if (shared) {
    line = &StreamLine(job, power, kernel, cycles, job.im, DriverRow(job.im));
  } else {
    // Lines computed ahead would only take cores from this one.
    CloseStream();
    job.cycleTest = cycles;
    LineSource source{&job, nullptr, &job, job.number};
    kernel(source);
  }
  if (heavy)
    NotePace(shared ? IntegerPace.shared : IntegerPace.alone, std::chrono::steady_clock::now() - start);
  return *line;
}

// The pens in column order (palette screens); on true colour the colour table
// entries, unless the kernels have stored them already. Notes the line's work
// for the next decision.
void Emit(const LineJob &job) {
  int64_t work = 0, never = 0;
  for (int32_t k = 0; k < job.width; ++k) {
    if (job.index[k] == NeverEscaped) never += job.maxCnt;
    else work += job.index[k];
  }
  LastLineWork = work + never;
  LastNeverWork = never;
  LastLineSteps = job.steps.load(std::memory_order_relaxed);
  LastLineWidth = job.width;
  if (BPP >= 2) {
    if (!job.out)
      for (int32_t k = 0; k < job.width; ++k) LPixelBuf[k] = ColorTable32[job.index[k]];
    LPixelBuf += job.width;
  } else {
    for (int32_t k = 0; k < job.width; ++k) PlotIt(job.index[k]);
  }
}

// Auto tries the test on a line, and leaves it out of the PlainStretch lines
// after it unless the line it was tried on shows that it pays. A shared line
// may be computed ahead, before the lines before it are judged: the judgement
// follows the line that ran the test, whenever it comes.
bool CycleTestThisLine() {
  if (Cycles != CycleRule::Auto) return Cycles == CycleRule::Always;
  if (LastNeverWork * WorthShare < LastLineWork) return false;
  if (PlainLinesLeft > 0) {
    --PlainLinesLeft;
    return false;
  }
  PlainLinesLeft = PlainStretch;
  return true;
}

// Called after a line with the cycle test.
void JudgeCycleTest() {
  if (Cycles == CycleRule::Auto && (LastLineWork - LastLineSteps) * WorthShare >= LastLineWork)
    PlainLinesLeft = 0;
}

// Whether the previous line's pixels ended so soon that the scalar loop does
// this one better. Only when the dispatch decides by itself.
bool ShortOrbits() {
  return Split == SplitRule::Auto && LastLineWidth > 0 &&
         LastLineWork < static_cast<int64_t>(VectorFromMeanCount) * LastLineWidth;
}

// The kernels of the target, with or without the cycle exit; null for the
// scalar reference.
const LaneKernel *KernelSet(KernelTarget target, bool cycles) {
  if (target == KernelTarget::Scalar) return cycles ? ScalarCycleKernels : nullptr;
  if (ShortOrbits()) return cycles ? ScalarCycleKernels : OneLaneKernels;
  if (target == KernelTarget::Avx2) return cycles ? Avx2CycleKernels : Avx2Kernels;
  return cycles ? Sse2CycleKernels : Sse2Kernels;
}

void IntegerLine(int power, double y) {
  const bool cycles = CycleTestThisLine();
  const LaneKernel *set = KernelSet(CurrentTarget(), cycles);
  if (!set || RightEdge <= 0) {
    ScalarLines[power - 2](y);
    LastLineSteps = 0;
    return;
  }
  FillRunningSum(RightEdge);
  LineJob job;
  PrepareJob(job, y);
  const LineJob &line = ComputeLanes(power, set[power - 2], cycles, job);
  Emit(line);
  if (line.cycleTest) JudgeCycleTest();
}

template <bool Cycles>
void PolarPixels(LineJob &job) {
  int64_t steps = 0;
  int32_t start = 0, end = 0;
  for (int32_t col; (col = NextColumn(job, start, end)) >= 0;) {
    uint16_t index = Cycles ? PolarIndexCycles(job.re[col], job.im, steps)
                            : PolarIndex(job.re[col], job.im);
    job.index[col] = index;
    if (job.out) job.out[col] = job.table[index];
  }
  if (Cycles) job.steps.fetch_add(steps, std::memory_order_relaxed);
}

// The polar lanes of the line's target, and the constants of the line.
PolarLaneKernel PolarLanes = nullptr;
PolarConstants PolarLine;

void PolarLanePixels(LineJob &job) {
  LineSource source{&job, nullptr, &job, job.number};
  PolarLanes(source, PolarLine);
}

}  // namespace

void SetLineConstants(LineJob &job) {
  job.maxCnt = MaxCnt;
  job.limit = Limit;
  job.two = Two;
  job.three = (Two + Two + Two) / Two;
  job.four = Two + Two;
}

bool TargetRuns(KernelTarget target) {
  switch (target) {
    case KernelTarget::Scalar:
      return true;
    case KernelTarget::Sse2:
#if defined(__x86_64__) || defined(__i386__)
      return Sse2Kernels[0] && __builtin_cpu_supports("sse2");
#else
      return false;
#endif
    case KernelTarget::Avx2:
#if defined(__x86_64__) || defined(__i386__)
      return Avx2Kernels[0] && __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

KernelTarget BestTarget() {
  if (TargetRuns(KernelTarget::Avx2)) return KernelTarget::Avx2;
  if (TargetRuns(KernelTarget::Sse2)) return KernelTarget::Sse2;
  return KernelTarget::Scalar;
}

KernelTarget CurrentTarget() {
  if (!TargetChosen) {
    Target = BestTarget();
    TargetChosen = true;
  }
  return Target;
}

void ForceTarget(KernelTarget target) {
  Target = TargetRuns(target) ? target : BestTarget();
  TargetChosen = true;
}

void ForceSplit(SplitRule rule) { Split = rule; }

void UseCycleExit(CycleRule rule) {
  Cycles = rule;
  PlainLinesLeft = 0;
}

void UseLibP2(double y) { IntegerLine(2, y); }
void UseLibP3(double y) { IntegerLine(3, y); }
void UseLibP4(double y) { IntegerLine(4, y); }
void UseLibP5(double y) { IntegerLine(5, y); }
void UseLibP6(double y) { IntegerLine(6, y); }
void UseLibP7(double y) { IntegerLine(7, y); }

void FncFnd(double y) {
  // A few comparisons beside a step of seven calls of the maths library: Auto
  // always takes the test here.
  const bool cycles = Cycles != CycleRule::Never;
  if ((!cycles && CurrentTarget() == KernelTarget::Scalar) || RightEdge <= 0) {
    FncFndScalar(y);
    LastLineSteps = 0;
    return;
  }
  FillColumnQuotients(RightEdge);
  LineJob job;
  PrepareJob(job, y);
  JobKernel kernel = cycles ? PolarPixels<true> : PolarPixels<false>;
  PolarLanes = PolarLanesFor(CurrentTarget(), cycles);
  if (PolarLanes) {
    PolarLine = PolarConstantsNow();
    kernel = PolarLanePixels;
  }
  Compute(kernel, job, SplitAbovePolar, PolarBatch, PolarPace);
  Emit(job);
  // Where the scalar loop leaves its column counter.
  xtemp = job.width;
}
