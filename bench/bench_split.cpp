// Whether sharing a line among the threads pays at every amount of work: lines
// at growing counts, on one thread and on all, with the work of the line as a
// counter (the dispatch shares every line when it has threads).
#include <string>
#include <vector>

#include "bench_view.h"

#include "fractal/dispatch.h"

namespace {

struct SplitCase {
  const char *kernelName;
  LineKernel kernel;
  int16_t power;
  double fraction;
  std::vector<int32_t> counts;
};

void SplitBenchmark(benchmark::State &state, const SplitCase &c, int32_t width, int32_t maxCnt,
                    BenchPath path) {
  // The start view of a 323-wide window, stretched to the width: lines through
  // the middle of the set, crossing its boundary, one after the other as the
  // driver draws them (a shared line finds the workers at it already).
  SetBenchView({"split", width, 251, -0.5, 0, 323 / 128.0, maxCnt}, c.power, c.fraction);
  UsePath(path);
  RunRows(state, c.kernel, BandRows(251, 8));
  ResetPath();
}

}  // namespace

void RegisterSplitBenchmarks() {
  static const SplitCase cases[] = {
      {"P2", UseLibP2, 2, 0, {4, 8, 16, 32, 64, 128, 256, 512}},
      {"polar2.5", FncFnd, 2, 0.5, {1, 2, 4, 8, 16, 32}}};
  for (const SplitCase &c : cases) {
    for (int32_t width : {323, 1024}) {
      for (int32_t maxCnt : c.counts) {
        for (BenchPath path : {BenchPath::Avx2One, BenchPath::AllThreads}) {
          if (!PathRuns(path)) continue;
          std::string name = std::string("split/") + c.kernelName + "/w" + std::to_string(width) +
                             "/m" + std::to_string(maxCnt) + "/" + PathName(path);
          benchmark::RegisterBenchmark(name.c_str(), [&c, width, maxCnt, path](benchmark::State &s) {
            SplitBenchmark(s, c, width, maxCnt, path);
          })->UseRealTime()->Unit(benchmark::kMicrosecond);
        }
      }
    }
  }
}
