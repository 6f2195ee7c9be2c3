// The fast kernels give the scalar reference's bits: every vector target this
// processor runs, alone and shared among threads, for every integer power and
// for the polar kernel, over random views, counts and widths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "test_fractal_line.h"

#include "fractal/dispatch.h"
#include "fractal/kernels.h"
#include "fractal/polar.h"
#include "fractal/workers.h"

namespace {

constexpr uint32_t Never = 0xFFFF;

// One way of computing a line: a target, a split rule, a thread count (0:
// all), the cycle exit, and whether the line follows one of short orbits (then
// the dispatch left to itself takes the lock-step blocks or the one-lane loop). The vector kernels
// without the cycle exit look at the bound once every few steps.
struct Path {
  std::string name;
  KernelTarget target;
  SplitRule split;
  int32_t threads;
  CycleRule cycles = CycleRule::Always;
  bool afterShortLine = false;
};

std::vector<Path> FastPaths() {
  std::vector<Path> paths = {{"scalar cycles one thread", ScalarTarget(), SplitRule::Never, 0},
                             {"scalar cycles all threads", ScalarTarget(), SplitRule::Always, 0}};
  for (const InstructionSet &set : InstructionSets) {
    const KernelTarget target = &set;
    if (target == ScalarTarget() || !TargetRuns(target)) continue;
    std::string n = set.name;
    paths.push_back({n + " one thread", target, SplitRule::Never, 0});
    paths.push_back({n + " two threads", target, SplitRule::Always, 2});
    paths.push_back({n + " three threads", target, SplitRule::Always, 3});
    paths.push_back({n + " all threads", target, SplitRule::Always, 0});
    paths.push_back({n + " without cycle exit", target, SplitRule::Never, 0, CycleRule::Never});
    paths.push_back({n + " all threads without cycle exit", target, SplitRule::Always, 0, CycleRule::Never});
    // After a line of short orbits: lock-step blocks where the target has them.
    paths.push_back({n + " after short orbits", target, SplitRule::Auto, 1, CycleRule::Always, true});
    paths.push_back({n + " after short orbits without cycle exit", target, SplitRule::Auto, 0,
                     CycleRule::Never, true});
  }
  paths.push_back({"one lane", BestTarget(), SplitRule::Auto, 0, CycleRule::Always, true});
  paths.push_back({"one lane without cycle exit", BestTarget(), SplitRule::Auto, 0, CycleRule::Never, true});
  return paths;
}

// The dispatcher set to take the path (undone by the fixture's TearDown).
void UsePath(const Path &p) {
  ForceTarget(p.target);
  ForceSplit(p.split);
  LimitLineThreads(p.threads);
  UseCycleExit(p.cycles);
  if (p.afterShortLine) {
    Dispatch.lineWork = 0;
    Dispatch.lineWidth = 1;
  }
}

class SpeedIdentity : public testing::Test {
 protected:
  void SetUp() override {
    // The paths are those this processor runs; say which ones are left out.
    for (const InstructionSet &set : InstructionSets)
      if (!TargetRuns(&set)) std::printf("[ SKIPPED  ] the %s paths: not run here\n", set.name);
  }
  void TearDown() override { ResetDispatch(); }
  KernelLine line;
};

struct View {
  double re0, step, im;
  int32_t width, maxCnt;
  double limit;
};

std::string Describe(const View &v) {
  char text[200];
  std::snprintf(text, sizeof text, "re0 %.17g step %.17g im %.17g width %d MaxCnt %d Limit %.17g",
                v.re0, v.step, v.im, v.width, v.maxCnt, v.limit);
  return text;
}

// A point of the set's boundary, by bisection along a ray from 0 (inside
// for every power) to radius 2 (outside), with the reference kernel.
void BoundaryPoint(KernelLine &line, LineKernel scalar, double angle, double &re, double &im) {
  MaxCnt = 400;
  Limit = 4;
  double in = 0, out = 2;
  for (int i = 0; i < 45; ++i) {
    double mid = (in + out) / 2;
    bool inside = line.Index(scalar, mid * std::cos(angle), mid * std::sin(angle)) == Never;
    (inside ? in : out) = mid;
  }
  re = in * std::cos(angle);
  im = in * std::sin(angle);
}

// Views around points of the boundary (where orbits are chaotic and the
// slightest change of rounding shows) and about anywhere near the set, at many
// scales, with steps that are not powers of two (so the running sum rounds)
// and widths about the vector sizes.
View RandomView(std::mt19937_64 &rng, KernelLine &line, LineKernel scalar) {
  std::uniform_real_distribution<double> unit(0, 1);
  const int32_t widths[] = {1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 17, 31, 64, 65, 127, 200, 333};
  const int32_t counts[] = {0, 1, 2, 3, 5, 16, 32, 100, 256, 700};
  double cre, cim;
  if (rng() % 3) {
    BoundaryPoint(line, scalar, 2 * std::numbers::pi * unit(rng), cre, cim);
  } else {
    cre = (2 * unit(rng) - 1) * 1.6;
    cim = (2 * unit(rng) - 1) * 1.6;
  }
  View v;
  v.width = widths[rng() % std::size(widths)];
  v.maxCnt = counts[rng() % std::size(counts)];
  v.step = std::pow(10.0, -1 - 6 * unit(rng)) * (1 + unit(rng));
  v.re0 = cre - v.step * v.width / 2;
  v.im = cim + v.step * (unit(rng) - 0.5) * v.width;
  const double limits[] = {4, 65536, 4 / (v.step * v.step)};
  v.limit = limits[rng() % 3];
  return v;
}

// Close views of the boundary at high counts: their orbits wander long
// enough that a single rounding done differently changes some escape counts.
View DeepView(std::mt19937_64 &rng, KernelLine &line, LineKernel scalar) {
  std::uniform_real_distribution<double> unit(0, 1);
  const int32_t widths[] = {5, 13, 64, 99, 128};
  double cre, cim;
  BoundaryPoint(line, scalar, 2 * std::numbers::pi * unit(rng), cre, cim);
  View v;
  v.width = widths[rng() % std::size(widths)];
  v.maxCnt = rng() % 2 ? 2000 : 5000;
  v.step = std::pow(10.0, -4 - 4 * unit(rng)) * (1 + unit(rng));
  v.re0 = cre - v.step * v.width / 2;
  v.im = cim;
  v.limit = rng() % 2 ? 4 : 65536;
  return v;
}

std::vector<uint32_t> LineOf(KernelLine &line, LineKernel kernel, const View &v) {
  line.Columns(v.re0, v.step, v.width);
  MaxCnt = v.maxCnt;
  Limit = v.limit;
  return line.Indices(kernel, v.im);
}

struct IntegerKernel {
  int power;
  LineKernel fast, scalar;
};
const IntegerKernel IntegerKernels[] = {
    {2, UseLibP2, ScalarLineP2}, {3, UseLibP3, ScalarLineP3}, {4, UseLibP4, ScalarLineP4},
    {5, UseLibP5, ScalarLineP5}, {6, UseLibP6, ScalarLineP6}, {7, UseLibP7, ScalarLineP7}};

// Every fast path gives the reference's line on each view, for every integer
// power, and the views' escapes fall on every step of an 8-step stretch (the
// kernels look at the bound once a stretch and replay it).
void ExpectStretchesAsReference(KernelLine &line, std::span<const View> views) {
  for (const IntegerKernel &k : IntegerKernels) {
    std::vector<bool> stepSeen(8, false);
    for (const View &v : views) {
      std::vector<uint32_t> want = LineOf(line, k.scalar, v);
      for (uint32_t index : want)
        if (index != Never) stepSeen[index % 8] = true;
      for (const Path &p : FastPaths()) {
        UsePath(p);
        ASSERT_EQ(LineOf(line, k.fast, v), want)
            << "power " << k.power << ", " << p.name << ", " << Describe(v);
      }
    }
    EXPECT_EQ(std::count(stepSeen.begin(), stepSeen.end(), true), 8)
        << "power " << k.power << ": the escapes must fall on every step of a stretch";
  }
}

TEST_F(SpeedIdentity, IntegerPowersOverRandomViews) {
  std::vector<Path> paths = FastPaths();
  ASSERT_FALSE(paths.empty()) << "no vector target runs here";
  for (const IntegerKernel &k : IntegerKernels) {
    std::mt19937_64 rng(1000 + k.power);
    size_t escaped = 0, never = 0;
    for (int i = 0; i < 100; ++i) {
      View v = RandomView(rng, line, k.scalar);
      std::vector<uint32_t> want = LineOf(line, k.scalar, v);
      for (uint32_t index : want) {
        if (index == Never) ++never;
        else if (index > 1) ++escaped;
      }
      for (const Path &p : paths) {
        UsePath(p);
        ASSERT_EQ(LineOf(line, k.fast, v), want) << "power " << k.power << ", " << p.name
                                                 << ", " << Describe(v);
      }
    }
    // The views must reach both the inside and the slow escapes, or the
    // comparison says little.
    EXPECT_GT(escaped, 500u) << "power " << k.power;
    EXPECT_GT(never, 500u) << "power " << k.power;
  }
}

TEST_F(SpeedIdentity, IntegerPowersWhereRoundingShows) {
  for (const IntegerKernel &k : IntegerKernels) {
    std::mt19937_64 rng(2000 + k.power);
    size_t slow = 0, pixels = 0;
    for (int i = 0; i < 12; ++i) {
      View v = DeepView(rng, line, k.scalar);
      std::vector<uint32_t> want = LineOf(line, k.scalar, v);
      for (uint32_t index : want) slow += index > 100 && index != Never;
      pixels += want.size();
      for (const Path &p : FastPaths()) {
        UsePath(p);
        ASSERT_EQ(LineOf(line, k.fast, v), want) << "power " << k.power << ", " << p.name
                                                 << ", " << Describe(v);
      }
    }
    EXPECT_GT(slow, pixels / 5) << "power " << k.power << ": too few long orbits to tell";
  }
}

// Lines where every lane finishes at once, lines that never finish before the
// maximum, the bound met exactly, and values that are not numbers.
TEST_F(SpeedIdentity, IntegerPowersOnSpecialLines) {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const double Inf = std::numeric_limits<double>::infinity();
  const View views[] = {
      {250, 1, 0, 13, 32, 65536},           // 256 meets the bound, 257 is past it
      {-0.25, 1.0 / 64, 0, 33, 65535, 65536},  // inside: the whole count
      {-0.1, 0.01, 0.05, 9, 2000, 4},
      {300, 1, 0, 37, 32, 65536},           // every pixel escapes at once
      {NaN, 1, 0, 6, 32, 65536},
      {Inf, 1, 0, 6, 32, Inf},
      {-2, 1e-12, 0, 21, 500, 4},           // at the tip: -2 stays at 2
      {-0.75, 1e-3, 0.1, 50, 3000, 65536},  // the neck, slow escapes
  };
  for (const IntegerKernel &k : IntegerKernels) {
    for (const View &v : views) {
      std::vector<uint32_t> want = LineOf(line, k.scalar, v);
      for (const Path &p : FastPaths()) {
        UsePath(p);
        ASSERT_EQ(LineOf(line, k.fast, v), want) << "power " << k.power << ", " << p.name
                                                 << ", " << Describe(v);
      }
    }
  }
}

// The steps between looks at the bound: orbits that overflow (with the bound
// at infinity or just below it the pixels end only where the sum is inf or a
// NaN, inf - inf on the diagonal), orbits that pass a small bound and come
// back inside it, escapes on every step of a stretch and counts that are no
// multiple of it.
TEST_F(SpeedIdentity, IntegerPowersBetweenLooksAtTheBound) {
  const double Inf = std::numeric_limits<double>::infinity();
  const View views[] = {
      {1.5, 7.3, 1.5, 41, 64, Inf},        {-3e7, 1e6, 3e7, 61, 101, Inf},
      {2, 1e20, 2, 37, 35, 1e300},         {-1e3, 50.0 / 3, 1e-3, 121, 29, Inf},
      {1.0001, 1e-5, 0, 77, 1003, 1e300},  {-2.1, 1e-3, 0.3, 200, 999, Inf},
      // Across the boundary: escapes after every count, overflowing some
      // steps after they pass any finite bound.
      {-1.5, 0.01, 0.5, 300, 997, Inf},    {-1.5, 0.0101, 0.05, 300, 997, 1e300},
      // Inside the set with the bound below the orbits' reach: c = 0.5i
      // passes 0.3 at the second step and is back at the third.
      {-0.6, 0.01, 0.45, 120, 500, 0.3},   {-0.3, 0.0051, 0.5, 120, 500, 0.3},
  };
  ExpectStretchesAsReference(line, views);
}

// Where every orbit that passes the bound stays out (a bound of 16 or more,
// c not too far out), the kernels without the cycle exit look at it once per
// stretch; elsewhere at every step. Lines across that edge: c on both sides of
// |c| = 2.83 (the edge for a bound of 16), the bound at 16 and just below,
// orbits that pass the radius 4 barely and escape many steps later, and
// counts that end pixels inside a stretch.
TEST_F(SpeedIdentity, IntegerPowersWhereTheBoundIsLookedAtOnce) {
  const View views[] = {
      {-3.6, 7.2 / 333, 0.01, 333, 97, 16},     {-3.6, 7.2 / 333, 0.01, 333, 97, 15.99},
      {-2.9, 1e-3, 0.05, 300, 1001, 16},        {-0.8, 1e-3, 0.156, 300, 2003, 16},
      {0.25, 1e-6, 0, 200, 5003, 16},           {-1.9, 3.0 / 64, 1.9, 64, 37, 16},
      {-0.75, 1e-4, 0.05, 256, 4099, 1e300},    {-2.2, 4.4 / 199, -2.1, 199, 13, 64},
      {-1.0, 1e-3, 0.4, 300, 999, 16},          {0.7, 1e-3, 0.3, 300, 999, 16},
  };
  ExpectStretchesAsReference(line, views);
}

// Palette screens get the pens of the same indices, in column order, and the
// buffers move as the scalar kernels move them.
TEST_F(SpeedIdentity, PensGoOutInColumnOrder) {
  std::mt19937_64 rng(77);
  for (uint32_t colours : {16u, 32u, 256u}) {
    for (int i = 0; i < 12; ++i) {
      const IntegerKernel &k = IntegerKernels[i % 6];
      View v = RandomView(rng, line, k.scalar);
      auto pens = [&](LineKernel kernel) {
        line.Columns(v.re0, v.step, v.width);
        MaxCnt = v.maxCnt;
        Limit = v.limit;
        BPP = 1;
        NumColors = colours;
        std::vector<uint8_t> out(v.width + 1, 0xEE);
        uint32_t word = 0;
        PixelBuf = out.data();
        LPixelBuf = &word;
        kernel(v.im);
        EXPECT_EQ(LPixelBuf, &word);
        out.resize(PixelBuf - out.data());
        return out;
      };
      std::vector<uint8_t> want = pens(k.scalar);
      ASSERT_EQ(want.size(), static_cast<size_t>(v.width));
      for (const Path &p : FastPaths()) {
        UsePath(p);
        ASSERT_EQ(pens(k.fast), want) << p.name << ", " << colours << " colours, " << Describe(v);
      }
    }
  }
}

// The polar kernel's pixels, spread over the threads, with fractional powers,
// powers above 7 and the powers below 2 that only it draws.
TEST_F(SpeedIdentity, PolarKernelOverRandomViews) {
  struct Power {
    int16_t power;
    double fraction;
  };
  const Power powers[] = {{2, 0.5}, {3, 0.25}, {1, 0.7}, {8, 0}, {1, 0}, {0, 0.5}, {5, 0.99}};
  std::mt19937_64 rng(4242);
  for (const Power &pw : powers) {
    UsePower(pw.power, pw.fraction);
    for (int i = 0; i < 8; ++i) {
      View v = RandomView(rng, line, FncFndScalar);
      if (v.maxCnt > 100) v.maxCnt = 100;
      xtemp = -1;
      std::vector<uint32_t> want = LineOf(line, FncFndScalar, v);
      const int32_t wantColumn = xtemp;
      for (const Path &p : FastPaths()) {
        UsePath(p);
        xtemp = -1;
        ASSERT_EQ(LineOf(line, FncFnd, v), want)
            << "power " << pw.power << " + " << pw.fraction << ", " << p.name << ", " << Describe(v);
        EXPECT_EQ(xtemp, wantColumn);
      }
    }
  }
}

// Left to itself the dispatch takes the one-lane loop after a line of short
// orbits and the vector lanes after a heavy one, and the bits do not depend on
// the choice.
TEST_F(SpeedIdentity, AutomaticChoiceGivesTheSameBits) {
  ForceSplit(SplitRule::Auto);
  View heavy{-0.5, 1.0 / 128, 0.01, 256, 1000, 65536};
  View light{-0.5, 1.0 / 128, 0.01, 256, 4, 65536};
  std::vector<uint32_t> heavyWant = LineOf(line, ScalarLineP2, heavy);
  std::vector<uint32_t> lightWant = LineOf(line, ScalarLineP2, light);
  const int64_t shortOrbits = int64_t{VectorFromMeanCount} * heavy.width;
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(LineOf(line, UseLibP2, heavy), heavyWant);
    EXPECT_GT(Dispatch.lineWork, shortOrbits);
    EXPECT_EQ(LineOf(line, UseLibP2, light), lightWant);
    EXPECT_LT(Dispatch.lineWork, shortOrbits);
  }
}

// The real parts of the columns are kept from line to line of one view: a
// change of any one of the view's figures, of the width, or of the kernel
// (the integer and the polar loops form them differently) must give the
// columns of the new line, not those of the last.
TEST_F(SpeedIdentity, ColumnsFollowEveryChangeOfTheView) {
  UsePower(2, 0.5);
  const View base{-1.2, 1.0 / 200, 0.1, 300, 200, 4};
  struct Case {
    const char *change;
    View v;
    double dx;  // 0: as Columns sets it
  };
  View shifted = base, zoomed = base, wider = base;
  shifted.re0 = -1.1;
  zoomed.step = 1.0 / 300;
  wider.width = 400;
  const Case cases[] = {{"the same view", base, 0}, {"start moved", shifted, 0},
                        {"step changed", zoomed, 0}, {"width changed", wider, 0},
                        {"only DX changed", base, 1.0 / 190}};
  struct Kernel {
    const char *name;
    LineKernel fast, scalar;
    bool afterPolar;  // the line before it was the polar kernel's, on the new view
  };
  const Kernel kernels[] = {{"P2", UseLibP2, ScalarLineP2, false},
                            {"polar", FncFnd, FncFndScalar, false},
                            {"P2 after polar", UseLibP2, ScalarLineP2, true}};
  for (const Path &p : FastPaths()) {
    UsePath(p);
    for (const Case &c : cases) {
      for (const Kernel &k : kernels) {
        LineOf(line, UseLibP2, base);  // the columns of the base view are kept
        if (k.afterPolar) LineOf(line, FncFnd, c.v);
        line.Columns(c.v.re0, c.v.step, c.v.width);
        if (c.dx != 0) DX = c.dx;
        MaxCnt = c.v.maxCnt;
        Limit = c.v.limit;
        std::vector<uint32_t> got = line.Indices(k.fast, c.v.im);
        std::vector<uint32_t> want = line.Indices(k.scalar, c.v.im);
        ASSERT_EQ(got, want) << c.change << ", " << k.name << ", " << p.name;
      }
    }
  }
}

}  // namespace
