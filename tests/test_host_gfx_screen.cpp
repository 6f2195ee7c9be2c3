// Graphics on the running machine: drawing through windows and the screen's own
// rastport shows in the composed picture, pen changes show at once, bitmaps are
// the program's memory, and the modes tell the screen's size.
#include <gtest/gtest.h>

#include <string>

#include "cybergraphics.h"
#include "inspect.h"
#include "intuition.h"
#include "machine.h"
#include "surface.h"
#include "test_machine.h"

namespace {

// Each test calls Start first, with the screen it needs; window and screen are null until then.
class GfxMachine : public testing::Test {
 protected:
  // Opens a 200 x 120 window on a fresh screen. A nonzero failAllocAt picks the allocation that is
  // to fail, counted from 1. started_ is set only once the machine is up, so TearDown does not
  // stop one that never started.
  void Start(int depth, long failAllocAt = 0, int width = 640, int height = 480) {
    host::Options options;
    options.failAllocAt = failAllocAt;
    ASSERT_TRUE(StartHeadless(ScreenText(width, height, depth), {}, options));
    started_ = true;
    NewWindow nw{};
    nw.LeftEdge = 40;
    nw.TopEdge = 30;
    nw.Width = 200;
    nw.Height = 120;
    nw.Flags = WFLG_DRAGBAR | WFLG_ACTIVATE;
    nw.Title = "Graphics";
    nw.Type = PUBLICSCREEN;
    window = OpenWindow(&nw);
    ASSERT_NE(window, nullptr);
    screen = window->WScreen;
  }
  // The window is closed while the machine it belongs to still runs.
  void TearDown() override {
    if (window) CloseWindow(window);
    if (started_) host::MachineStop();
  }
  // A screen pixel at a window position.
  uint32_t Shown(int x, int y) { return host::ScreenPixel(window->LeftEdge + x, window->TopEdge + y); }

  Window *window = nullptr;
  Screen *screen = nullptr;

 private:
  bool started_ = false;
};

class GfxMachineAtDepth : public GfxMachine, public testing::WithParamInterface<int> {};

TEST_P(GfxMachineAtDepth, WindowDrawingShowsWhereItWasDrawnAndNowhereElse) {
  Start(GetParam());
  // The untouched background is sampled before drawing, to compare with the pixels just outside
  // the box and above the letter.
  const uint32_t inside = Shown(60, 60);
  // Pen 3 as the screen can show it.
  const uint32_t blue = GetParam() > 8 ? host::Quantize(host::KindForDepth(GetParam()), 0x6488B8) : 0x6488B8;
  SetAPen(window->RPort, 3);
  // Both corners belong to the box, so x 71 and y 66 are the first column and row that must still
  // show the background.
  RectFill(window->RPort, 50, 50, 70, 65);
  EXPECT_EQ(Shown(50, 50), blue);
  EXPECT_EQ(Shown(70, 65), blue);
  EXPECT_EQ(Shown(71, 65), inside);
  EXPECT_EQ(Shown(70, 66), inside);
  SetAPen(window->RPort, 2);
  SetDrMd(window->RPort, JAM1);
  // The baseline is row 6 of the cell, so y 90 puts the cell's top at 84, and row 83 is already
  // outside. The I's stem is in column 3, hence x 103.
  Move(window->RPort, 100, 90);
  Text(window->RPort, "I", 1);
  EXPECT_EQ(Shown(103, 90), 0xFFFFFFu) << "the I's foot on the baseline";
  EXPECT_EQ(Shown(103, 84), 0xFFFFFFu) << "its top, six rows up";
  EXPECT_EQ(Shown(103, 83), inside);
}

INSTANTIATE_TEST_SUITE_P(Depths, GfxMachineAtDepth, testing::Values(8, 16, 24));

TEST_F(GfxMachine, TheScreensRastportDrawsOverWindowsAndReadsWhatShows) {
  Start(24);
  RastPort *srp = &screen->RastPort;
  // The screen's rastport counts from the screen's corner, so the window's position is added to
  // reach its pixel (20, 40).
  const int sx = window->LeftEdge + 20, sy = window->TopEdge + 40;
  const uint32_t v = ReadRGBPixel(srp, sx, sy);
  EXPECT_EQ(v, host::ScreenPixel(sx, sy));
  EXPECT_EQ(WriteRGBPixel(srp, sx, sy, 0xFFFFFF - v), 0);
  EXPECT_EQ(host::ScreenPixel(sx, sy), 0xFFFFFF - v);
  EXPECT_EQ(host::WindowPixel(window, 20, 40), v) << "the window's own pixels are untouched";
  // Inverting what now shows brings v back, which works only if the read sees the earlier write
  // through the same rastport.
  WriteRGBPixel(srp, sx, sy, 0xFFFFFF - ReadRGBPixel(srp, sx, sy));
  EXPECT_EQ(host::ScreenPixel(sx, sy), v);
}

TEST_F(GfxMachine, APensNewColourShowsAtOnceOnAPaletteScreen) {
  Start(8);
  SetAPen(window->RPort, 77);
  RectFill(window->RPort, 10, 20, 30, 40);
  // The colour changes after the fill and nothing is redrawn: the pixel still holds pen 77 and
  // only its meaning changes.
  SetRGB32(&screen->ViewPort, 77, 0x12000000, 0x34000000, 0x56000000);
  EXPECT_EQ(Shown(20, 30), 0x123456u);
  EXPECT_EQ(host::WindowPen(window, 20, 30), 77);
  // The screen's rastport complements pens on every plane.
  RastPort *srp = &screen->RastPort;
  SetDrMd(srp, COMPLEMENT);
  const int sx = window->LeftEdge + 20, sy = window->TopEdge + 30;
  WritePixel(srp, sx, sy);
  // All eight planes flip, so pen 77 becomes 178; the second write flips them back.
  EXPECT_EQ(ReadPixel(srp, sx, sy), 77 ^ 0xFF);
  WritePixel(srp, sx, sy);
  EXPECT_EQ(host::ScreenPixel(sx, sy), 0x123456u);
  SetDrMd(srp, JAM2);
}

TEST_F(GfxMachine, BitmapsAreCountedAndAFailedOneIsNull) {
  Start(8, 1);
  // Start-up and opening the window must not have used up an allocation, or the failure would
  // strike there and not at the AllocBitMap below.
  ASSERT_EQ(host::AllocationCount(), 0) << "the first allocation is the one to fail";
  EXPECT_EQ(AllocBitMap(100, 10, 8, BMF_CLEAR, nullptr), nullptr);
  // The baseline is taken after the failed call. Each bitmap then adds a single block, the planar
  // one with its eight planes too.
  const long before = host::OutstandingBlocks();
  BitMap *planar = AllocBitMap(100, 10, 8, BMF_CLEAR, nullptr);
  BitMap *chunky = AllocBitMap(100, 1, 8, BMF_CLEAR | BMF_DISPLAYABLE, screen->BitMap);
  ASSERT_NE(planar, nullptr);
  ASSERT_NE(chunky, nullptr);
  EXPECT_EQ(host::OutstandingBlocks(), before + 2);
  FreeBitMap(planar);
  FreeBitMap(chunky);
  EXPECT_EQ(host::OutstandingBlocks(), before);
  EXPECT_EQ(host::MemoryFaults(), 0);
}

TEST_F(GfxMachine, AScreenSizedFriendFitsButPlanarBitmapsAreChipMemory) {
  Start(24, 0, 1024, 768);
  // The line raster of start-up: as large as the default true-colour screen.
  BitMap *raster = AllocBitMap(1024, 768, 24, BMF_CLEAR | BMF_DISPLAYABLE, screen->BitMap);
  EXPECT_NE(raster, nullptr);
  FreeBitMap(raster);
  // Each plane takes 4096 x 4096 / 8 bytes, 2 MB, and there are eight. The request must come back
  // as null.
  EXPECT_EQ(AllocBitMap(4096, 4096, 8, BMF_CLEAR, nullptr), nullptr) << "16 MB of planes";
}

TEST_F(GfxMachine, ModesTellTheScreensSizeDepthAndBytes) {
  Start(16, 0, 800, 600);
  const uint32_t mode = screen->ViewPort.ColorMap->VPModeID;
  // The queries below mean something only for a mode the library knows, so the test stops here
  // otherwise.
  ASSERT_TRUE(IsCyberModeID(mode));
  EXPECT_EQ(GetCyberIDAttr(CYBRIDATTR_WIDTH, mode), 800u);
  EXPECT_EQ(GetCyberIDAttr(CYBRIDATTR_HEIGHT, mode), 600u);
  EXPECT_EQ(GetCyberIDAttr(CYBRIDATTR_DEPTH, mode), 16u);
  EXPECT_EQ(GetCyberIDAttr(CYBRIDATTR_BPPIX, mode), 2u);
  EXPECT_EQ(GetBitMapAttr(screen->BitMap, BMA_DEPTH), 16u);
}

}  // namespace
