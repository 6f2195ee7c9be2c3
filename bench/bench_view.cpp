/*
 * Sets the global view, dispatch and pixel-buffer state that the line kernels read, then draws and
 * times rows with it. SetBenchView comes before RunRows, because RowOutput takes its width from
 * RightEdge. RunRows draws the rows once untimed to count iterations from the written pixels, then
 * times them and turns both into rates. The setup lives in shared globals, so it holds until a
 * later call replaces it.
 */
#include "bench_view.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

#include "display/windows.h"
#include "fractal/dispatch.h"
#include "fractal/pixels.h"
#include "fractal/workers.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/screen.h"
#include "shared/start.h"
#include "shared/view.h"

void SetBenchView(const BenchView &view, int16_t power, double fraction) {
  StartState(view.width, view.width, view.width / 2, view.height / 2);
  SetPower(power);
  SetFraction(fraction);
  RightEdge = view.width;
  FarEdge = view.height;
  // factor is pixels per unit, and the origin is placed so that (re, im) falls in the middle:
  // width 1024, span 3 and re -0.75 give 341.33 and an x centre of 512 + 256 = 768.
  const double factor = view.width / view.span;
  SetView(view.width / 2.0 - view.re * factor, view.height / 2.0 - view.im * factor, factor);
  SetCount(view.maxCnt);
  BeginImage();
}

const char *PathName(BenchPath path) {
  switch (path) {
    case BenchPath::Reference: return "reference";
    case BenchPath::ScalarCycles: return "scalar-cycles";
    case BenchPath::Sse2One: return "sse2";
    case BenchPath::Avx2One: return "avx2";
    case BenchPath::Avx512One: return "avx512";
    case BenchPath::Avx512YmmOne: return "avx512ymm";
    case BenchPath::AllThreads: return "all";
    case BenchPath::Auto: return "auto";
  }
  return "?";
}

// The target a one-thread path forces, or the scalar one for the others.
KernelTarget TargetOf(BenchPath path) {
  switch (path) {
    case BenchPath::Sse2One:
    case BenchPath::Avx2One:
    case BenchPath::Avx512One:
    case BenchPath::Avx512YmmOne: return TargetNamed(PathName(path));
    // AllThreads and Auto land here too, so PathRuns answers for them by the scalar target alone.
    default: return ScalarTarget();
  }
}

bool PathRuns(BenchPath path) { return TargetRuns(TargetOf(path)); }

// The rules each path keeps: the cycle exit where the path names it.
void UseCycleRuleOf(BenchPath path) {
  if (path == BenchPath::Reference) UseCycleExit(CycleRule::Never);
}

// ORVI_BENCH_THREADS=N limits the shared lines to N threads (a scaling curve).
int32_t BenchThreads() {
  const char *n = std::getenv("ORVI_BENCH_THREADS");
  return n ? std::atoi(n) : 0;
}

void UsePath(BenchPath path) {
  // Each call sets the limit anew, so a caller with its own limit must set it after UsePath.
  LimitLineThreads(BenchThreads());
  switch (path) {
    case BenchPath::AllThreads:
      ForceTarget(BestTarget());
      ForceSplit(SplitRule::Always);
      break;
    case BenchPath::Auto:
      ResetPath();
      break;
    default:
      ForceTarget(TargetOf(path));
      ForceSplit(SplitRule::Never);
      UseCycleRuleOf(path);
      break;
  }
}

void ResetPath() { ResetDispatch(); }

double TscHz() {
  // Measured once and kept: 600 million ticks in 0.2 s would give 3 GHz.
  static double hz = [] {
#if defined(__x86_64__) || defined(__i386__)
    auto t0 = std::chrono::steady_clock::now();
    uint64_t c0 = __rdtsc();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    uint64_t c1 = __rdtsc();
    auto t1 = std::chrono::steady_clock::now();
    return (c1 - c0) / std::chrono::duration<double>(t1 - t0).count();
#else
    return 0.0;
#endif
  }();
  return hz;
}

double CoreHz() {
#if defined(__x86_64__) || defined(__i386__)
  constexpr uint64_t Loops = 4000000;  // 32 million additions, about 10 ms
  std::vector<double> hz;
  for (int run = 0; run < 5; ++run) {
    uint64_t a = 0;
    const auto start = std::chrono::steady_clock::now();
    // Each addition waits for the one before, so a core that finishes one per cycle needs 32
    // million cycles: 10 ms means 3.2 GHz.
    for (uint64_t i = 0; i < Loops; ++i)
      asm volatile("add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\t"
                   "add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0"
                   : "+r"(a));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    hz.push_back(8.0 * Loops / seconds);
  }
  std::sort(hz.begin(), hz.end());
  return hz[hz.size() / 2];
#else
  return 0.0;
#endif
}

double StartCoreHz() {
  static const double hz = CoreHz();
  return hz;
}

int64_t LineIterations(const uint32_t *indices, int32_t width, int32_t maxCnt) {
  int64_t n = 0;
  // 0xFFFF marks a pixel that never escaped, counted as maxCnt - 1: at maxCnt 256 the indices 3
  // and 0xFFFF add up to 258.
  for (int32_t k = 0; k < width; ++k) n += indices[k] == 0xFFFF ? maxCnt - 1 : indices[k];
  return n;
}

std::vector<int32_t> BandRows(int32_t height, int32_t count) {
  std::vector<int32_t> rows;
  // Height 768 and count 48 give rows 360 to 407; count must not exceed height, or rows fall
  // outside the image.
  for (int32_t i = 0; i < count; ++i) rows.push_back((height - count) / 2 + i);
  return rows;
}

std::vector<int32_t> SampleRows(int32_t height, int32_t count) {
  std::vector<int32_t> rows;
  // The middle of each of count equal strips: 768 and 48 give 8, 24 and so on to 760.
  for (int32_t i = 0; i < count; ++i) rows.push_back(static_cast<int32_t>((i + 0.5) * height / count));
  return rows;
}

RowOutput::RowOutput() : identity(65536), out(RightEdge) {
  // With an identity table each written pixel is its own index, which LineIterations needs.
  // ColorTable32 points into this object, so it must outlive the lines drawn.
  for (uint32_t i = 0; i < identity.size(); ++i) identity[i] = i;
  BPP = 4;
  ColorTable32 = identity.data();
}

// As the render driver calls it: the row in ytemp, so that a shared line
// looks ahead to the row after it.
void RunLine(LineKernel kernel, int32_t row, RowOutput &output) {
  LPixelBuf = output.out.data();
  ytemp = row;
  kernel(LineY(row));
}

void TimeRows(benchmark::State &state, LineKernel kernel, const std::vector<int32_t> &rows,
              RowOutput &output) {
  for (auto _ : state) {
    for (int32_t row : rows) RunLine(kernel, row, output);
    benchmark::DoNotOptimize(output.out.data());
    benchmark::ClobberMemory();
  }
}

// rows must not be empty and must end with its largest, which sets FarEdge.
void RunRows(benchmark::State &state, LineKernel kernel, const std::vector<int32_t> &rows) {
  // The image ends with the last row timed, so that nothing is computed ahead
  // past it, as at the end of an image.
  FarEdge = rows.back() + 1;
  RowOutput output;
  int64_t iterations = 0;
  for (int32_t row : rows) {
    RunLine(kernel, row, output);
    iterations += LineIterations(output.out.data(), RightEdge, MaxCnt);
  }
  TimeRows(state, kernel, rows, output);
  const double n = static_cast<double>(state.iterations());
  state.counters["iter/s"] = benchmark::Counter(iterations * n, benchmark::Counter::kIsRate);
  if (StartCoreHz() > 0)
    state.counters["iter/cycle"] =
        benchmark::Counter(iterations * n / StartCoreHz(), benchmark::Counter::kIsRate);
  state.counters["pixels/s"] =
      benchmark::Counter(static_cast<double>(rows.size()) * RightEdge * n,
                         benchmark::Counter::kIsRate);
}

// Bisects along the ray at angle between radius 0 and 2 and returns the last point found inside;
// 50 halvings leave a gap of about 2e-15. Power and fraction must be set before, and SetBenchView
// called again after, since view, count and RightEdge are left changed.
void BenchBoundaryPoint(LineKernel scalar, double angle, double &re, double &im) {
  std::vector<uint32_t> identity(65536);
  for (uint32_t i = 0; i < identity.size(); ++i) identity[i] = i;
  BPP = 4;
  ColorTable32 = identity.data();
  SetView(XCenter, YCenter, 1);
  RightEdge = 1;
  SetCount(2000);
  BeginImage();
  double in = 0, out = 2;
  for (int i = 0; i < 50; ++i) {
    double mid = (in + out) / 2;
    uint32_t index = 0;
    // At scale 1 the single column lies at minus the x centre, so its real part is mid *
    // cos(angle).
    SetView(-mid * std::cos(angle), YCenter, 1);
    LPixelBuf = &index;
    scalar(mid * std::sin(angle));
    (index == 0xFFFF ? in : out) = mid;
  }
  re = in * std::cos(angle);
  im = in * std::sin(angle);
}
