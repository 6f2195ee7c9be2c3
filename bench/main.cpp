// The benchmark run: every benchmark, then the ratios of this one run (the
// figures to quote), the machine named.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "bench_view.h"
#include "fractal/workers.h"

void RegisterKernelBenchmarks();
void RegisterSplitBenchmarks();
void RegisterImageBenchmarks();
void RegisterViewImageBenchmarks();
void RegisterCycleBenchmarks();
void RegisterScalingBenchmarks();
void RegisterZoomBenchmarks();
void RegisterDeepBenchmarks();

namespace {

struct Result {
  double seconds;  // real time of one benchmark iteration
  double perCycle;
  double steps;  // bound tests of one pass, where counted
  double performed;  // the deep engine's iterations performed over those counted
};

// The console report, keeping every run's time for the summary.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      Result r{run.GetAdjustedRealTime() * UnitSeconds(run.time_unit), 0, 0, 0};
      auto it = run.counters.find("iter/cycle");
      if (it != run.counters.end()) r.perCycle = it->second.value;
      it = run.counters.find("steps");
      if (it != run.counters.end()) r.steps = it->second.value;
      it = run.counters.find("performed");
      if (it != run.counters.end()) r.performed = it->second.value;
      std::string name = run.benchmark_name();
      for (const std::string suffix : {"/real_time", "/manual_time"})
        if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
      // The fastest repetition: the others lost time to whatever else runs here.
      auto [at, fresh] = results.try_emplace(name, r);
      if (!fresh && r.seconds < at->second.seconds) at->second = r;
    }
  }
  std::map<std::string, Result> results;

 private:
  static double UnitSeconds(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-9;
      case benchmark::kMicrosecond: return 1e-6;
      case benchmark::kMillisecond: return 1e-3;
      case benchmark::kSecond: return 1;
    }
    return 1;
  }
};

std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  return "unknown";
}

const Result *Find(const RatioReporter &r, const std::string &name) {
  auto it = r.results.find(name);
  return it == r.results.end() ? nullptr : &it->second;
}

// "how many times faster a is than b", or nothing when either did not run.
void Ratio(const RatioReporter &r, const std::string &label, const std::string &fast,
           const std::string &slow, double perThread = 0) {
  const Result *a = Find(r, fast), *b = Find(r, slow);
  if (!a || !b) return;
  double ratio = b->seconds / a->seconds;
  if (perThread > 0)
    std::printf("  %-44s %7.2f x  (%.2f of %g x)\n", label.c_str(), ratio, ratio / perThread,
                perThread);
  else
    std::printf("  %-44s %7.2f x\n", label.c_str(), ratio);
}

// The cycle exit per view: bound tests and time without it over with it
// (always, and as the program chooses it).
void CycleSummary(const RatioReporter &r) {
  for (const char *v : {"wholeset256", "wholeset4096", "deep16384", "boundary1024", "boundary4096",
                        "polar2.5wholeset1024"}) {
    std::string base = std::string("cycles/") + v + "/";
    const Result *off = Find(r, base + "noexit");
    if (!off) continue;
    for (const char *rule : {"always", "auto"}) {
      const Result *on = Find(r, base + rule);
      if (!on) continue;
      std::printf("  %-40s", (base + " noexit / " + rule).c_str());
      // The polar kernel counts its bound tests only with the exit.
      if (off->steps > 0)
        std::printf(" steps %.4g / %.4g = %6.2f x  ", off->steps, on->steps, off->steps / on->steps);
      std::printf(" time %.1f / %.1f ms = %6.3f x\n", 1e3 * off->seconds, 1e3 * on->seconds,
                  off->seconds / on->seconds);
    }
  }
}

// Whole 1024 x 768 images through the program: every core and one against
// the scalar reference's own loop and against the scalar one-pixel loop with
// the cycle exit, every core against one.
void ImageSummary(const RatioReporter &r, int threads) {
  for (const char *v : {"default", "wholeset256", "wholeset4096", "seahorse4096", "interior",
                        "polar2.5", "p3set1024", "p4set1024", "p5set1024", "p6set1024",
                        "p7set1024"}) {
    const std::string base = std::string("image/") + v + "/";
    if (const Result *all = Find(r, base + "all"))
      std::printf("  %-44s %8.2f ms\n", (base + " all cores").c_str(), 1e3 * all->seconds);
    for (const char *scalar : {"reference", "scalar-cycles"}) {
      Ratio(r, base + " all / " + scalar, base + "all", base + scalar);
      Ratio(r, base + " one / " + scalar, base + "one", base + scalar);
    }
    Ratio(r, base + " all / one", base + "all", base + "one", threads);
  }
}

// Every scaled view on 1, 2, 4, 8 and all threads, each over its one-thread
// time, on a quiet machine and with half the processors busy with other work.
void ScalingSummary(const RatioReporter &r) {
  for (const char *v : {"wholeset256", "wholeset4096", "seahorse4096"}) {
    const std::string base = std::string("scaling/") + v + "/";
    const Result *quiet = Find(r, base + "1"), *loaded = Find(r, base + "1/loaded");
    if (!quiet) continue;
    std::printf("  %-20s threads   quiet: ms, x one thread   loaded: ms, x one thread\n", v);
    for (int32_t n : ScalingThreads()) {
      const Result *q = Find(r, base + std::to_string(n)), *l = Find(r, base + std::to_string(n) + "/loaded");
      if (!q) continue;
      std::printf("  %-20s %7d   %8.2f %6.2f x", "", n, 1e3 * q->seconds, quiet->seconds / q->seconds);
      if (l && loaded) std::printf("          %8.2f %6.2f x", 1e3 * l->seconds, loaded->seconds / l->seconds);
      std::printf("\n");
    }
  }
}

// Continuous zoom: the images a second of a held zoom, and the time of a step
// and its image over the time of the image alone.
void ZoomSummary(const RatioReporter &r) {
  for (const char *v : {"default", "seahorse"}) {
    const std::string base = std::string("zoom/") + v + "/";
    const Result *single = Find(r, base + "single"), *held = Find(r, base + "continuous");
    if (!single || !held) continue;
    std::printf("  %-44s %7.1f images/s  (%.2f ms a step)\n", (base + " continuous").c_str(),
                1 / held->seconds, 1e3 * held->seconds);
    std::printf("  %-44s %7.3f x  (%.2f ms an image alone)\n", (base + " step / image").c_str(),
                held->seconds / single->seconds, 1e3 * single->seconds);
  }
}

// The deep engine: its iterations per cycle on one thread against the shallow
// P2 lanes, the share of the counted iterations performed with the blocks, and
// the whole image against the brute force (timed on some rows, see
// bench_deep.cpp).
void DeepSummary(const RatioReporter &r) {
  for (const char *target : {"avx512", "avx2", "scalar-cycles"}) {
    const Result *shallow = Find(r, std::string("deep/shallow1e12/") + target);
    if (!shallow || shallow->perCycle <= 0) continue;
    for (const char *mag : {"1e12", "1e100"}) {
      const Result *plain = Find(r, std::string("deep/") + mag + "/plain/one");
      if (!plain) continue;
      std::printf("  %-44s %7.3f / %.3f = %.2f\n",
                  (std::string("deep ") + mag + " iter/cycle / shallow P2 " + target).c_str(),
                  plain->perCycle, shallow->perCycle, plain->perCycle / shallow->perCycle);
    }
  }
  for (const char *mag : {"1e12", "1e100"})
    if (const Result *bla = Find(r, std::string("deep/") + mag + "/bla/one"))
      std::printf("  %-44s %7.2f %%\n", (std::string("deep ") + mag + " performed / counted").c_str(),
                  100 * bla->performed);
  const Result *image = Find(r, "deep/1e100/image/all"), *brute = Find(r, "deep/1e100/brute/all/iterations:1");
  if (image && brute)
    std::printf("  %-44s %7.0f x  (%.1f s / %.1f ms)\n", "deep 1e100 1024x768 brute / engine",
                brute->seconds * 32 / image->seconds, brute->seconds * 32, 1e3 * image->seconds);
}

void Summary(const RatioReporter &r) {
  UsePath(BenchPath::AllThreads);
  const int threads = LineThreads();
  ResetPath();
  std::printf("\nMachine: %u processors, %s; %d threads per shared line; TSC %.3f GHz\n",
              std::thread::hardware_concurrency(), CpuModel().c_str(), threads, TscHz() / 1e9);
  std::printf("Core clock (dependent additions, one core): %.3f GHz as the run began, %.3f GHz at "
              "its end; the per-cycle figures take the first\n",
              StartCoreHz() / 1e9, CoreHz() / 1e9);
  std::printf("Ratios of this run (time of the slower over time of the faster):\n");
  const char *kernels[] = {"P2", "P3", "P4", "P5", "P6", "P7", "polar2.5"};
  const char *views[] = {"interior", "boundary", "boundary4096", "default", "default323"};
  for (const char *k : kernels) {
    for (const char *v : views) {
      std::string base = std::string("kernel/") + k + "/" + v + "/";
      Ratio(r, base + " avx2 / reference", base + "avx2", base + "reference");
      Ratio(r, base + " sse2 / reference", base + "sse2", base + "reference");
      Ratio(r, base + " avx512 / avx2", base + "avx512", base + "avx2");
      Ratio(r, base + " avx512ymm / avx2", base + "avx512ymm", base + "avx2");
      Ratio(r, base + " all / avx2", base + "all", base + "avx2", threads);
      // The ceiling does the threads' number of times the one-core work.
      if (const Result *one = Find(r, base + "avx2"), *ceiling = Find(r, base + "ceiling"); one && ceiling)
        std::printf("  %-44s %7.2f x  (%.2f of %d x)\n", (base + " ceiling / avx2").c_str(),
                    threads * one->seconds / ceiling->seconds, one->seconds / ceiling->seconds, threads);
      Ratio(r, base + " all / reference", base + "all", base + "reference");
      Ratio(r, base + " auto / reference", base + "auto", base + "reference");
      for (const char *target : {"avx2", "avx512", "avx512ymm"})
        if (const Result *one = Find(r, base + target))
          std::printf("  %-44s %7.3f iterations per core cycle\n", (base + " " + target).c_str(),
                      one->perCycle);
    }
  }
  CycleSummary(r);
  ImageSummary(r, threads);
  ScalingSummary(r);
  ZoomSummary(r);
  DeepSummary(r);
  for (const char *screen : {"palette256", "truecolour"}) {
    std::string base = std::string("image/") + screen + "/";
    // FullSurface over lines computed beforehand is the driver and the host
    // layer alone, less the copies that stand for the kernels' writes
    // (bench_image.cpp).
    const Result *whole = Find(r, base + "FullSurface"), *computed = Find(r, base + "computedlines"),
                 *copies = Find(r, base + "copies");
    if (whole && computed && copies) {
      const double host = computed->seconds - copies->seconds;
      std::printf("  %-44s %6.2f %%  (%.3f ms of %.1f ms)\n",
                  (base + " host and driver share").c_str(), 100 * host / whole->seconds, 1e3 * host,
                  1e3 * whole->seconds);
    }
  }
}

}  // namespace

int main(int argc, char **argv) {
  RegisterKernelBenchmarks();
  RegisterSplitBenchmarks();
  RegisterImageBenchmarks();
  RegisterViewImageBenchmarks();
  RegisterCycleBenchmarks();
  RegisterScalingBenchmarks();
  RegisterZoomBenchmarks();
  RegisterDeepBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  Summary(reporter);
  benchmark::Shutdown();
  return 0;
}
