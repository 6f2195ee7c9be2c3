// The integer-power kernels: the bound test, the counting, the column mapping,
// the output contract, and each power's update against an independent orbit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "test_fractal_line.h"
#include "test_fractal_reference.h"

#include "fractal/dispatch.h"
#include "shared/screen.h"

namespace {

constexpr uint32_t Never = 0xFFFF;
const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

struct Kernel {
  const char *name;
  LineKernel fn;
  int power;
};
const Kernel IntegerKernels[] = {{"UseLibP2", UseLibP2, 2}, {"UseLibP3", UseLibP3, 3},
                                 {"UseLibP4", UseLibP4, 4}, {"UseLibP5", UseLibP5, 5},
                                 {"UseLibP6", UseLibP6, 6}, {"UseLibP7", UseLibP7, 7}};

TEST(FractalKernels, BoundAndCountUnderPowerTwo) {
  struct Case {
    const char *what;
    double re, im;
    int32_t maxCnt;
    double limit;
    uint32_t index;
  };
  const Case cases[] = {
      {"c = 1 runs 1, 2, 5, 26, 677", 1, 0, 32, 65536, 5},
      {"c = 1 with the count ending first", 1, 0, 5, 65536, Never},
      {"c = 1 with the last count that still shows it", 1, 0, 6, 65536, 5},
      {"c = -2 stays at 2", -2, 0, 32, 65536, Never},
      {"|c|^2 above the bound: the first iterate is c", 300, 0, 32, 65536, 1},
      {"|c|^2 equal to the bound goes on", 256, 0, 32, 65536, 2},
      {"the same on the imaginary axis", 0, -256, 32, 65536, 2},
      {"MaxCnt 1: no step runs", 300, 0, 1, 65536, Never},
      {"MaxCnt 0", 300, 0, 0, 65536, Never},
      {"MaxCnt negative", 0.5, 0.5, -7, 65536, Never},
      {"a NaN sum counts as escaped", NaN, 0, 32, 65536, 1},
      {"infinite c", Inf, 0, 32, 65536, 1},
      // With an infinite bound, inf passes the test once; the next step gives
      // inf - 0 and 0 * inf = NaN, and the NaN sum escapes.
      {"an overflow ends as escaped", Inf, 0, 32, Inf, 2},
  };
  KernelLine line;
  for (const Case &c : cases) {
    MaxCnt = c.maxCnt;
    Limit = c.limit;
    EXPECT_EQ(line.Index(UseLibP2, c.re, c.im), c.index) << c.what;
  }
}

TEST(FractalKernels, EveryPowerSharesTheBoundTestAndTheCount) {
  KernelLine line;
  for (const Kernel &k : IntegerKernels) {
    MaxCnt = 32;
    Limit = 65536;
    EXPECT_EQ(line.Index(k.fn, 0, 0), Never) << k.name << ": c = 0";
    EXPECT_EQ(line.Index(k.fn, 0, 257), 1u) << k.name << ": outside the bound";
    EXPECT_EQ(line.Index(k.fn, NaN, NaN), 1u) << k.name << ": NaN";
    MaxCnt = 1;
    EXPECT_EQ(line.Index(k.fn, 0, 257), Never) << k.name << ": MaxCnt 1";
  }
}

// Each power's update against z^n + c by repeated complex multiplication in long
// double, on a grid of dyadic points, wherever the rounding cannot matter.
TEST(FractalKernels, EachPowerFollowsItsOrbit) {
  KernelLine line;
  const int32_t width = 49;
  for (const Kernel &k : IntegerKernels) {
    MaxCnt = 40;
    Limit = 65536;
    line.Columns(-1.5, 0.0625, width);
    LStep step = IntegerPowerStep(k.power);
    int compared = 0;
    std::set<uint32_t> seen;
    for (int row = 0; row < width; ++row) {
      double im = -1.5 + row * 0.0625;
      std::vector<uint32_t> got = line.Indices(k.fn, im);
      ASSERT_EQ(got.size(), static_cast<size_t>(width)) << k.name;
      for (int col = 0; col < width; ++col) {
        double re = -1.5 + col * 0.0625;
        auto want = RobustEscape(LComplex(re, im), MaxCnt, Limit, step);
        if (!want) continue;
        ++compared;
        seen.insert(*want);
        EXPECT_EQ(got[col], *want) << k.name << " at c = " << re << " + " << im << "i";
      }
    }
    EXPECT_GT(compared, width * width * 3 / 4) << k.name;
    EXPECT_GE(seen.size(), 4u) << k.name << ": too few different indices to tell";
  }
}

// Column k of an integer kernel holds the start value with DX added k times;
// the polar kernel computes (k - XCenter) / Factor afresh. With DX = 0.1 the
// two differ at column 3 (0.1 + 0.1 + 0.1 is not 0.3), and a bound equal to
// 0.3 squared tells them apart: above it escapes at once, equal goes on.
TEST(FractalKernels, RealPartIsARunningSum) {
  KernelLine line;
  const double afresh = 3 / 10.0;
  const double summed = 0.1 + 0.1 + 0.1;
  ASSERT_GT(summed, afresh);
  XCenter = 0;
  Factor = 10;
  DX = 1 / Factor;
  RightEdge = 4;
  MaxCnt = 2;
  Limit = afresh * afresh;
  for (const Kernel &k : IntegerKernels)
    EXPECT_EQ(line.Indices(k.fn, 0).at(3), 1u) << k.name;
  EXPECT_EQ(line.Indices(FncFnd, 0).at(3), Never) << "FncFnd";
}

TEST(FractalKernels, OutputGoesThroughTheBufferOfTheDisplay) {
  KernelLine line;
  std::vector<uint8_t> pens(64, 0xEE);
  std::vector<uint32_t> words(64, 0xDEADBEEF);
  const LineKernel all[] = {UseLibP2, UseLibP3, UseLibP4, UseLibP5, UseLibP6, UseLibP7, FncFnd};
  for (LineKernel kernel : all) {
    line.Columns(-2, 0.125, 33);
    // Palette display: one pen per column through PlotIt, LPixelBuf untouched.
    BPP = 1;
    NumColors = 16;
    PixelBuf = pens.data();
    LPixelBuf = words.data();
    kernel(0.25);
    EXPECT_EQ(PixelBuf - pens.data(), 33);
    EXPECT_EQ(LPixelBuf, words.data());
    EXPECT_EQ(pens[33], 0xEE);
    // True colour: one table word per column, PixelBuf untouched.
    std::vector<uint32_t> indices = line.Indices(kernel, 0.25);
    BPP = 3;
    std::vector<uint32_t> table(65536);
    for (uint32_t i = 0; i < table.size(); ++i) table[i] = 0x00FFFFFF - i;
    ColorTable32 = table.data();
    PixelBuf = pens.data();
    LPixelBuf = words.data();
    kernel(0.25);
    ASSERT_EQ(LPixelBuf - words.data(), 33);
    EXPECT_EQ(PixelBuf, pens.data());
    for (int i = 0; i < 33; ++i) EXPECT_EQ(words[i], table[indices[i]]);
    EXPECT_EQ(words[33], 0xDEADBEEF);
    // An empty or negative width emits nothing.
    for (int32_t width : {0, -5}) {
      RightEdge = width;
      LPixelBuf = words.data();
      kernel(0.25);
      EXPECT_EQ(LPixelBuf, words.data());
    }
  }
}

}  // namespace
