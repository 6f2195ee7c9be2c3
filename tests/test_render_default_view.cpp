// The default view (power 2, MaxCnt 32, origin at the centre pixel, 128 pixels
// per unit) in a 323 x 251 drawing area, on a 256-colour and on a 24-bit
// screen, checked at points whose colour index follows by hand.
#include <gtest/gtest.h>

#include "test_render_machine.h"

namespace {

using RenderDefaultView = RenderMachine;

constexpr uint32_t Never = 0xFFFF;

struct Point {
  const char *c;
  int col, row;  // XC = 161, YC = 125
  uint32_t index;
};
// c = 1 runs 1, 2, 5, 26, 677; c = 0.5 runs 0.5, 0.75, 1.06, 1.63, 3.15, 10.4,
// 110, 12000; c = 0.5 + 0.5i runs |z|^2 = 0.5, 1.25, 2.31, 2.91, 12.6, 177,
// 31500, 1e9; c = -1 cycles -1, 0; c = 0 stays.
const Point Points[] = {
    {"0", 161, 125, Never},       {"1", 289, 125, 5},      {"0.5", 225, 125, 8},
    {"0.5 + 0.5i", 225, 189, 8}, {"-1", 33, 125, Never}, {"0.5i", 161, 189, Never},
};

TEST_F(RenderDefaultView, OnA256ColourScreen) {
  Start(8);
  ASSERT_EQ(WWidth, 323);
  ASSERT_EQ(WHeight, 251);
  ASSERT_EQ(XC, 161);
  ASSERT_EQ(YC, 125);
  FullSurface();
  // 256 colours: pens 5 ... 255 for counts 1 ... 251, 255 for never escaped.
  for (const Point &p : Points) {
    int pen = p.index == Never ? 255 : 4 + static_cast<int>(p.index);
    EXPECT_EQ(AreaPen(p.col, p.row), pen) << "c = " << p.c;
  }
}

TEST_F(RenderDefaultView, OnA24BitScreen) {
  Start(24);
  ASSERT_EQ(WWidth, 323);
  ASSERT_EQ(WHeight, 251);
  FullSurface();
  for (const Point &p : Points)
    EXPECT_EQ(AreaColour(p.col, p.row), ColorTable32[p.index]) << "c = " << p.c;
}

}  // namespace
