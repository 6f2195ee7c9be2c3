// The whole image timed: the full set at 1024 x 768, count 256, power 2, on one
// thread (the scalar reference, then the vector kernels) and on all threads,
// each the best of a few runs. Built natively and for the page (bench.html),
// so that scripts/web.sh bench sets the two side by side in one run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "core/render.h"
#include "display/windows.h"
#include "fractal/dispatch.h"
#include "fractal/kernels.h"
#include "fractal/pixels.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/screen.h"
#include "shared/start.h"
#include "shared/view.h"

namespace {

constexpr int32_t Width = 1024, Height = 768, Count = 256, Runs = 5;

void SetFullSet(std::vector<uint32_t> &identity) {
  StartState(Width, Width, Width / 2, Height / 2);
  RightEdge = Width;
  FarEdge = Height;
  const double factor = Width / 3.0;  // 3 units across, about -0.5
  SetView(Width / 2.0 + 0.5 * factor, Height / 2.0, factor);
  SetCount(Count);
  BeginImage();
  for (uint32_t i = 0; i < identity.size(); ++i) identity[i] = i;
  BPP = 4;
  ColorTable32 = identity.data();
}

// Seconds of the fastest of the runs of every row, as the render driver draws them.
double ImageSeconds(std::vector<uint32_t> &out) {
  double best = 1e30;
  for (int run = 0; run < Runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int32_t row = 0; row < Height; ++row) {
      LPixelBuf = out.data() + static_cast<size_t>(row) * Width;
      ytemp = row;
      UseLibP2(LineY(row));
    }
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main() {
  std::vector<uint32_t> identity(65536), out(static_cast<size_t>(Width) * Height);
  SetFullSet(identity);
  struct Way { const char *name; KernelTarget target; SplitRule split; };
  const Way ways[] = {{"scalar, 1 thread", ScalarTarget(), SplitRule::Never},
                      {"sse2, 1 thread", TargetNamed("sse2"), SplitRule::Never},
                      {"avx2, 1 thread", TargetNamed("avx2"), SplitRule::Never},
                      {"best, all threads", BestTarget(), SplitRule::Always}};
  std::printf("full set %dx%d, count %d, best of %d; %u threads\n", Width, Height, Count, Runs,
              std::thread::hardware_concurrency());
  // A browser compiles the kernels with its optimizing compiler in the
  // background once they have run a while (seconds on a loaded machine): every
  // way runs once untimed first.
  for (int timed = 0; timed < 2; ++timed) {
    for (const Way &way : ways) {
      if (!TargetRuns(way.target)) continue;
      ForceTarget(way.target);
      ForceSplit(way.split);
      const double seconds = ImageSeconds(out);
      if (timed) std::printf("%-20s %9.2f ms\n", way.name, 1000 * seconds);
    }
  }
  return 0;
}
