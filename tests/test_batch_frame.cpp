// The framing of batch renders: a saved view scaled to a new size keeps its
// centre and its span across the width; a zoom runs from one view to the other
// about the one pixel they share.
#include <gtest/gtest.h>

#include <cmath>

#include "batch/frame.h"

namespace {

Frame SavedView() {
  Frame f;  // as Save Parm keeps it: the size of the window is not in the file
  f.xCenter = 700.25;
  f.yCenter = 300.5;
  f.centreX = 494;
  f.centreY = 364;
  f.factor = 333;
  return f;
}

// The plane's real part at pixel x of a frame.
double Re(const Frame &f, double x) { return (x - f.xCenter) / f.factor; }
double Im(const Frame &f, double y) { return (y - f.yCenter) / f.factor; }

TEST(BatchFrame, ASavedViewTakesTheWindowWidthOfWhichTheNewWidthIsAMultiple) {
  struct Case {
    int width;
    int saved;  // the window width the fit must assume
  } cases[] = {{1978, 989}, {2967, 989}, {1976, 988}, {989, 989}, {988, 988}, {1500, 989}};
  for (const Case &c : cases) {
    Frame fit = FitFrame(SavedView(), c.width, 700);
    const double s = static_cast<double>(c.width) / c.saved;
    EXPECT_EQ(fit.factor, 333 * s) << c.width;
    // Its centre pixel shows the window's centre pixel, its width the window's
    // width, so its left edge is the window's to less than a window pixel.
    EXPECT_NEAR(Re(fit, c.width >> 1), Re(SavedView(), 494), 1e-12) << c.width;
    EXPECT_NEAR(Im(fit, 350), Im(SavedView(), 364), 1e-12) << c.width;
    EXPECT_NEAR(c.width / fit.factor, c.saved / 333.0, 1e-12) << c.width;
    EXPECT_LT(std::fabs(Re(fit, 0) - Re(SavedView(), 0)), 1 / 333.0) << c.width;
  }
}

TEST(BatchFrame, TwiceTheSizeShowsEveryWindowPixelAtAnOddPixel) {
  Frame fit = FitFrame(SavedView(), 1978, 1458);
  EXPECT_EQ(fit.xCenter, 2 * 700.25 + 1);
  EXPECT_EQ(fit.yCenter, 2 * 300.5 + 1);
  for (int x : {0, 1, 493, 494, 988}) EXPECT_EQ(Re(fit, 2 * x + 1), Re(SavedView(), x)) << x;
}

TEST(BatchFrame, AFrameOfKnownSizeAtItsOwnSizeIsItself) {
  Frame own = FitFrame(SavedView(), 989, 729);
  own.xCenter = 0.1 + 1e-9;  // a value that moving back and forth would round
  Frame again = FitFrame(own, 989, 729);
  EXPECT_EQ(again.xCenter, own.xCenter);
  EXPECT_EQ(again.yCenter, own.yCenter);
  EXPECT_EQ(again.factor, own.factor);
}

TEST(BatchFrame, AZoomGrowsGeometricallyAboutThePixelBothViewsShare) {
  Frame start = FitFrame(SavedView(), 320, 240);
  Frame end = start;
  end.factor = start.factor * 64;
  end.xCenter = 10 - (10 - start.xCenter) * 64 + 3;  // about pixel 10, then moved
  end.yCenter = 200 - (200 - start.yCenter) * 64;
  end.count = 512;
  start.count = 32;
  const int frames = 7;
  Frame first = ZoomFrame(start, end, 0, frames), last = ZoomFrame(start, end, frames - 1, frames);
  EXPECT_EQ(first.xCenter, start.xCenter);
  EXPECT_EQ(last.xCenter, end.xCenter);
  EXPECT_EQ(last.factor, end.factor);
  EXPECT_EQ(last.count, 512);
  // The pixel that both ends show alike.
  const double q = (start.xCenter * 64 - end.xCenter) / 63;
  for (int k = 1; k < frames - 1; k++) {
    Frame f = ZoomFrame(start, end, k, frames);
    EXPECT_NEAR(f.factor, start.factor * std::pow(2.0, k), 1e-9 * f.factor) << k;
    EXPECT_NEAR(Re(f, q), Re(start, q), 1e-12) << k;
    EXPECT_EQ(f.count, static_cast<int>(32 * std::pow(2.0, 4.0 * k / 6) + 0.5)) << k;
  }
}

// A zoom held deep: every frame's doubles are its deep view's, the nearest
// while they can be and past 2^1000 pixels a unit the stand-in; so is a
// frame past doubles fitted to another size.
TEST(BatchFrame, TheDoublesOfFramesHeldDeepAreTheirDeepViews) {
  Frame start = SavedView();
  start.width = 988;
  start.height = 728;
  Frame end = start;
  end.deep = {"-0.75", "0.125", "1e1000"};
  CentreDoubles(end.deep, end.centreX, end.centreY, end.xCenter, end.yCenter, end.factor);
  EXPECT_EQ(end.factor, StandInFactor);
  for (int k = 1; k < 10; ++k) {
    const Frame f = ZoomFrame(start, end, k, 10);
    ASSERT_TRUE(f.deep.Held()) << k;
    double x, y, factor;
    CentreDoubles(f.deep, f.centreX, f.centreY, x, y, factor);
    EXPECT_EQ(f.xCenter, x) << k;
    EXPECT_EQ(f.yCenter, y) << k;
    EXPECT_EQ(f.factor, factor) << k;
    EXPECT_EQ(f.factor == StandInFactor, PastDoubles(f.deep)) << k;
  }
  // The first frames lie where doubles hold: about the start's point at the
  // pixel both views show, as the doubles' own zoom has them.
  const Frame first = ZoomFrame(start, end, 1, 10);
  EXPECT_NEAR(std::log10(first.factor), std::log10(333) + (1000 - std::log10(333)) / 9, 1e-9);
  const Frame fitted = FitFrame(end, 494, 364);
  EXPECT_EQ(fitted.factor, StandInFactor);
  EXPECT_EQ(fitted.xCenter, 247 + 0.75 * StandInFactor);
}

}  // namespace
