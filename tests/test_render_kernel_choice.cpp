// Which kernel the driver calls for a line, from Power and PowerF, and where
// doubles stop holding the picture.
#include <gtest/gtest.h>

#include "core/render.h"
#include "fractal/dispatch.h"
#include "shared/iteration.h"
#include "shared/precision.h"
#include "shared/view.h"

namespace {

TEST(RenderKernelChoice, ByPowerAndFraction) {
  struct Case {
    int16_t power;
    double fraction;
    LineKernel kernel;
    const char *name;
  };
  const Case cases[] = {
      {2, 0, UseLibP2, "UseLibP2"}, {3, 0, UseLibP3, "UseLibP3"},
      {4, 0, UseLibP4, "UseLibP4"}, {5, 0, UseLibP5, "UseLibP5"},
      {6, 0, UseLibP6, "UseLibP6"}, {7, 0, UseLibP7, "UseLibP7"},
      {8, 0, FncFnd, "FncFnd"},     {99, 0, FncFnd, "FncFnd"},
      {2, 0.5, FncFnd, "FncFnd"},   {7, 1e-14, FncFnd, "FncFnd"},
      {2, -0.0, UseLibP2, "UseLibP2"},
      // No integer kernel below 2: the polar form draws z + c for power 1.
      {1, 0, FncFnd, "FncFnd"},     {0, 0, FncFnd, "FncFnd"},
      {-3, 0, FncFnd, "FncFnd"},    {1, 0.95, FncFnd, "FncFnd"},
  };
  for (const Case &c : cases) {
    Power = c.power;
    PowerF = c.fraction;
    EXPECT_EQ(ChooseKernel(), c.kernel) << c.power << " + " << c.fraction << ": " << c.name;
  }
}

TEST(RenderPrecision, EndsAFewLastPlacesAboveTheSpacing) {
  struct Case {
    double re, im, spacing;
    bool within;
  } cases[] = {
      {-0.75, 0.1, 1.0 / 128, true},
      {-0.75, 0.1, 1e-15, true},   // ulp(0.75) is 1.1e-16
      {-0.75, 0.1, 3e-16, false},
      {0.0, -1.5, 1e-15, true},    // the larger coordinate decides
      {0.0, -1.5, 5e-16, false},
      {0.0, 0.0, 1e-300, true},    // about the origin doubles have room
      {1e6, 0.0, 1e-9, true},     // ulp(1e6) is 1.2e-10
      {1e6, 0.0, 1e-10, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(DoublesHold(c.re, c.im, c.spacing), c.within)
        << c.re << " " << c.im << " " << c.spacing;
}

// The window's view is tested about its centre pixel's point, DX apart: about
// i, where ulp(1) is 2^-52, doubles hold up to 2^50 pixels a unit.
TEST(RenderPrecision, TheViewAboutItsCentrePixel) {
  const double x = XCenter, y = YCenter, f = Factor;
  SetCentrePixel(161, 125);
  for (const auto &[factor, holds] : {std::pair{0x1p50, true}, {0x1.0000000000001p50, false}}) {
    SetView(161, 125 - factor, factor);
    EXPECT_EQ(DoublesHoldView(), holds) << factor;
  }
  SetView(x, y, f);
}

}  // namespace
