// The cycle exit: pixels whose orbits close end early as never escaped, and
// every path still gives the scalar reference's bits, on views where the
// orbits of the inside close after long periods, near the boundary where they
// do not close within the count, where zeros of either sign come back, and in
// the polar kernel.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "test_fractal_line.h"

#include "fractal/dispatch.h"
#include "fractal/kernels.h"
#include "fractal/polar.h"
#include "fractal/workers.h"

namespace {

constexpr uint32_t Never = 0xFFFF;

struct Path {
  std::string name;
  KernelTarget target;
  SplitRule split;
};
// Every instruction set on one thread and on all of them.
std::vector<Path> Paths() {
  std::vector<Path> paths;
  for (const InstructionSet &set : InstructionSets) {
    paths.push_back({set.name, &set, SplitRule::Never});
    paths.push_back({std::string(set.name) + " all threads", &set, SplitRule::Always});
  }
  return paths;
}

class SpeedCycles : public testing::Test {
 protected:
  void TearDown() override { ResetDispatch(); }
  // The line through every path with the exit always on; each must match the
  // reference. Returns the fewest bound tests any path ran.
  int64_t Check(LineKernel fast, LineKernel scalar, double re0, double step, double im,
                int32_t width, int32_t maxCnt, const std::string &what) {
    std::vector<uint32_t> want = Indices(scalar, re0, step, im, width, maxCnt);
    int64_t fewest = INT64_MAX;
    UseCycleExit(CycleRule::Always);
    for (const Path &p : Paths()) {
      if (!TargetRuns(p.target)) continue;
      ForceTarget(p.target);
      ForceSplit(p.split);
      EXPECT_EQ(Indices(fast, re0, step, im, width, maxCnt), want) << what << ", " << p.name;
      fewest = std::min(fewest, Dispatch.lineSteps);
    }
    return fewest;
  }
  std::vector<uint32_t> Indices(LineKernel k, double re0, double step, double im, int32_t width,
                                int32_t maxCnt) {
    line.Columns(re0, step, width);
    MaxCnt = maxCnt;
    Limit = 65536;
    return line.Indices(k, im);
  }
  KernelLine line;
};

// The period the orbit of c under z^2 + c settles into in doubles, the
// arithmetic of the reference, or 0 when it does not within the steps.
int32_t SettledPeriod(double re, double im, int32_t settle, int32_t longest) {
  double x = re, y = im;
  auto step = [&] {
    double x2 = x * x, y2 = y * y;
    double nx = re + (x2 - y2);
    y = im + (2.0 * y) * x;
    x = nx;
  };
  for (int32_t i = 0; i < settle; ++i) step();
  const double sx = x, sy = y;
  for (int32_t p = 1; p <= longest; ++p) {
    step();
    if (x == sx && y == sy) return p;
  }
  return 0;
}

// Lines across the roots of the bulbs on the main cardioid with q = 7 ... 97:
// inside each bulb the orbits close with period q (some only after thousands
// of steps), on the cardioid side they creep towards the fixed point, and the
// boundary between them escapes slowly.
TEST_F(SpeedCycles, LongPeriodsOfTheInsideGiveTheReferenceBits) {
  int32_t longestSeen = 0;
  int64_t saved = 0, work = 0;
  for (int q : {7, 13, 29, 47, 61, 97}) {
    const double angle = 2 * std::numbers::pi / q;
    const double re = std::cos(angle) / 2 - std::cos(2 * angle) / 4;
    const double im = std::sin(angle) / 2 - std::sin(2 * angle) / 4;
    const double step = 0.5 / (q * q * q);
    for (int32_t maxCnt : {4096, 16384}) {
      int64_t steps = Check(UseLibP2, ScalarLineP2, re - 40 * step, step, im, 97, maxCnt,
                            "q " + std::to_string(q) + ", MaxCnt " + std::to_string(maxCnt));
      std::vector<uint32_t> want = Indices(ScalarLineP2, re - 40 * step, step, im, 97, maxCnt);
      int64_t lineWork = 0;
      for (uint32_t index : want) lineWork += index == Never ? maxCnt - 1 : index;
      saved += lineWork - steps;
      work += lineWork;
    }
    for (int32_t k = 0; k < 97; k += 8)
      longestSeen = std::max(longestSeen, SettledPeriod(re + (k - 40) * step, im, 100000, 2000));
  }
  EXPECT_GE(longestSeen, 61) << "the views must hold orbits of long period";
  EXPECT_GT(saved * 4, work) << "the exit must have ended many pixels early";
}

// Every power over the classic view of its set, where most of the inside
// settles soon, and the exit must not be taken where the reference escapes.
TEST_F(SpeedCycles, EveryPowerOverItsWholeSet) {
  struct Kernel {
    LineKernel fast, scalar;
  };
  const Kernel kernels[] = {{UseLibP2, ScalarLineP2}, {UseLibP3, ScalarLineP3},
                            {UseLibP4, ScalarLineP4}, {UseLibP5, ScalarLineP5},
                            {UseLibP6, ScalarLineP6}, {UseLibP7, ScalarLineP7}};
  for (size_t n = 0; n < std::size(kernels); ++n)
    for (int row = 0; row < 9; ++row) {
      double im = -1.2 + row * 0.3 + 1e-3 / 3;
      Check(kernels[n].fast, kernels[n].scalar, -1.6, 3.0 / 333, im, 333, 3000,
            "power " + std::to_string(n + 2) + ", im " + std::to_string(im));
    }
}

// Orbits that come back with a zero of the other sign: c = -1 runs
// -1, 0, -1, ... with the sign of y's zero changing as the line's own zero
// has it; lines on both zeros of the real axis and columns through -0.
TEST_F(SpeedCycles, SignedZerosComeBackAsTheSameState) {
  struct Line {
    double re0, step, im;
    int32_t width;
    bool closeAtOnce;  // every pixel settles within a few steps
  };
  // The whole real axis of the set, chaotic parts included, on both zeros.
  const Line lines[] = {{-2, 1.0 / 64, 0.0, 150, false}, {-2, 1.0 / 64, -0.0, 150, false},
                        {-0.0, 1.0, -0.0, 1, true},      {-0.0, 1.0, 0.0, 1, true},
                        {-1, 1.0, -0.0, 1, true},        {-1, 0.5, 0.0, 3, true},
                        {-1e-300, 1e-300, -0.0, 3, true}};
  for (const Line &l : lines) {
    char what[100];
    std::snprintf(what, sizeof what, "re0 %g step %g im %g", l.re0, l.step, l.im);
    int64_t steps = Check(UseLibP2, ScalarLineP2, l.re0, l.step, l.im, l.width, 65535, what);
    if (l.closeAtOnce) {
      EXPECT_LT(steps, int64_t{l.width} * 100) << what << ": the orbits close";
    }
  }
}

// The polar kernel over the whole set of fractional powers, powers above 7
// and powers below 2: most of the inside settles into a cycle of its state,
// and the boundary rows between escape after every count.
TEST_F(SpeedCycles, PolarOrbitsThatCloseGiveTheReferenceBits) {
  struct Power {
    int16_t power;
    double fraction;
  };
  const Power powers[] = {{2, 0.5}, {3, 0.25}, {1, 0.7}, {8, 0}, {0, 0.5}, {5, 0.99}};
  for (const Power &pw : powers) {
    UsePower(pw.power, pw.fraction);
    int64_t saved = 0, work = 0;
    for (int row = 0; row < 7; ++row) {
      const double im = -1.2 + row * 0.4 + 1e-3 / 3;
      const std::string what = "power " + std::to_string(pw.power) + " + " +
                               std::to_string(pw.fraction) + ", im " + std::to_string(im);
      const int64_t steps = Check(FncFnd, FncFndScalar, -1.6, 3.0 / 101, im, 101, 2000, what);
      int64_t lineWork = 0;
      for (uint32_t index : Indices(FncFndScalar, -1.6, 3.0 / 101, im, 101, 2000))
        lineWork += index == Never ? 2000 - 1 : index;
      saved += lineWork - steps;
      work += lineWork;
    }
    EXPECT_GT(saved * 2, work) << "power " << pw.power << " + " << pw.fraction
                               << ": the exit must have ended many pixels early";
  }
}

}  // namespace
