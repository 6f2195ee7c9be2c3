// The view moves of the keys and the wheel: Home, Pan by whole pixels, the zoom
// about a pixel that keeps its point, the wheel's notches, and the view past the
// range of doubles refused; none of them touches Restore's saved view.
#include <gtest/gtest.h>

#include <cmath>

#include "deep/view.h"
#include "display/menus.h"
#include "display/windows.h"
#include "input/messages.h"
#include "navigation/history.h"
#include "navigation/moves.h"
#include "shared/view.h"

namespace {

struct Point {
  double re, im;
};

Point PointAt(double col, double line) {
  return {(col - XCenter) / Factor, (line - YCenter) * DX};
}

// A 640 x 480 area with borders 4 and 11, off the start view.
class MovesTest : public testing::Test {
 protected:
  void SetUp() override {
    BLeft = 4;
    BTop = 11;
    WWidth = 640;
    WHeight = 480;
    HWidth = 320;
    HHeight = 240;
    MltPlr = 128;
    SetView(201.375, 311.75, 384);
    LastX = LastY = 7;
    LastFactor = 9;
    HistLen = HistPos = 0;
    NoteShownView();  // the image of the view before the move
    MenVal = 0;
  }
  void TearDown() override {
    EXPECT_EQ(7, LastX) << "Restore's view is not the navigation keys'";
    EXPECT_EQ(9, LastFactor);
  }
  // A notch with the pointer at column col, line line of the area.
  static void Notch(int notches, int col, int line) {
    WheelZoom(notches, static_cast<int16_t>(col + BLeft), static_cast<int16_t>(line + BTop));
  }
};

TEST_F(MovesTest, HomeIsTheStartView) {
  Home();
  EXPECT_EQ(CodeRedraw, MenVal);
  EXPECT_EQ(320, XCenter);
  EXPECT_EQ(240, YCenter);
  EXPECT_EQ(128, Factor);
  EXPECT_EQ(1.0 / 128, DX);
}

// The image moves by whole pixels the other way from the key's side: the
// pixel a tenth of the area further shows what the pixel before showed.
TEST_F(MovesTest, ArrowKeysPanByATenthOfTheArea) {
  struct Case {
    int across, down, dx, dy;
  } cases[] = {{1, 0, -64, 0}, {-1, 0, 64, 0}, {0, 1, 0, -48}, {0, -1, 0, 48}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.across << ", " << c.down);
    SetUp();
    const Point before = PointAt(100, 200);
    PanStep(c.across, c.down);
    EXPECT_EQ(CodeRedraw, MenVal);
    EXPECT_EQ(384, Factor);
    const Point after = PointAt(100 + c.dx, 200 + c.dy);
    EXPECT_EQ(before.re, after.re);
    EXPECT_EQ(before.im, after.im);
  }
}

TEST_F(MovesTest, TheWheelScalesAboutThePointer) {
  struct Case {
    int notches, col, line;
    double scale;
  } cases[] = {{4, 100, 50, 2}, {-4, 600, 470, 0.5}, {1, 0, 0, std::exp2(0.25)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.notches);
    SetUp();
    const Point under = PointAt(c.col, c.line);
    const int step = c.notches > 0 ? 1 : -1;
    for (int i = 0; i != c.notches; i += step) {
      Notch(step, c.col, c.line);
      ASSERT_EQ(CodeRedraw, MenVal);
      NoteShownView();
    }
    EXPECT_NEAR(384 * c.scale, Factor, 1e-12 * Factor);
    EXPECT_NEAR(under.re, PointAt(c.col, c.line).re, 1e-12);
    EXPECT_NEAR(under.im, PointAt(c.col, c.line).im, 1e-12);
    EXPECT_EQ(2, HistLen) << "a run of notches is one entry";
  }
}

// Outside the drawing area the zoom is about the nearest pixel of the area.
TEST_F(MovesTest, APointerOutsideTheAreaZoomsAboutItsEdge) {
  const Point corner = PointAt(0, 479);
  Notch(1, -54, 9000);
  EXPECT_NEAR(corner.re, PointAt(0, 479).re, 1e-12);
  EXPECT_NEAR(corner.im, PointAt(0, 479).im, 1e-12);
}

// Past the range of doubles the view held deep goes on (its doubles a
// stand-in), up to 10^10000 pixels a unit.
TEST_F(MovesTest, AViewPastTheDeepestMagnificationIsRefused) {
  SetView(201.375, 311.75, 1e307);
  int taken = 0;
  DoublesView before{};
  for (; taken < 40; ++taken) {
    before = {XCenter, YCenter, Factor};
    testing::internal::CaptureStdout();
    ZoomAbout(10, 10, 1e300);
    if (testing::internal::GetCapturedStdout().find("can't be scaled") != std::string::npos) break;
    ASSERT_TRUE(StandInDoubles({XCenter, YCenter, Factor}));
  }
  EXPECT_EQ(32, taken) << "1e307 x 1e300^32 = 1e9907";
  EXPECT_EQ(0, MenVal);
  EXPECT_EQ(before.f, Factor);
  EXPECT_EQ(before.x, XCenter);
  EXPECT_EQ("1.000000e+9907", DeepViewMagnification({XCenter, YCenter, Factor}, 6));
}

}  // namespace
