// Which kernel the driver calls for a line, from Power and PowerF.
#include <gtest/gtest.h>

#include "core/render.h"
#include "fractal/dispatch.h"
#include "shared/iteration.h"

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

}  // namespace
