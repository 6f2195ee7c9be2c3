// The view commands on the program state: Magnify, Reduce, Restore and the zoom
// box's application, checked through the points of the plane that pixels show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "display/windows.h"
#include "input/messages.h"
#include "navigation/changes.h"
#include "navigation/zoombox.h"
#include "shared/iteration.h"
#include "shared/view.h"

namespace {

struct Point {
  double re, im;
};

// What the pixel in column col, line line of the drawing area shows.
Point PointAt(double col, double line) {
  return {(col - XCenter) / Factor, (line - YCenter) * DX};
}

struct View {
  double x, y, factor, dx;
};

View Current() { return {XCenter, YCenter, Factor, DX}; }

// Bit for bit, not within rounding.
bool Same(const View &a, const View &b) {
  return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 &&
         std::memcmp(&a.factor, &b.factor, sizeof a.factor) == 0 &&
         std::memcmp(&a.dx, &b.dx, sizeof a.dx) == 0;
}

void ExpectPoint(Point expected, Point got, double scale) {
  EXPECT_NEAR(expected.re, got.re, 1e-12 * scale);
  EXPECT_NEAR(expected.im, got.im, 1e-12 * scale);
}

// A 640 x 480 drawing area with borders 4 and 11, and a view that is neither the
// start view nor centred, so that a formula that drops a term shows.
class ViewTest : public testing::Test {
 protected:
  void SetUp() override {
    BLeft = 4;
    BTop = 11;
    WWidth = 640;
    WHeight = 480;
    RightEdge = 640;
    FarEdge = 480;
    XC = 320;
    YC = 240;
    HWidth = 320;
    HHeight = 240;
    XWidth = 640;
    XCenter = 201.375;
    YCenter = 311.75;
    Factor = 384;
    DX = 1 / Factor;
    LastX = 320;
    LastY = 240;
    LastFactor = 128;
    MaxCnt = 96;
    MenVal = 0;
  }
};

TEST_F(ViewTest, MagnifyAndReduceKeepTheCentrePixelsPoint) {
  struct Case {
    const char *name;
    void (*command)();
    double scale;
  } cases[] = {{"Magnify", Magnify, 2.0}, {"Reduce", Reduce, 0.5}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const View before = Current();
    const Point centre = PointAt(HWidth, HHeight);
    const Point offCentre = PointAt(HWidth + 40, HHeight - 30);
    c.command();
    ExpectPoint(centre, PointAt(HWidth, HHeight), 1);
    // A pixel away from the centre now shows a point 1/scale as far from it.
    Point moved = PointAt(HWidth + 40, HHeight - 30);
    EXPECT_NEAR((offCentre.re - centre.re) / c.scale, moved.re - centre.re, 1e-12);
    EXPECT_NEAR((offCentre.im - centre.im) / c.scale, moved.im - centre.im, 1e-12);
    EXPECT_EQ(before.factor * c.scale, Factor);
    EXPECT_EQ(1 / Factor, DX);
    EXPECT_EQ(0xF820, MenVal);
    EXPECT_TRUE(Same(before, {LastX, LastY, LastFactor, 1 / LastFactor}));
    EXPECT_EQ(96, MaxCnt);
  }
}

TEST_F(ViewTest, RestoreReturnsExactlyToTheSavedView) {
  struct Case {
    const char *name;
    void (*command)();
  } cases[] = {{"Magnify", Magnify},
               {"Reduce", Reduce},
               {"zoom box", [] {
                  Box::x1 = 4 + 37;
                  Box::y1 = 11 + 101;
                  Box::DeltaX = 93;
                  ApplyBox();
                }},
               {"zoom box to the left", [] {
                  Box::x1 = 4 + 500;
                  Box::y1 = 11 + 400;
                  Box::DeltaX = -77;
                  ApplyBox();
                }}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const View before = Current();
    c.command();
    EXPECT_FALSE(Same(before, Current()));
    MenVal = 0;
    Restore();
    EXPECT_TRUE(Same(before, Current()));
    EXPECT_EQ(0xF820, MenVal);
    Restore();
    EXPECT_TRUE(Same(before, Current())) << "a second Restore moved the view";
  }
}

TEST_F(ViewTest, TheSavedViewHoldsOneStep) {
  // Right after start the saved view is the start view.
  LastX = XCenter;
  LastY = YCenter;
  LastFactor = Factor;
  const View start = Current();
  Restore();
  EXPECT_TRUE(Same(start, Current()));
  Magnify();
  const View once = Current();
  Magnify();
  Restore();
  EXPECT_TRUE(Same(once, Current())) << "Restore goes back one step, not to the start";
}

// The anchor pixel becomes the top-left pixel and DeltaX old pixels the width;
// the height follows at the same scale. With a negative width the box grows to
// the left and up, and the view is turned by half a turn.
TEST_F(ViewTest, TheBoxFillsTheWindow) {
  struct Case {
    int col, line, width;
  } cases[] = {{100, 50, 64}, {0, 0, 640}, {500, 400, -64}, {300, 200, 1}, {-20, 30, 45}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "anchor " << c.col << "," << c.line << " width " << c.width);
    SetUp();
    Box::x1 = static_cast<int16_t>(BLeft + c.col);
    Box::y1 = static_cast<int16_t>(BTop + c.line);
    Box::DeltaX = static_cast<int16_t>(c.width);
    const double oldScale = 1 / Factor;
    const Point anchor = PointAt(c.col, c.line);
    const Point farCorner = PointAt(c.col + c.width, c.line + c.width * 480.0 / 640.0);
    const Point middle = PointAt(c.col + c.width / 2.0, c.line + c.width * 0.375);
    ApplyBox();
    ExpectPoint(anchor, PointAt(0, 0), oldScale);
    ExpectPoint(farCorner, PointAt(640, 480), oldScale);
    ExpectPoint(middle, PointAt(320, 240), oldScale);
    EXPECT_EQ(1 / Factor, DX);
    EXPECT_EQ(0xF820, MenVal);
    EXPECT_EQ(96, MaxCnt);
  }
}

TEST_F(ViewTest, ABoxWithoutWidthChangesNothing) {
  const View before = Current();
  const View saved = {LastX, LastY, LastFactor, 1 / LastFactor};
  Box::x1 = 50;
  Box::y1 = 60;
  Box::DeltaX = 0;
  MenVal = 0xE8;
  testing::internal::CaptureStdout();
  ApplyBox();
  std::string said = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(Same(before, Current()));
  EXPECT_TRUE(Same(saved, {LastX, LastY, LastFactor, 1 / LastFactor}))
      << "Restore must still go back to the view before the last real change";
  EXPECT_TRUE(std::isfinite(Factor));
  EXPECT_EQ(0, MenVal) << "the image in progress goes on";
  EXPECT_NE(std::string::npos, said.find("no width"));
}

}  // namespace
