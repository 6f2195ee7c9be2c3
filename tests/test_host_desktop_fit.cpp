// The screen in a desktop window of any size: the whole factor or the smooth
// fit, centred with bars, and the pointer mapped back onto the same screen pixel.
#include <gtest/gtest.h>

#include "fit.h"

namespace {

TEST(DesktopFit, LargestWholeFactorOrSmoothFitCentred) {
  struct Case {
    int outWidth, outHeight;
    bool smooth;
    host::Fit fit;
  } cases[] = {
      {640, 480, false, {0, 0, 640, 480}},
      {1400, 1000, false, {60, 20, 1280, 960}},   // factor 2, bars on all sides
      {1919, 1440, false, {319, 240, 1280, 960}}, // 2.99: still 2
      {1920, 1440, false, {0, 0, 1920, 1440}},
      {1400, 1000, true, {33, 0, 1333, 1000}},    // as high as the output
      {2000, 900, true, {400, 0, 1200, 900}},
      {320, 400, false, {0, 80, 320, 240}},       // smaller than the screen: shrunk
  };
  for (const Case &c : cases) {
    host::Fit f = host::FitPicture(640, 480, c.outWidth, c.outHeight, c.smooth);
    EXPECT_EQ(f.x, c.fit.x) << c.outWidth << "x" << c.outHeight;
    EXPECT_EQ(f.y, c.fit.y) << c.outWidth << "x" << c.outHeight;
    EXPECT_EQ(f.width, c.fit.width) << c.outWidth << "x" << c.outHeight;
    EXPECT_EQ(f.height, c.fit.height) << c.outWidth << "x" << c.outHeight;
  }
}

// In full screen the status line keeps a strip at the bottom: a bar below the
// picture as high as the strip leaves the fit as it is, a lower one makes the
// picture fit above the strip.
TEST(DesktopFit, TheStatusLinesStripStaysFreeOfThePicture) {
  struct Case {
    int width, height, outWidth, outHeight;
    host::Fit fit;
  } cases[] = {
      {640, 480, 1280, 1024, {0, 32, 1280, 960}},   // the bar below: 32 rows
      {1024, 768, 1920, 1080, {448, 156, 1024, 768}},
      {1024, 768, 1024, 768, {8, 0, 1008, 756}},    // no bar: shrunk above the strip
      {640, 480, 1280, 970, {320, 239, 640, 480}},  // 5 rows below: the whole factor 1
  };
  for (const Case &c : cases) {
    const int strip = host::StatusStrip(c.outHeight);
    EXPECT_EQ(strip, 12) << c.outHeight;
    host::Fit f = host::FitAboveStrip(c.width, c.height, c.outWidth, c.outHeight, false, strip);
    EXPECT_EQ(f.x, c.fit.x) << c.outWidth << "x" << c.outHeight;
    EXPECT_EQ(f.y, c.fit.y) << c.outWidth << "x" << c.outHeight;
    EXPECT_EQ(f.width, c.fit.width) << c.outWidth << "x" << c.outHeight;
    EXPECT_EQ(f.height, c.fit.height) << c.outWidth << "x" << c.outHeight;
    EXPECT_GE(c.outHeight - (f.y + f.height), strip);
  }
  EXPECT_EQ(host::StatusStrip(2160), 36) << "three rows of text pixels a font pixel on 4K";
}

TEST(DesktopFit, EveryOutputPixelOfAScreenPixelMapsBackToIt) {
  host::Fit f = host::FitPicture(640, 480, 1400, 1000, false);
  for (int sx : {0, 1, 172, 639})
    for (int sy : {0, 200, 479})
      for (int dx : {0, 1})
        for (int dy : {0, 1}) {
          int x = -1, y = -1;
          host::OutputToPicture(f, 640, 480, f.x + 2 * sx + dx + 0.5, f.y + 2 * sy + dy + 0.5, x, y);
          EXPECT_EQ(x, sx);
          EXPECT_EQ(y, sy);
        }
  int x, y;
  host::OutputToPicture(f, 640, 480, 3, 999, x, y);  // in the bars: the nearest edge
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 479);
}

}  // namespace
