// Every polar lane set this processor runs (the AVX2 lanes too where AVX-512
// is chosen), with and without the cycle test, alone and shared among
// the threads, against the scalar reference's bits: views of the whole set,
// of its boundary and of tiny and huge moduli, powers with and without a
// fraction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_fractal_line.h"

#include "fractal/dispatch.h"
#include "fractal/line.h"
#include "fractal/polar.h"

namespace {

struct PolarTarget {
  std::string name;
  KernelTarget target;
};

std::vector<PolarTarget> LaneSetsHere() {
  std::vector<PolarTarget> sets;
  for (const InstructionSet &set : InstructionSets)
    if (&set != ScalarTarget() && TargetRuns(&set)) sets.push_back({set.name, &set});
  return sets;
}

struct PolarView {
  double re0, step, im;
  int32_t width, maxCnt;
  double limit;
};

class PolarLanes : public ::testing::Test {
 protected:
  void TearDown() override {
    ForceTarget(BestTarget());
    ForceSplit(SplitRule::Auto);
    UseCycleExit(CycleRule::Auto);
  }
  KernelLine line;
};

TEST_F(PolarLanes, EverySetGivesTheReferenceBits) {
  const double powers[][2] = {{2, 0.5}, {3, 0.25}, {1, 0.7}, {9, 0}, {1, 0}, {2, 0.999}};
  const PolarView views[] = {
      {-1.6, 1.0 / 128, 0.35, 280, 300, 65536},             // across the set
      {-0.1546, 1.0 / 65536, 0.448943843, 199, 2000, 65536},  // on the boundary of z^2.5 + c
      {-1e-150, 1e-152, 1e-151, 203, 60, 65536},            // tiny moduli: logarithms far below 0
      {-1e-150, 1e-152, 1e-151, 203, 60, 1e-290},           // and a bound as tiny
      {-1e140, 1e138, 3e139, 77, 40, 1e300},                // huge moduli: powers overflow
      {-3, 0.5, 0, 13, 50, 65536},                   // on the real axis, c = 0 in it
  };
  ASSERT_FALSE(LaneSetsHere().empty());
  for (const auto &pw : powers) {
    UsePower(static_cast<int16_t>(pw[0]), pw[1]);
    for (const PolarView &v : views) {
      line.Columns(v.re0, v.step, v.width);
      MaxCnt = v.maxCnt;
      Limit = v.limit;
      const std::vector<uint32_t> want = line.Indices(FncFndScalar, v.im);
      ASSERT_EQ(want.size(), static_cast<size_t>(v.width));
      for (const PolarTarget &set : LaneSetsHere()) {
        for (CycleRule cycles : {CycleRule::Always, CycleRule::Never}) {
          for (SplitRule split : {SplitRule::Never, SplitRule::Always}) {
            ForceTarget(set.target);
            UseCycleExit(cycles);
            ForceSplit(split);
            EXPECT_EQ(line.Indices(FncFnd, v.im), want)
                << set.name << (cycles == CycleRule::Always ? " cycles" : "") << " split "
                << (split == SplitRule::Always) << ", power " << PowerN << ", view at "
                << v.re0;
          }
        }
      }
    }
  }
}

// The lanes count the bound tests as the scalar loop with the cycle test does.
TEST_F(PolarLanes, StepsAsTheScalarCycleLoop) {
  UsePower(2, 0.5);
  line.Columns(-2.0, 1.0 / 32, 120);
  MaxCnt = 300;
  UseCycleExit(CycleRule::Always);
  ForceTarget(ScalarTarget());
  ForceSplit(SplitRule::Never);
  line.Indices(FncFnd, 0.3);
  const int64_t want = Dispatch.lineSteps;
  ASSERT_GT(want, 0);
  for (const PolarTarget &set : LaneSetsHere()) {
    ForceTarget(set.target);
    line.Indices(FncFnd, 0.3);
    EXPECT_EQ(Dispatch.lineSteps, want) << set.name;
  }
}

}  // namespace
