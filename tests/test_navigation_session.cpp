// Whole-program sessions with the Changes menu: the zoom box by pressing, moving
// and releasing the left button, Restore, Magnify, Reduce, the power limits and
// the palette options, with the program's state looked at after script lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "automation.h"
#include "inspect.h"
#include "machine.h"
#include "scenario.h"

#include "display/windows.h"
#include "navigation/zoombox.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/view.h"

namespace {

struct View {
  double x, y, factor, dx;
  bool operator==(const View &o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

View Current() { return {XCenter, YCenter, Factor, DX}; }

struct Point {
  double re, im;
};

Point PointAt(double col, double line) {
  return {(col - XCenter) / Factor, (line - YCenter) * DX};
}

// A pixel of a BMP picture as 0x00RRGGBB (24 or 32 bits, either row order).
bool BmpPixel(const std::string &path, int x, int y, uint32_t &rgb) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  auto u32 = [&](size_t o) { return uint32_t(b[o]) | b[o + 1] << 8 | b[o + 2] << 16 | uint32_t(b[o + 3]) << 24; };
  uint32_t offset = u32(10);
  int32_t width = static_cast<int32_t>(u32(18)), height = static_cast<int32_t>(u32(22));
  int bpp = b[28] | b[29] << 8;
  if (bpp != 24 && bpp != 32) return false;
  size_t stride = (size_t(width) * bpp + 31) / 32 * 4;
  int row = height > 0 ? height - 1 - y : y;
  size_t at = offset + row * stride + size_t(x) * (bpp / 8);
  if (at + 3 > b.size()) return false;
  rgb = uint32_t(b[at + 2]) << 16 | b[at + 1] << 8 | b[at];
  return true;
}

std::string Move(int x, int y) { return "move " + std::to_string(x) + " " + std::to_string(y); }

// The drawing window opens at the screen's top-left corner, 345 x 272 with an
// area of 323 x 251: the start view has the origin at the centre pixel and 128
// pixels per unit. The box is pressed at screen (100, 100) and dragged 64 pixels
// to the right.
TEST(NavigationSession, ZoomRestoreMagnifyReduce) {
  View start{}, zoomed{};
  Point anchorPoint{}, farPoint{};
  uint32_t imageThere = 0;
  const std::string shot = testing::TempDir() + "navigation_outline.bmp";
  std::vector<Step> steps = FirstImage([&] {
    start = Current();
    EXPECT_EQ(128, Factor);
    EXPECT_EQ(HWidth, XCenter);
    EXPECT_EQ(HHeight, YCenter);
    int col = 100 - IntWindow->LeftEdge - BLeft, line = 100 - IntWindow->TopEdge - BTop;
    anchorPoint = PointAt(col, line);
    farPoint = PointAt(col + 64, line + 64.0 * WHeight / WWidth);
  });
  std::vector<Step> rest = {
      {"menu Changes/Zoom", nullptr},
      {"wait 2", nullptr},
      {Move(100, 100), nullptr},
      {"press left", nullptr},
      {"wait 1", nullptr},
      {Move(164, 180), nullptr},  // the pointer's height plays no part
      {"wait 2", nullptr},
      {"screenshot " + shot,
       [&] {
         imageThere = host::WindowPixel(IntWindow, 101 - IntWindow->LeftEdge, 100 - IntWindow->TopEdge);
       }},
      {"release left", nullptr},
      {"wait 3", nullptr},
      {"menu Changes/Restore",
       [&] {
         zoomed = Current();
         EXPECT_EQ(64, Box::DeltaX);
         EXPECT_EQ(start, (View{LastX, LastY, LastFactor, 1 / LastFactor}));
         EXPECT_NEAR(anchorPoint.re, PointAt(0, 0).re, 1e-12);
         EXPECT_NEAR(anchorPoint.im, PointAt(0, 0).im, 1e-12);
         EXPECT_NEAR(farPoint.re, PointAt(WWidth, WHeight).re, 1e-12);
         EXPECT_NEAR(farPoint.im, PointAt(WWidth, WHeight).im, 1e-12);
       }},
      {"wait 3", nullptr},
      {"menu Changes/Magnify",
       [&] { EXPECT_EQ(start, Current()) << "Restore did not return exactly"; }},
      {"wait 3", nullptr},
      {"menu Changes/Magnify",
       [&] {
         EXPECT_EQ(256, Factor);
         EXPECT_EQ(start.x, XCenter) << "the centre pixel keeps the origin";
         EXPECT_EQ(start.y, YCenter);
       }},
      {"wait 3", nullptr},
      {"menu Changes/Reduce",
       [&] {
         EXPECT_EQ(512, Factor);
         EXPECT_EQ(1.0 / 512, DX);
       }},
      {"wait 3", nullptr},
  };
  steps.insert(steps.end(), rest.begin(), rest.end());
  RunSteps(steps, "1024x768x24");
  EXPECT_EQ(256, Factor);
  EXPECT_EQ(start.x, XCenter);
  EXPECT_EQ(512, LastFactor);
  EXPECT_FALSE(zoomed == start);
  uint32_t shown = 0;
  ASSERT_TRUE(BmpPixel(shot, 101, 100, shown)) << "no readable screenshot " << shot;
  EXPECT_EQ(0xFFFFFF - imageThere, shown) << "the outline is the complement of the image";
}

// A resize while Zoom waits for the press is taken over after the box is applied:
// the area gets the new size and the box's region stays in the middle.
TEST(NavigationSession, AResizeDuringTheZoomIsNotLost) {
  Point anchorPoint{};
  int oldW = 0, oldH = 0, bordersX = 0, bordersY = 0;
  std::vector<Step> steps = FirstImage([&] {
    oldW = WWidth;
    oldH = WHeight;
    bordersX = IntWindow->BorderLeft + IntWindow->BorderRight;
    bordersY = IntWindow->BorderTop + IntWindow->BorderBottom;
    anchorPoint = PointAt(100 - IntWindow->LeftEdge - BLeft, 100 - IntWindow->TopEdge - BTop);
  });
  std::vector<Step> rest = {
      {"menu Changes/Zoom", nullptr},
      {"wait 2", nullptr},
      {"resize 400 300", nullptr},
      {"wait 2", nullptr},
      {Move(100, 100), nullptr},
      {"press left", nullptr},
      {"wait 1", nullptr},
      {Move(164, 100), nullptr},
      {"wait 2", nullptr},
      {"release left", nullptr},
      {"wait 3", nullptr},
  };
  steps.insert(steps.end(), rest.begin(), rest.end());
  RunSteps(steps, "1024x768x24");
  EXPECT_EQ(400 - bordersX, WWidth);
  EXPECT_EQ(300 - bordersY, WHeight);
  EXPECT_EQ(WWidth, XWidth);
  EXPECT_EQ(128.0 * oldW / 64, Factor) << "the box was applied at the old width";
  Point p = PointAt((WWidth - oldW) * 0.5, (WHeight - oldH) * 0.5);
  EXPECT_NEAR(anchorPoint.re, p.re, 1e-12);
  EXPECT_NEAR(anchorPoint.im, p.im, 1e-12);
}

// Power Down stops at 2 (1 with a fractional part), Power Up wraps 99 to 9, and
// six Palette commands come back to the first table.
TEST(NavigationSession, PowerLimitsAndPaletteOptions) {
  std::vector<uint32_t> firstTable;
  auto table = [] { return std::vector<uint32_t>(ColorTable32, ColorTable32 + 65536); };
  std::vector<Step> steps = FirstImage([&] {
    EXPECT_EQ(2, Power);
    EXPECT_EQ(3, PalOpt);
    firstTable = table();
  });
  std::vector<Step> rest = {
      {"menu Changes/Power Down", nullptr},
      {"wait 3", nullptr},
      {"menu Fractional Power/Set Increment Size to 0.1",
       [&] { EXPECT_EQ(2, Power); }},  // increment size 0.1
      {"wait 3", nullptr},
      {"menu Fractional Power/Increment Fraction by Size", nullptr},  // fraction up by 0.1
      {"wait 3", nullptr},
      {"menu Changes/Power Down", [&] { EXPECT_NE(0, PowerF); }},
      {"wait 3", nullptr},
      {"menu Changes/Power Down", [&] { EXPECT_EQ(1, Power); }},
      {"wait 3", nullptr},
      {"menu Changes/Power Up",
       [&] {
         EXPECT_EQ(1, Power);
         // Reaching 99 with Power Up would draw 97 images first.
         Power = 99;
       }},
      {"wait 3", nullptr},
  };
  steps.insert(steps.end(), rest.begin(), rest.end());
  const int expected[] = {4, 5, 0, 1, 2, 3};
  for (int i = 0; i < 6; i++) {
    steps.push_back({"menu Changes/Palette", [&, i] {
                       if (i == 0) {
                         EXPECT_EQ(9, Power);
                         return;
                       }
                       EXPECT_EQ(expected[i - 1], PalOpt);
                       EXPECT_FALSE(table() == firstTable) << "after Palette " << i;
                     }});
    steps.push_back({"wait 3", nullptr});
  }
  // The table is freed at shutdown: it is looked at while the program still runs.
  steps.push_back({Move(1, 1), [&] {
                     EXPECT_EQ(3, PalOpt);
                     EXPECT_TRUE(table() == firstTable)
                         << "six Palette commands did not come back to the first table";
                   }});
  RunSteps(steps, "1024x768x24");
}

// A title-bar pixel right of the title text and left of the depth gadget: the
// active window's bar is pen 3, any other's pen 0.
int TitleBarPen(Window *w) { return host::WindowPen(w, w->Width - 30, 2); }

// Power Down and Power Up leave the information window active (its title bar
// drawn so, in pens of a palette screen); a shortcut then still reaches the drawing window's menus and acts.
TEST(NavigationSession, PowerCommandsLeaveTheInformationWindowActive) {
  auto infoActive = [](const char *after) {
    EXPECT_EQ(3, TitleBarPen(InfoWindow)) << "after " << after;
    EXPECT_EQ(0, TitleBarPen(IntWindow)) << "after " << after;
  };
  std::vector<Step> steps = FirstImage([] {
    EXPECT_EQ(3, TitleBarPen(IntWindow)) << "the click activated the drawing window";
    EXPECT_EQ(2, Power);
  });
  std::vector<Step> rest = {
      {"menu Changes/Power Up", nullptr},  // Power Up
      {"wait 3", nullptr},
      {Move(1, 1),
       [&] {
         EXPECT_EQ(3, Power);
         infoActive("Power Up");
       }},
      {"key ramiga+>", nullptr},  // Power Down by its shortcut
      {"wait 3", nullptr},
      {Move(2, 2),
       [&] {
         EXPECT_EQ(2, Power);
         infoActive("Power Down");
       }},
      {"key ramiga+<", nullptr},
      {"wait 3", nullptr},
      {Move(3, 3), [&] { EXPECT_EQ(3, Power); }},
  };
  steps.insert(steps.end(), rest.begin(), rest.end());
  RunSteps(steps, "1024x768x8");
}

}  // namespace
