// The zoom box's outline: its geometry, the pixels it complements on palette and
// true-colour screens, and its confinement to the drawing area.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cybergraphics.h"
#include "graphics.h"
#include "intuition.h"
#include "machine.h"
#include "program_windows.h"
#include "test_machine.h"

#include "display/windows.h"
#include "navigation/zoombox.h"

namespace {

constexpr int ScreenW = 800, ScreenH = 600;
constexpr int WinLeft = 20, WinTop = 30;  // off the screen's corner, so screen and window coordinates differ

// A machine with one window whose drawing area is 640 x 480, filled with a
// pattern in which neighbouring pixels differ, set up as the program's drawing
// window.
class OutlineTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    depth_ = GetParam();
    ASSERT_TRUE(StartHeadless(ScreenText(ScreenW, ScreenH, depth_)));
    ASSERT_NE(nullptr, OpenProgramDrawingWindow({"box", 648, 493, IDCMP_MOUSEBUTTONS,
                                                 WFLG_DRAGBAR | WFLG_ACTIVATE, ScreenW, ScreenH,
                                                 75, WinLeft, WinTop}));
    WBScreen = IntWindow->WScreen;
    SDepth = depth_ > 8 ? depth_ : 0;
    ASSERT_EQ(640, WWidth);
    ASSERT_EQ(480, WHeight);
    FillPattern();
    SetDrMd(CWRast, COMPLEMENT);
  }

  void TearDown() override {
    if (IntWindow) CloseWindow(IntWindow);
    IntWindow = nullptr;
    host::MachineStop();
  }

  void FillPattern() {
    if (depth_ <= 8) {
      SetDrMd(CWRast, JAM1);
      for (int y = 0; y < WHeight; y++)
        for (int x = 0; x < WWidth; x++) {
          SetAPen(CWRast, (x * 7 + y * 13 + 1) & ((1 << depth_) - 1));
          WritePixel(CWRast, BLeft + x, BTop + y);
        }
      return;
    }
    std::vector<uint32_t> rgb(WWidth * WHeight);
    for (int y = 0; y < WHeight; y++)
      for (int x = 0; x < WWidth; x++)
        rgb[y * WWidth + x] = ((x * 9) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x + 3 * y) & 0xFF);
    WritePixelArray(rgb.data(), 0, 0, WWidth * 4, CWRast, BLeft, BTop, WWidth, WHeight,
                    RECTFMT_ARGB);
  }

  std::vector<uint32_t> Screen() const {
    return ShownScreen(ScreenW, ScreenH, depth_, WinLeft, WinTop);
  }

  // A window position (outer coordinates) in a snapshot.
  uint32_t At(const std::vector<uint32_t> &shot, int wx, int wy) const {
    return shot[(WinTop + wy) * ScreenW + WinLeft + wx];
  }

  bool InArea(int sx, int sy) const {
    int wx = sx - WinLeft, wy = sy - WinTop;
    return wx >= BLeft && wx < BLeft + WWidth && wy >= BTop && wy < BTop + WHeight;
  }

  // Every plane inverted on a palette screen, every gun on a 24-bit one; a
  // 16-bit screen keeps fewer bits of a colour, so only a change is certain.
  bool IsComplement(uint32_t before, uint32_t after) const {
    if (depth_ <= 8) return after == (~before & ((1u << depth_) - 1));
    if (depth_ == 16) return after != before;
    return after == (0xFFFFFF - before);
  }

  void DrawBox(int anchorX, int anchorY, int pointerX) {
    Box::x1 = static_cast<int16_t>(anchorX);
    Box::y1 = static_cast<int16_t>(anchorY);
    IntWindow->MouseX = static_cast<int16_t>(pointerX);
    PolyUpDate();
  }

  int depth_ = 0;
};

TEST_P(OutlineTest, TheHeightFollowsTheWidthAndTheAreasAspect) {
  struct Case {
    int pointerX, deltaX, deltaY;
  } cases[] = {{110, 10, 7}, {90, -10, -7}, {101, 1, 0}, {99, -1, 0},
               {97, -3, -2}, {739, 639, 479}, {100, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "pointer x " << c.pointerX);
    IntWindow->MouseY = 400;  // the pointer's height plays no part
    DrawBox(100, 100, c.pointerX);
    EXPECT_EQ(c.pointerX, Box::x2);
    EXPECT_EQ(c.deltaX, Box::DeltaX);
    EXPECT_EQ(c.deltaY, Box::DeltaY);
    EXPECT_EQ(100 + c.deltaY, Box::y2);
    const int16_t x2 = Box::x2, y2 = Box::y2;
    const std::vector<int16_t> expected = {100, 100, x2, 100, x2, y2, 100, y2, 100, 100};
    EXPECT_EQ(expected, std::vector<int16_t>(Box::PolyTab, Box::PolyTab + 10));
    PolyClear();
  }
}

// Drawing an outline twice leaves every pixel of the screen as it was; drawn
// once, it changes pixels of the drawing area only, whatever the pointer does,
// and what shows of a clipped box lies where the box lies.
TEST_P(OutlineTest, DrawnTwiceTheOutlineLeavesNoTrace) {
  struct Case {
    const char *name;
    int anchorX, anchorY, pointerX;
    int toggledX, toggledY, keptX, keptY;  // a pixel of the outline, and one beside it
  } cases[] = {{"down and right", 104, 61, 184, 105, 61, 103, 61},
               {"up and left", 504, 411, 424, 503, 411, 505, 411},
               {"no height", 300, 200, 301, 301, 200, 300, 200},
               {"pointer far right", 600, 400, 3000, 643, 400, 599, 400},
               {"pointer far left", 40, 300, -3000, 39, 300, 41, 300},
               {"far left, the left edge", 40, 300, -3000, 40, 11, 40, 301},
               {"anchor in the last column", 643, 300, 700, 643, 301, 643, 300}};
  const std::vector<uint32_t> original = Screen();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    DrawBox(c.anchorX, c.anchorY, c.pointerX);
    const std::vector<uint32_t> shown = Screen();
    for (int sy = 0; sy < ScreenH; sy++)
      for (int sx = 0; sx < ScreenW; sx++) {
        if (shown[sy * ScreenW + sx] == original[sy * ScreenW + sx] || InArea(sx, sy)) continue;
        ADD_FAILURE() << "screen pixel " << sx << "," << sy << " outside the drawing area changed";
        sx = ScreenW, sy = ScreenH;
      }
    const bool visible = std::string(c.name) != "no height";
    EXPECT_EQ(visible, IsComplement(At(original, c.toggledX, c.toggledY), At(shown, c.toggledX, c.toggledY)))
        << "pixel " << c.toggledX << "," << c.toggledY;
    EXPECT_EQ(At(original, c.keptX, c.keptY), At(shown, c.keptX, c.keptY))
        << "pixel " << c.keptX << "," << c.keptY;
    if (!visible) {
      EXPECT_TRUE(shown == original) << "a box of height 0 is invisible";
    }
    PolyClear();
    EXPECT_TRUE(Screen() == original) << "the second drawing did not restore the screen";
  }
}

// Each run covers its lower end and leaves out its upper end: drawn down and to
// the right, the anchor is complemented twice and the far corner not at all;
// up and to the left, the other way round.
TEST_P(OutlineTest, TheRunsAreHalfOpen) {
  struct Case {
    int anchorX, anchorY, pointerX;
    int untouchedX[2], untouchedY[2];  // both corners the runs leave as they were
  } cases[] = {{104, 61, 184, {104, 184}, {61, 121}}, {504, 411, 424, {504, 424}, {411, 351}}};
  const std::vector<uint32_t> original = Screen();
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "pointer x " << c.pointerX);
    DrawBox(c.anchorX, c.anchorY, c.pointerX);
    const std::vector<uint32_t> shown = Screen();
    for (int i = 0; i < 2; i++) {
      int x = c.untouchedX[i], y = c.untouchedY[i];
      EXPECT_EQ(At(original, x, y), At(shown, x, y)) << "corner " << x << "," << y;
    }
    const int x2 = Box::x2, y2 = Box::y2, midX = (c.anchorX + x2) / 2;
    const int once[3][2] = {{x2, c.anchorY}, {c.anchorX, y2}, {midX, c.anchorY}};
    for (const auto &p : once)
      EXPECT_TRUE(IsComplement(At(original, p[0], p[1]), At(shown, p[0], p[1])))
          << "pixel " << p[0] << "," << p[1];
    const int w = std::abs(x2 - c.anchorX), h = std::abs(y2 - c.anchorY);
    int changed = 0;
    for (size_t i = 0; i < shown.size(); i++) changed += shown[i] != original[i];
    EXPECT_EQ(2 * w + 2 * h - 2, changed);
    PolyClear();
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, OutlineTest, testing::Values(8, 5, 24, 16),
                         [](const testing::TestParamInfo<int> &info) {
                           return "Depth" + std::to_string(info.param);
                         });

}  // namespace
