// Continuous zoom through the program, as a held button has it: each step and
// the image it asks for, against the image of one view drawn again and again.
// The steps a second are the images a second a user can see at most (the
// desktop's frames aside); their time over the image alone's is what the steps
// cost, with what the views zoomed into cost more or less (the start view's
// centre lies inside the set, which grows as the zoom goes in). The zoom turns
// back every few steps, so that the views stay about the one timed alone.
#include <string>

#include "bench_view.h"
#include "intuition.h"

#include "core/input.h"
#include "core/render.h"
#include "display/menus.h"
#include "display/windows.h"
#include "navigation/history.h"
#include "navigation/hold.h"

namespace {

constexpr int TurnEvery = 16;

// The start view, and seahorse valley at the magnification of a user's first
// zooms there (8.2e3 pixels a unit).
const BenchView ZoomViews[] = {
    {"default", 1024, 768, 0, 0, 1024 / 128.0, 32},
    {"seahorse", 1024, 768, -0.745, 0.11, 1024 / 8.2e3, 256},
};

void ZoomBenchmark(benchmark::State &state, const BenchView &view, bool continuous) {
  std::string error;
  if (!StartImageMachine(24, error, true)) {
    state.SkipWithError(error.c_str());
    return;
  }
  BetweenLineCheck = LineCheck;
  SetBenchView(view, 2, 0);
  IntWindow->MouseX = static_cast<int16_t>(BLeft + RightEdge / 2);
  IntWindow->MouseY = static_cast<int16_t>(BTop + FarEdge / 2);
  HoldStart(HoldZoomIn, SELECTDOWN, IntWindow->MouseX, IntWindow->MouseY);
  int steps = 0;
  for (auto _ : state) {
    if (continuous) {
      if (++steps % TurnEvery == 0) HoldMode = HoldMode == HoldZoomIn ? HoldZoomOut : HoldZoomIn;
      HoldStep();
      NoteShownView();
    }
    FullSurface();
    benchmark::ClobberMemory();
  }
  HoldMode = HoldNone;
  state.counters["images/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
  StopImageMachine();
}

}  // namespace

void RegisterZoomBenchmarks() {
  for (const BenchView &view : ZoomViews) {
    for (bool continuous : {false, true}) {
      std::string name = "zoom/" + view.name + (continuous ? "/continuous" : "/single");
      benchmark::RegisterBenchmark(name.c_str(), [&view, continuous](benchmark::State &s) {
        ZoomBenchmark(s, view, continuous);
      })->UseRealTime()->Unit(benchmark::kMillisecond);
    }
  }
}
