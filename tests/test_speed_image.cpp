// Whole images through the render driver on a headless machine: the window
// shows the same pixels whether the lines were computed by the scalar
// reference or by the fast kernels on every thread, on both kinds of screen.
#include <gtest/gtest.h>

#include <vector>

#include "fractal/dispatch.h"
#include "fractal/workers.h"
#include "test_render_machine.h"

namespace {

class SpeedImage : public RenderMachine {
 protected:
  void TearDown() override {
    ResetDispatch();
    RenderMachine::TearDown();
  }

  // The drawing area after one image of the current view.
  std::vector<uint32_t> Image(KernelTarget target, SplitRule split) {
    ForceTarget(target);
    ForceSplit(split);
    FullSurface();
    EXPECT_EQ(ytemp, FarEdge);
    std::vector<uint32_t> pixels;
    for (int row = 0; row < WHeight; ++row)
      for (int col = 0; col < WWidth; ++col) pixels.push_back(AreaColour(col, row));
    return pixels;
  }

  // Every power the driver chooses a kernel for, at a count high enough for
  // long orbits, with the view moved onto the boundary.
  void ExpectSameImages() {
    struct Setting {
      int16_t power;
      double fraction;
      int32_t maxCnt;
    };
    const Setting settings[] = {{2, 0, 300}, {3, 0, 100}, {5, 0, 60}, {7, 0, 40}, {2, 0.5, 24}};
    Factor = 400;
    DX = 1 / Factor;
    XCenter = XC + 0.75 * Factor;
    YCenter = YC + 0.1 * Factor;
    for (const Setting &s : settings) {
      Power = s.power;
      PowerF = s.fraction;
      MaxCnt = s.maxCnt;
      std::vector<uint32_t> want = Image(ScalarTarget(), SplitRule::Never);
      for (const InstructionSet &set : InstructionSets) {
        if (&set == ScalarTarget() || !TargetRuns(&set)) continue;
        for (SplitRule split : {SplitRule::Never, SplitRule::Always, SplitRule::Auto})
          ASSERT_EQ(Image(&set, split), want)
              << "power " << s.power << " + " << s.fraction << ", target " << set.name
              << ", split " << static_cast<int>(split);
      }
    }
  }
};

TEST_F(SpeedImage, PaletteScreenShowsTheSamePens) {
  Start(8, 200, 150);
  ExpectSameImages();
}

TEST_F(SpeedImage, TrueColourScreenShowsTheSameColours) {
  Start(24, 200, 150);
  ExpectSameImages();
}

}  // namespace
