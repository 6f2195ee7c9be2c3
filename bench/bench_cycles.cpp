// The cycle exit of the integer and the polar kernels: the same views with and
// without it, one thread of the best vector target, the bound tests run and
// the time.
#include <string>
#include <vector>

#include "bench_view.h"

#include "fractal/dispatch.h"
#include "fractal/kernels.h"
#include "fractal/pixels.h"
#include "palette/palette.h"

namespace {

struct CycleView {
  BenchView view;
  int32_t rows;
  LineKernel kernel = UseLibP2;
  int16_t power = 2;
  double fraction = 0;
  // Consecutive rows from the middle, as the render driver draws them, rather
  // than rows spread over the image: the choice per line follows the line before.
  bool band = false;
};

std::vector<int32_t> RowsOf(const CycleView &v) {
  return v.band ? BandRows(v.view.height, v.rows) : SampleRows(v.view.height, v.rows);
}

// The whole set as the classic view shows it, a deep view that holds a
// piece of the inside, a view of the busy boundary (chosen per run), and the
// whole set of a fractional power.
std::vector<CycleView> CycleViews() {
  SetBenchView({"", 1, 1, 0, 0, 1, 1}, 2, 0);
  double bre, bim;
  BenchBoundaryPoint(ScalarLineP2, 2.0, bre, bim);
  return {
      {{"wholeset256", 1024, 768, -0.75, 0, 3, 256}, 48},
      {{"wholeset4096", 1024, 768, -0.75, 0, 3, 4096}, 48},
      {{"deep16384", 1024, 768, -1.7548776662, 0, 0.04, 16384}, 16},
      {{"boundary1024", 1024, 768, bre, bim, 0.01, 1024}, 48},
      {{"boundary4096", 1024, 768, bre, bim, 0.001, 4096}, 16},
      {{"polar2.5wholeset1024", 512, 384, -0.5, 0, 3, 1024}, 12, FncFnd, 2, 0.5},
      {{"wholeset4096band", 1024, 768, -0.75, 0, 3, 4096}, 96, UseLibP2, 2, 0, true},
      {{"wholeset4096image", 1024, 768, -0.75, 0, 3, 4096}, 768, UseLibP2, 2, 0, true},
      {{"boundary4096band", 1024, 768, bre, bim, 0.001, 4096}, 32, UseLibP2, 2, 0, true},
  };
}

// Runs the rows; counts the bound tests of one pass.
void RunCycleRows(benchmark::State &state, LineKernel kernel, const std::vector<int32_t> &rows) {
  RowOutput output;
  int64_t steps = 0;
  for (int32_t row : rows) {
    RunLine(kernel, row, output);
    steps += Dispatch.lineSteps;
  }
  TimeRows(state, kernel, rows, output);
  state.counters["steps"] = static_cast<double>(steps);
}

}  // namespace

void RegisterCycleBenchmarks() {
  const BenchPath path = PathRuns(BenchPath::Avx2One) ? BenchPath::Avx2One : BenchPath::Sse2One;
  if (!PathRuns(path)) return;
  for (const CycleView &v : CycleViews()) {
    const std::pair<const char *, CycleRule> rules[] = {
        {"noexit", CycleRule::Never}, {"always", CycleRule::Always}, {"auto", CycleRule::Auto}};
    for (auto [ruleName, cycles] : rules) {
      std::string name = "cycles/" + v.view.name + "/" + ruleName;
      benchmark::RegisterBenchmark(name.c_str(), [v, path, cycles](benchmark::State &state) {
        SetBenchView(v.view, v.power, v.fraction);
        UsePath(path);
        UseCycleExit(cycles);
        RunCycleRows(state, v.kernel, RowsOf(v));
        ResetPath();
      })->UseRealTime()->Unit(benchmark::kMillisecond);
    }
  }
}
