// The framing of batch renders: a saved view scaled to a new size keeps its
// centre and its span across the width; a zoom runs from one view to the other
// about the one pixel they share; supersampled pixels are the mean of their light.
#include <gtest/gtest.h>

#include <cmath>

#include "batch/frame.h"
#include "batch/image.h"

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

TEST(BatchFrame, ParameterFilesRoundTripAndBadOnesAreRefused) {
  uint8_t bytes[48];
  Frame saved = SavedView();
  saved.count = 100;
  saved.power = 5;
  PrmFromFrame(saved, bytes);
  Frame back;
  std::string error;
  ASSERT_TRUE(FrameFromPrm(bytes, back, error)) << error;
  EXPECT_EQ(back.xCenter, saved.xCenter);
  EXPECT_EQ(back.centreX, 494);
  EXPECT_EQ(back.count, 100);
  EXPECT_EQ(back.power, 5);
  struct Bad {
    const char *what;
    void (*spoil)(Frame &);
  } bad[] = {{"no factor", [](Frame &f) { f.factor = 0; }},
             {"infinite centre", [](Frame &f) { f.xCenter = INFINITY; }},
             {"half a centre pixel", [](Frame &f) { f.centreX = 10.5; }},
             {"count below 8", [](Frame &f) { f.count = 7; }},
             {"power 0", [](Frame &f) { f.power = 0; }}};
  for (const Bad &b : bad) {
    Frame f = saved;
    b.spoil(f);
    PrmFromFrame(f, bytes);
    EXPECT_FALSE(FrameFromPrm(bytes, back, error)) << b.what;
  }
}

TEST(BatchFrame, SupersampledPixelsAreTheMeanOfTheirLight) {
  RgbImage image;
  image.width = 4;
  image.height = 2;
  // Left block: black and white; right block: one grey throughout.
  const uint8_t left[4] = {0, 255, 255, 0};
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 4; x++)
      for (int c = 0; c < 3; c++) image.rgb.push_back(x < 2 ? left[y * 2 + x] : 77);
  RgbImage small = ReduceInLinearLight(image, 2);
  ASSERT_EQ(small.width, 2);
  ASSERT_EQ(small.height, 1);
  EXPECT_EQ(small.rgb[0], 188);  // half the light, not half the code (128)
  EXPECT_EQ(small.rgb[3], 77);
}

}  // namespace
