// What this machine gives for all its cores when nothing is shared: every
// thread computes the whole band of rows on its own, with the one-core vector
// kernel and lines of its own, timed by itself. Against the one-core time of
// the same rows, the mean of those times shows how far the cores slow each
// other down (clock, power, the host's other guests): about the most that
// sharing lines could reach.
#include <chrono>
#include <thread>
#include <vector>

#include "bench_view.h"

#include "display/windows.h"
#include "fractal/dispatch.h"
#include "fractal/lane_sets.h"
#include "fractal/line.h"
#include "fractal/polar.h"
#include "fractal/workers.h"
#include "shared/view.h"

namespace {

// One thread's pass over the rows: the lines as the dispatch forms them for
// a line computed alone; without a kernel, the polar kernel's pixels.
void OwnLines(LaneKernel kernel, const std::vector<double> &re, const std::vector<int32_t> &rows,
              double &seconds) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<uint16_t> index(re.size());
  for (int32_t row : rows) {
    if (!kernel) {
      for (size_t k = 0; k < re.size(); ++k) index[k] = PolarIndex(re[k], LineY(row));
      benchmark::DoNotOptimize(index.data());
      continue;
    }
    LineJob job;
    job.k.re = re.data();
    job.im = LineY(row);
    job.k.width = static_cast<int32_t>(re.size());
    SetLineConstants(job.k);
    job.index = index.data();
    job.out = nullptr;
    job.table = nullptr;
    job.k.batch = job.k.width;
    LineSource source{&job.k, nullptr, &job, 0};
    kernel(source);
    benchmark::DoNotOptimize(index.data());
  }
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void RunCeiling(benchmark::State &state, int power, bool polar, const std::vector<int32_t> &rows) {
  // The columns as each kernel forms them: the running sum, or quotients.
  std::vector<double> re(RightEdge);
  double x = (0 - XCenter) / Factor;
  for (int32_t k = 0; k < RightEdge; ++k) {
    re[k] = polar ? (k - XCenter) / Factor : x;
    x = x + DX;
  }
  const LaneKernel kernel = polar ? nullptr : TargetNamed("avx2")->lanes->plain[power - LowestKernelPower];
  const int32_t threads = LineThreads();
  std::vector<double> seconds(threads);
  for (auto _ : state) {
    std::vector<std::thread> pool;
    for (int32_t t = 0; t < threads; ++t)
      pool.emplace_back(OwnLines, kernel, std::cref(re), std::cref(rows), std::ref(seconds[t]));
    for (std::thread &t : pool) t.join();
    // Each core at its own pace: the mean, not the slowest, which waits.
    double sum = 0;
    for (double s : seconds) sum += s;
    state.SetIterationTime(sum / threads);
  }
}
