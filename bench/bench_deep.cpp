// The deep engine timed: its iterations per cycle on one thread against the
// shallow P2 lanes on a view that doubles still hold (10^12), and at 10^100;
// the share of the counted iterations that the blocks leave to perform at
// 10^100; a whole 1024 x 768 image at 10^100 on every thread against the
// brute force in MPFR (timed on every 32nd row, on as many threads).
#include <string>
#include <thread>
#include <vector>

#include "bench_view.h"

#include "deep/deep.h"
#include "fractal/dispatch.h"
#include "fractal/workers.h"
#include "tests/deep_engine_view.h"

namespace {

constexpr int32_t Width = 1024, Height = 768, Count = 1000;
constexpr int32_t BandHeight = 16;
constexpr int32_t BruteEveryRow = 32;

DeepTestView SpiralView(const std::string &mag) {
  DeepTestView v{"", "", mag, Count, 2, Width, Height};
  SpiralCentre(2, mag, 0.3, 0.2, 600, v.re, v.im);
  return v;
}

void SetDeep(const DeepTestView &v, bool speedSteps) {
  SetDeepView(v);
  DeepUseBla = DeepUseCycles = speedSteps;
  DeepPrepare();
}

// Rows of the deep view: a band from the middle on one thread, or the whole
// image on every thread.
void DeepRowsBench(benchmark::State &state, const std::string &mag, bool speedSteps, bool whole) {
  SetDeep(SpiralView(mag), speedSteps);
  LimitLineThreads(whole ? 0 : 1);
  const int32_t first = whole ? 0 : (Height - BandHeight) / 2;
  const int32_t rows = whole ? Height : BandHeight;
  std::vector<uint16_t> out(static_cast<size_t>(rows) * Width);
  for (auto _ : state) {
    DeepRows(first, rows, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["iter/s"] = benchmark::Counter(DeepCounted * n, benchmark::Counter::kIsRate);
  if (TscHz() > 0)
    state.counters["iter/cycle"] =
        benchmark::Counter(DeepCounted * n / TscHz(), benchmark::Counter::kIsRate);
  state.counters["performed"] = static_cast<double>(DeepPerformed) / DeepCounted;
  LimitLineThreads(0);
  DeepUseBla = DeepUseCycles = true;
}

// The shallow P2 lanes of one target on the 10^12 spiral, the same rows.
void ShallowBench(benchmark::State &state, BenchPath path) {
  const DeepTestView v = SpiralView("1e12");
  SetBenchView({"spiral1e12", Width, Height, std::stod(v.re), std::stod(v.im), Width / 1e12, Count},
               2, 0);
  UsePath(path);
  RunRows(state, UseLibP2, BandRows(Height, BandHeight));
  ResetPath();
}

void BruteBench(benchmark::State &state) {
  const DeepTestView v = SpiralView("1e100");
  const unsigned threads = static_cast<unsigned>(LineThreads());
  for (auto _ : state) benchmark::DoNotOptimize(BruteImage(v, 332 + 96, BruteEveryRow, threads).data());
  state.counters["image_s"] = benchmark::Counter(BruteEveryRow * state.iterations(),
                                                 benchmark::Counter::kIsRate |
                                                     benchmark::Counter::kInvert);
}

}  // namespace

void RegisterDeepBenchmarks() {
  for (BenchPath path : {BenchPath::ScalarCycles, BenchPath::Avx512One, BenchPath::Avx2One}) {
    if (!PathRuns(path)) continue;
    benchmark::RegisterBenchmark((std::string("deep/shallow1e12/") + PathName(path)).c_str(),
                                 ShallowBench, path)
        ->UseRealTime()->Unit(benchmark::kMillisecond);
  }
  for (const char *mag : {"1e12", "1e100"}) {
    benchmark::RegisterBenchmark((std::string("deep/") + mag + "/plain/one").c_str(), DeepRowsBench,
                                 mag, false, false)
        ->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("deep/") + mag + "/bla/one").c_str(), DeepRowsBench,
                                 mag, true, false)
        ->UseRealTime()->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("deep/1e100/image/all", DeepRowsBench, "1e100", true, true)
      ->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("deep/1e100/brute/all", BruteBench)
      ->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}
