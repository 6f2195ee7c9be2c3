// The polar kernel and its helpers: the angle, the modulus power, the zero
// test, and the orbits of an integer and of a non-integer power, the latter
// against an independent computation of the tracked argument.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "test_fractal_line.h"
#include "test_fractal_reference.h"

#include "fractal/dispatch.h"
#include "fractal/polar.h"

namespace {

constexpr uint32_t Never = 0xFFFF;
const long double LPi = 3.141592653589793238462643383279502884L;

TEST(FractalPolar, ThetaAtTheCompassPoints) {
  KernelLine line;  // sets Pi, TwoPi and PiD2
  struct Case {
    double x, y, turns;  // expected angle in eighths of a turn
  };
  const Case cases[] = {{1, 0, 0},  {0, 1, 2},   {-1, 0, 4}, {0, -1, 6},
                        {1, -1, 7}, {-1, -1, 5}, {1, 1, 1},  {-1, 1, 3}};
  for (const Case &c : cases) {
    double want = c.turns * Pi / 4;
    EXPECT_NEAR(GetTheta(c.x, c.y), want, 1e-15) << "(" << c.x << ", " << c.y << ")";
  }
  EXPECT_EQ(GetTheta(1, 0), 0.0);
  EXPECT_EQ(GetTheta(0, 1), PiD2);
  EXPECT_EQ(GetTheta(-1, 0), Pi);
}

// Both branches (the quotient, and atan2 within 0.01 of the imaginary axis),
// every quadrant, against the principal angle moved into [0, 2 pi).
TEST(FractalPolar, ThetaEverywhereIsTheAngleInOneTurn) {
  KernelLine line;
  const double xs[] = {3, 1, 0.02, 0.009, 1e-9, 0, -1e-9, -0.009, -0.02, -1, -3};
  const double ys[] = {2, 0.5, 1e-7, -1e-7, -0.5, -2};
  for (double x : xs) {
    for (double y : ys) {
      long double want = std::atan2(static_cast<long double>(y), static_cast<long double>(x));
      if (want < 0) want += 2 * LPi;
      double got = GetTheta(x, y);
      EXPECT_GE(got, 0.0);
      EXPECT_LT(got, TwoPi);
      EXPECT_NEAR(got, static_cast<double>(want), 1e-13) << "(" << x << ", " << y << ")";
    }
  }
}

TEST(FractalPolar, RadiusToThePower) {
  struct Case {
    int16_t power;
    double fraction, r;
    long double want;
  };
  const Case cases[] = {
      {3, 0.5, 2, 8 * std::sqrt(2.0L)},
      {1, 0.5, 4, 8},
      {2, 0.25, 16, 512},
      {8, 0, 3, 6561},
      {1, 0, 0.75, 0.75},
  };
  for (const Case &c : cases) {
    UsePower(c.power, c.fraction);
    EXPECT_NEAR(GetRadN(c.r), static_cast<double>(c.want), 1e-12 * static_cast<double>(c.want))
        << c.power << " + " << c.fraction << " at " << c.r;
  }
  // Without a fraction the power is the plain repeated product, to the bit.
  UsePower(8, 0);
  EXPECT_EQ(GetRadN(3), 6561.0);
  EXPECT_EQ(GetRadN(0.5), 1.0 / 256);
}

// GetRadN reads Power and PowerF at every step; PowerN stays as the image
// started. So a power changed between two lines changes the modulus at once.
TEST(FractalPolar, ModulusPowerReadsTheCurrentPower) {
  UsePower(3, 0.5);
  Power = 2;
  EXPECT_NEAR(GetRadN(4), 32, 1e-12);  // 4^2.5
}

TEST(FractalPolar, ZeroAndTheBound) {
  KernelLine line;
  UsePower(2, 0.5);
  MaxCnt = 1000;
  EXPECT_EQ(line.Index(FncFnd, 0, 0), Never) << "c = 0 never escapes";
  EXPECT_EQ(line.Index(FncFnd, 300, 0), 1u) << "|c|^2 above the bound";
  EXPECT_EQ(line.Index(FncFnd, 0, -300), 1u);
  MaxCnt = 1;
  EXPECT_EQ(line.Index(FncFnd, 300, 0), Never) << "MaxCnt 1";
  // The centre column of a whole line is c = 0 exactly; its neighbours are not.
  MaxCnt = 50;
  XCenter = 10;
  Factor = 128;
  DX = 1 / Factor;
  RightEdge = 21;
  std::vector<uint32_t> got = line.Indices(FncFnd, 0);
  ASSERT_EQ(got.size(), 21u);
  EXPECT_EQ(got[10], Never);
  EXPECT_EQ(xtemp, 21) << "the column counter ends at RightEdge";
}

// With PowerF 0 and Power 8 the polar form iterates z^8 + c.
TEST(FractalPolar, PowerEightFollowsItsOrbit) {
  KernelLine line;
  UsePower(8, 0);
  MaxCnt = 30;
  const int32_t width = 41;
  line.Columns(-1.25, 0.0625, width);
  LStep step = IntegerPowerStep(8);
  int compared = 0;
  std::set<uint32_t> seen;
  for (int row = 0; row < width; ++row) {
    double im = -1.25 + row * 0.0625;
    std::vector<uint32_t> got = line.Indices(FncFnd, im);
    for (int col = 0; col < width; ++col) {
      double re = (col - XCenter) / Factor;
      auto want = RobustEscape(LComplex(re, im), MaxCnt, Limit, step);
      if (!want) continue;
      ++compared;
      seen.insert(*want);
      EXPECT_EQ(got[col], *want) << "c = " << re << " + " << im << "i";
    }
  }
  EXPECT_GT(compared, width * width * 3 / 4);
  EXPECT_GE(seen.size(), 3u);
}

// z^p + c for a non-integer p, with z's argument tracked the way the kernel
// defines it: c's angle plus the angle, in [0, 2 pi), of the next z seen from
// c's direction. Worked in Cartesian long double, not by the law of cosines.
LStep TrackedStep(long double p, bool principal) {
  auto tracked = std::make_shared<long double>(0);
  return [p, principal, tracked](LComplex z, LComplex c) {
    auto oneTurn = [](long double a) { return a < 0 ? a + 2 * LPi : a; };
    long double thetaC = oneTurn(std::arg(c));
    // The first step starts from z = c, whose tracked argument is c's angle.
    if (z == c) *tracked = thetaC;
    long double theta = principal ? oneTurn(std::arg(z)) : *tracked;
    LComplex next = std::polar(std::pow(std::abs(z), p), p * theta) + c;
    *tracked = thetaC + oneTurn(std::arg(next * std::polar(1.0L, -thetaC)));
    return next;
  };
}

TEST(FractalPolar, NonIntegerPowerTracksTheArgument) {
  KernelLine line;
  UsePower(2, 0.5);
  MaxCnt = 24;
  const int32_t width = 41;
  line.Columns(-2, 0.0625, width);
  int compared = 0, branchMatters = 0;
  std::set<uint32_t> seen;
  for (int row = 0; row < width; ++row) {
    double im = -1.25 + row * 0.0625;
    std::vector<uint32_t> got = line.Indices(FncFnd, im);
    for (int col = 0; col < width; ++col) {
      double re = (col - XCenter) / Factor;
      LComplex c(re, im);
      auto want = RobustEscape(c, MaxCnt, Limit, TrackedStep(2.5L, false));
      if (!want) continue;
      ++compared;
      seen.insert(*want);
      EXPECT_EQ(got[col], *want) << "c = " << re << " + " << im << "i";
      auto principal = RobustEscape(c, MaxCnt, Limit, TrackedStep(2.5L, true));
      if (principal && *principal != *want) ++branchMatters;
    }
  }
  EXPECT_GT(compared, width * width / 2);
  EXPECT_GE(seen.size(), 4u);
  EXPECT_GT(branchMatters, 10) << "the grid does not tell the tracked argument apart";
}

// Near c = e^(2 pi i / 3) under power 2.5, z^p + c is 0 up to rounding, and
// the law of cosines can round the squared modulus just below 0. The orbit
// falls into the cycle c -> 0 -> c and never escapes; a NaN modulus would
// have counted it as escaped.
TEST(FractalPolar, ModulusRoundedBelowZeroIsNotAnEscape) {
  KernelLine line;
  UsePower(2, 0.5);
  MaxCnt = 50;
  const double re = -0.49999999816561008, im = 0.8660253991524709;
  auto want = ReferenceEscape(LComplex(re, im), MaxCnt, Limit, TrackedStep(2.5L, false));
  ASSERT_TRUE(want.has_value());
  EXPECT_EQ(*want, Never);
  EXPECT_EQ(line.Index(FncFnd, re, im), Never);
}

}  // namespace
