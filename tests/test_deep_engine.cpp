// The deep engine's own rules: the counts of the program's kernels, the wide
// numbers giving the doubles' bits, the speed steps changing no count, the
// threads changing nothing, and the views it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deep/deep.h"
#include "deep/orbit.h"
#include "fractal/workers.h"
#include "tests/deep_engine_view.h"

namespace {

std::vector<uint16_t> Image(const DeepTestView &v) {
  SetDeepView(v);
  EXPECT_TRUE(DeepPrepare());
  std::vector<uint16_t> out(static_cast<size_t>(v.width) * v.height);
  DeepRows(0, v.height, out.data());
  return out;
}

DeepTestView Spiral(int32_t power, const std::string &mag, int32_t count, int32_t w, int32_t h) {
  DeepTestView v{"", "", mag, count, power, w, h};
  SpiralCentre(power, mag, 0.3, 0.2, 4000, v.re, v.im);
  return v;
}

// Restores the switches every test may move.
class DeepEngine : public testing::Test {
 protected:
  void TearDown() override {
    DeepUseBla = true;
    DeepUseCycles = true;
    DeepWideFrom = 940;
    OrbitWideBelow = -960;
    DeepTarget = nullptr;
    LimitLineThreads(0);
  }
};

// The shallow kernels' counts, at the magnification of the first image.
TEST_F(DeepEngine, CountsAsTheProgramsKernels) {
  struct Case {
    const char *re, *im;
    int32_t power, count;
    uint16_t index;
  } cases[] = {
      {"1", "0", 2, 32, 5},          // 1, 2, 5, 26, 677: out at the fifth
      {"1", "0", 2, 5, 0xFFFF},      // the count reached first
      {"-2", "0", 2, 32, 0xFFFF},    // stays at 2
      {"600", "0", 2, 32, 1},        // c itself is outside
      {"0", "0", 7, 32, 0xFFFF},
      {"0.5", "0.5", 2, 1, 0xFFFF},  // no step at a count of 1
  };
  for (const Case &c : cases) {
    SetDeepView({c.re, c.im, "128", c.count, c.power, 1, 1});
    ASSERT_TRUE(DeepPrepare());
    EXPECT_DOUBLE_EQ(DeepLimit, 65536);
    int64_t steps = 0;
    EXPECT_EQ(DeepPixel(0, 0, steps), c.index) << c.re << " " << c.count;
  }
}

TEST_F(DeepEngine, BoundStopsGrowingAt2To500) {
  for (const char *mag : {"1e150", "1e151", "1e300", "1e1000"}) {
    SetDeepView({"0", "0", mag, 32, 2, 1, 1});
    ASSERT_TRUE(DeepPrepare());
    const double f = std::string(mag) == "1e150" ? 1e150 : std::ldexp(1.0, 500);
    EXPECT_EQ(DeepLimit, (2 * f) * (2 * f)) << mag;
  }
}

TEST_F(DeepEngine, RefusesWhatItCannotDraw) {
  for (DeepTestView v : {DeepTestView{"0", "0", "0", 32, 2, 1, 1}, {"0", "0", "-5", 32, 2, 1, 1},
                         {"0", "0", "1e2x", 32, 2, 1, 1}, {"0.1.2", "0", "128", 32, 2, 1, 1},
                         {"0", "nan", "128", 32, 2, 1, 1}, {"0", "0", "128", 32, 8, 1, 1}}) {
    SetDeepView(v);
    EXPECT_FALSE(DeepPrepare()) << v.re << " " << v.im << " " << v.mag << " " << v.power;
  }
}

// Wide numbers round every operation as doubles do: a view drawn with
// nothing but wide deltas gives the doubles' bits.
TEST_F(DeepEngine, WideDeltasGiveTheDoublesBits) {
  for (int32_t power : {2, 3, 5, 7}) {
    for (bool bla : {false, true}) {
      DeepUseBla = bla;
      const DeepTestView v = Spiral(power, "1e50", 1000, 24, 16);
      const std::vector<uint16_t> doubles = Image(v);
      DeepWideFrom = 0;
      OrbitWideBelow = 4000;
      EXPECT_EQ(Image(v), doubles) << power << " " << bla;
      DeepWideFrom = 940;
      OrbitWideBelow = -960;
    }
  }
}

// The blocks leave out terms below the rounding of a step, and the cycle
// exit stops only what repeats: neither changes a count, on the spirals, where
// the blocks save most of the work, and on a view of much of the inside about
// a centre that escapes, whose pixels come back to the same state after each
// rebasing once their orbits have settled.
TEST_F(DeepEngine, SpeedStepsChangeNoCount) {
  const DeepTestView inside{"0.26", "0", "200", 6000, 2, 32, 24};
  for (const DeepTestView &v : {Spiral(2, "1e100", 1000, 32, 24), Spiral(3, "1e300", 2000, 32, 24),
                                Spiral(5, "1e1000", 4000, 16, 12), inside}) {
    DeepUseBla = false;
    DeepUseCycles = false;
    const std::vector<uint16_t> plain = Image(v);
    const int64_t plainWork = DeepPerformed;
    EXPECT_EQ(DeepPerformed + v.width * v.height, DeepCounted) << v.mag;
    DeepUseBla = true;
    DeepUseCycles = true;
    EXPECT_EQ(Image(v), plain) << v.mag;
    EXPECT_LT(DeepPerformed * 2, plainWork) << v.mag;
  }
}

// Every instruction set's lanes give the bits of the engine's own loop, with
// and without the speed steps, on a spiral whose centre escapes among the
// pixels and on one of much of the inside.
TEST_F(DeepEngine, LanesGiveTheLoopsBits) {
  for (int32_t power = 2; power <= 7; ++power) {
    for (bool steps : {false, true}) {
      DeepUseBla = DeepUseCycles = steps;
      for (const DeepTestView &v :
           {Spiral(power, "1e60", 1500, 29, 13), DeepTestView{"0.26", "0", "200", 3000, power, 29, 13}}) {
        DeepTarget = ScalarTarget();
        const std::vector<uint16_t> loop = Image(v);
        int32_t rows = 0;
        for (const InstructionSet &set : InstructionSets) {
          if (!TargetRuns(&set) || !set.perturb) continue;
          DeepTarget = &set;
          EXPECT_EQ(Image(v), loop) << set.name << " power " << power << " " << v.mag;
          ++rows;
        }
        EXPECT_GT(rows, 0);
      }
    }
  }
}

TEST_F(DeepEngine, ThreadsChangeNothing) {
  const DeepTestView v = Spiral(3, "1e100", 1000, 40, 30);
  const std::vector<uint16_t> all = Image(v);
  LimitLineThreads(1);
  EXPECT_EQ(Image(v), all);
  int64_t steps = 0;
  for (int32_t row = 0; row < v.height; row += 7)
    for (int32_t col = 0; col < v.width; col += 5)
      EXPECT_EQ(DeepPixel(col, row, steps), all[row * v.width + col]);
}

}  // namespace
