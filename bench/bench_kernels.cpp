// Each kernel on fixed views, scalar against vector against all threads.
#include <cmath>
#include <string>
#include <vector>

#include "bench_view.h"

#include "fractal/dispatch.h"
#include "fractal/kernels.h"
#include "fractal/polar.h"

namespace {

struct BenchKernel {
  const char *name;
  LineKernel kernel, scalar;
  int16_t power;
  double fraction;
  int32_t rowsScale;  // the polar kernel is far slower per iteration: fewer rows
};

const BenchKernel Kernels[] = {
    {"P2", UseLibP2, ScalarLineP2, 2, 0, 16}, {"P3", UseLibP3, ScalarLineP3, 3, 0, 16},
    {"P4", UseLibP4, ScalarLineP4, 4, 0, 16}, {"P5", UseLibP5, ScalarLineP5, 5, 0, 16},
    {"P6", UseLibP6, ScalarLineP6, 6, 0, 16}, {"P7", UseLibP7, ScalarLineP7, 7, 0, 16},
    {"polar2.5", FncFnd, FncFndScalar, 2, 0.5, 1}};

// The views: all inside the set, about a point of its boundary (chosen per
// power), and the program's start view at two window sizes. For power 2 also
// the whole images on which a research AVX2 kernel (lock-step blocks of 16
// pixels, the bound looked at once per 8 steps) was raced: the full set at
// 256 and 4096, the inside of the main cardioid, and two deep views of the
// boundary at 4096 and 16384.
std::vector<BenchView> ViewsFor(const BenchKernel &k) {
  SetBenchView({"", 1, 1, 0, 0, 1, 1}, k.power, k.fraction);
  double bre, bim;
  BenchBoundaryPoint(k.scalar, 2.0, bre, bim);
  std::vector<BenchView> views = {
      {"interior", 1024, 768, 0, 0, 0.3, 1024},
      {"boundary", 1024, 768, bre, bim, 0.01, 1024},
      {"boundary4096", 1024, 768, bre, bim, 0.001, 4096},  // not for the polar kernel
      {"default", 1024, 768, 0, 0, 1024 / 128.0, 32},
      {"default323", 323, 251, 0, 0, 323 / 128.0, 32},
  };
  if (k.power == 2 && k.fraction == 0) {
    const double deepRe = -0.743643887037151, deepIm = 0.131825904205330;
    views.insert(views.end(), {{"race/std256", 1024, 768, -0.75, 0, 3, 256},
                               {"race/std4096", 1024, 768, -0.75, 0, 3, 4096},
                               {"race/inside1024", 1024, 768, -0.1, 0, 0.2, 1024},
                               {"race/deep4096", 1024, 768, deepRe, deepIm, 3e-5, 4096},
                               {"race/deep16k", 1024, 768, deepRe, deepIm, 1e-5, 16384}});
  }
  return views;
}

// The whole default image and the race's images, else a band of consecutive
// rows from the middle, as an image is drawn: shared lines compute the rows
// after them ahead.
std::vector<int32_t> RowsFor(const BenchKernel &k, const BenchView &v) {
  if (v.name == "default323" || v.name.starts_with("race/")) return BandRows(v.height, v.height);
  if (v.maxCnt <= 32) return BandRows(v.height, 64);
  return BandRows(v.height, k.rowsScale == 1 ? 2 : 64);
}

const BenchPath Paths[] = {BenchPath::Reference,  BenchPath::Sse2One,      BenchPath::Avx2One,
                           BenchPath::Avx512One,  BenchPath::Avx512YmmOne, BenchPath::AllThreads,
                           BenchPath::Auto};

}  // namespace

// Called from main before the run: registers every kernel, view and path.
void RegisterKernelBenchmarks() {
  for (const BenchKernel &k : Kernels) {
    for (const BenchView &v : ViewsFor(k)) {
      for (BenchPath path : Paths) {
        if (!PathRuns(path)) continue;
        if (path == BenchPath::Auto && v.maxCnt > 32) continue;
        // The race's images: the AVX2 and AVX-512 lanes against the research kernel.
        const bool race = v.name.starts_with("race/");
        if (race && path != BenchPath::Avx2One && path != BenchPath::Avx512One) continue;
        if (k.rowsScale == 1 && v.maxCnt > 1024) continue;
        // The polar kernel has no lanes: the targets differ only in the integer powers.
        if (k.rowsScale == 1 && (path == BenchPath::Avx512One || path == BenchPath::Avx512YmmOne))
          continue;
        std::string name = std::string("kernel/") + k.name + "/" + v.name + "/" + PathName(path);
        // The machine's own ceiling where lines are shared.
        if (path == BenchPath::AllThreads && v.maxCnt > 32 && PathRuns(BenchPath::Avx2One)) {
          benchmark::RegisterBenchmark(
              (std::string("kernel/") + k.name + "/" + v.name + "/ceiling").c_str(),
              [k, v](benchmark::State &state) {
                SetBenchView(v, k.power, k.fraction);
                RunCeiling(state, k.power, k.rowsScale == 1, RowsFor(k, v));
              })->UseManualTime()->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(name.c_str(), [k, v, path](benchmark::State &state) {
          SetBenchView(v, k.power, k.fraction);
          UsePath(path);
          // The lanes and the threads themselves: every pixel runs its whole orbit,
          // as without the cycle exit (bench_cycles.cpp measures that one).
          UseCycleExit(CycleRule::Never);
          RunRows(state, k.kernel, RowsFor(k, v));
          ResetPath();
        })->UseRealTime()->Unit(benchmark::kMillisecond);
      }
    }
  }
}
