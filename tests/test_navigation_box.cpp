// The zoom box interaction (DoZoom) driven by scripted pointer and button input
// on a headless machine: the press, the 5-pixel wait, the tracking, the release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation.h"
#include "cybergraphics.h"
#include "graphics.h"
#include "inspect.h"
#include "intuition.h"
#include "machine.h"
#include "program_windows.h"
#include "test_machine.h"

#include "display/windows.h"
#include "input/messages.h"
#include "navigation/zoombox.h"
#include "shared/view.h"

namespace {

constexpr int ScreenW = 800, ScreenH = 600;
constexpr int WinLeft = 20, WinTop = 30;

struct Point {
  double re, im;
};

Point PointAt(double col, double line) {
  return {(col - XCenter) / Factor, (line - YCenter) * DX};
}

// The program's drawing window stand-in: a 640 x 480 area with a close gadget,
// filled with a pattern, and the start view of that area.
class BoxTest : public testing::Test {
 protected:
  void Start(int depth) {
    depth_ = depth;
    ASSERT_TRUE(StartHeadless(ScreenText(ScreenW, ScreenH, depth)));
    started_ = true;
    ASSERT_NE(nullptr, OpenProgramDrawingWindow({"box", 648, 493,
                                                 IDCMP_MOUSEBUTTONS | IDCMP_CLOSEWINDOW,
                                                 WFLG_DRAGBAR | WFLG_CLOSEGADGET | WFLG_ACTIVATE,
                                                 ScreenW, ScreenH, 75, WinLeft, WinTop}));
    WBScreen = IntWindow->WScreen;
    SDepth = depth > 8 ? depth : 0;
    ASSERT_EQ(640, WWidth);
    ASSERT_EQ(480, WHeight);
    XWidth = 640;
    XCenter = HWidth = 320;
    YCenter = HHeight = 240;
    Factor = 128;
    DX = 1 / Factor;
    LastX = LastY = LastFactor = 0;
    std::vector<uint32_t> rgb(640 * 480);
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++) rgb[y * 640 + x] = ((x * 9) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | 0x40;
    if (depth > 8) {
      WritePixelArray(rgb.data(), 0, 0, 640 * 4, CWRast, BLeft, BTop, 640, 480, RECTFMT_ARGB);
    } else {
      for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
          SetAPen(CWRast, (x + 3 * y) & 0xFF);
          WritePixel(CWRast, BLeft + x, BTop + y);
        }
    }
    before_ = Screen();
  }

  void TearDown() override {
    if (!started_) return;
    host::SetScriptObserver({});
    if (IntWindow) CloseWindow(IntWindow);
    IntWindow = nullptr;
    host::MachineStop();
    started_ = false;
  }

  std::vector<uint32_t> Screen() const {
    return ShownScreen(ScreenW, ScreenH, depth_, WinLeft, WinTop);
  }

  // Runs DoZoom on the script; afterwards no message may wait at the port that
  // DoZoom should have taken, and the outline must be gone.
  void Zoom(const std::string &script) {
    host::QueueScript(script);
    DoZoom();
    EXPECT_EQ(JAM1, CWRast->DrawMode);
    EXPECT_TRUE(Screen() == before_) << "the outline was not erased";
  }

  int depth_ = 0;
  bool started_ = false;
  std::vector<uint32_t> before_;
};

// Press at screen (150, 120), the area's column 126 and line 79; drag 100 pixels
// to the right; release. The anchor becomes the top-left pixel, 100 old pixels
// the width. The close gadget clicked before the press is taken from the port
// and kept for after the box.
TEST_F(BoxTest, ADragZoomsIntoTheBox) {
  for (int depth : {24, 8}) {
    SCOPED_TRACE(depth);
    Start(depth);
    const Point anchor = PointAt(126, 79), across = PointAt(226, 154);
    bool outlineSeen = false;
    host::SetScriptObserver([&](const std::string &line) {
      if (line.rfind("release", 0) != 0) return;
      // Still shown when the release arrives: the box's top edge next to the anchor.
      int wx = 131, wy = 90;
      if (depth > 8)
        outlineSeen = host::ScreenPixel(WinLeft + wx, WinTop + wy) ==
                      (0xFFFFFF - host::WindowPixel(IntWindow, wx, wy));
      else
        outlineSeen = host::WindowPen(IntWindow, wx, wy) == (255 - ((wx - BLeft + 3 * (wy - BTop)) & 0xFF));
    });
    Zoom("click " + std::to_string(WinLeft + 5) + " " + std::to_string(WinTop + 5) +
         "\nmove 150 120\npress left\nwait 1\nmove 200 300\nwait 1\nmove 250 310\nwait 3\nrelease left\n");
    EXPECT_TRUE(outlineSeen);
    EXPECT_EQ(130, Box::x1);
    EXPECT_EQ(90, Box::y1);
    EXPECT_EQ(100, Box::DeltaX);
    EXPECT_EQ(75, Box::DeltaY) << "the pointer's height plays no part";
    EXPECT_EQ(0xF820, MenVal);
    EXPECT_EQ(0, host::PendingMessages(IntPort));
    CheckIntMsg();
    EXPECT_EQ(IDCMP_CLOSEWINDOW, IMClass) << "the close given during the box is kept";
    CheckIntMsg();
    EXPECT_EQ(0, IMClass);
    EXPECT_NEAR(anchor.re, PointAt(0, 0).re, 1e-12);
    EXPECT_NEAR(anchor.im, PointAt(0, 0).im, 1e-12);
    EXPECT_NEAR(across.re, PointAt(640, 480).re, 1e-12);
    EXPECT_NEAR(across.im, PointAt(640, 480).im, 1e-12);
    EXPECT_EQ(128, LastFactor);
    TearDown();
  }
}

// A release before the pointer is 5 pixels right of the anchor stays queued; it
// ends the tracking once the outline has been shown.
TEST_F(BoxTest, AnEarlyReleaseEndsTheBoxAfterTheFirstOutline) {
  Start(24);
  Zoom("move 150 120\npress left\nwait 1\nmove 153 120\nrelease left\nwait 4\nmove 158 120\n");
  EXPECT_EQ(8, Box::DeltaX);
  EXPECT_EQ(0xF820, MenVal);
  EXPECT_EQ(128 * 80, Factor);
}

TEST_F(BoxTest, ABoxDraggedLeftTurnsTheView) {
  Start(24);
  const Point anchor = PointAt(126, 79), across = PointAt(126 - 40, 79 - 30);
  Zoom("move 150 120\npress left\nwait 1\nmove 170 120\nwait 2\nmove 110 120\nwait 2\nrelease left\n");
  EXPECT_EQ(-40, Box::DeltaX);
  EXPECT_EQ(-30, Box::DeltaY);
  EXPECT_LT(Factor, 0);
  EXPECT_NEAR(anchor.re, PointAt(0, 0).re, 1e-12);
  EXPECT_NEAR(across.re, PointAt(640, 480).re, 1e-12);
  EXPECT_NEAR(across.im, PointAt(640, 480).im, 1e-12);
}

TEST_F(BoxTest, ABoxWithoutWidthLeavesTheView) {
  Start(24);
  testing::internal::CaptureStdout();
  Zoom("move 150 120\npress left\nwait 1\nmove 170 120\nwait 2\nmove 150 120\nwait 2\nrelease left\n");
  std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(0, Box::DeltaX);
  EXPECT_EQ(0, MenVal);
  EXPECT_EQ(128, Factor);
  EXPECT_EQ(320, XCenter);
  EXPECT_EQ(240, YCenter);
  EXPECT_EQ(0, LastFactor) << "nothing changed, so nothing was saved for Restore";
  EXPECT_NE(std::string::npos, said.find("no width"));
}

// The pointer stops at the screen's right edge: a box anchored within 5 pixels
// of it opens as far as the edge, or has no width when anchored on it.
TEST_F(BoxTest, ABoxAnchoredAtTheScreensRightEdgeEnds) {
  struct Case {
    int anchorX;
    int16_t deltaX;
    uint16_t menVal;
  } cases[] = {{ScreenW - 1, 0, 0}, {ScreenW - 3, 2, 0xF820}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "anchored at " << c.anchorX);
    Start(24);
    ChangeWindowBox(IntWindow, ScreenW - IntWindow->Width, WinTop, IntWindow->Width, IntWindow->Height);
    const std::string x = std::to_string(c.anchorX);
    host::QueueScript("move " + x + " 120\npress left\nwait 1\nmove 5000 120\nwait 4\nrelease left\n");
    testing::internal::CaptureStdout();
    DoZoom();
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.deltaX, Box::DeltaX);
    EXPECT_EQ(c.menVal, MenVal);
    EXPECT_EQ(c.deltaX == 0, said.find("no width") != std::string::npos) << said;
    TearDown();
  }
}

}  // namespace
