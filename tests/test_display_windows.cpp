// The two windows on the public screen: their sizes and borders, the drawing
// area taken from them, and the facts read from the screen and its mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "inspect.h"
#include "test_display_machine.h"

#include "display/menus.h"
#include "display/windows.h"

class DisplayWindows : public DisplayTest {};

TEST_F(DisplayWindows, DrawingWindowSizeFollowsTheScreen) {
  struct Case {
    const char *screen;
    int width, height;  // outer size
  } cases[] = {
      {"640x256x8", 640, 256},  // lower than 300: the whole screen
      {"800x600x8", 345, 272},
      {"390x480x5", 390, 480},  // narrower than 400: the whole screen
      {"1024x768x24", 345, 272},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.screen);
    ASSERT_TRUE(Start(c.screen));
    WindowSet();
    ScreenSet();
    ASSERT_NE(IntWindow, nullptr);
    EXPECT_EQ(IntWindow->Width, c.width);
    EXPECT_EQ(IntWindow->Height, c.height);
    EXPECT_STREQ(IntWindow->Title, "  Exploring the Julia Sets");
    EXPECT_EQ(IntWindow->WScreen, WBScreen);
    // Borders of a window with a size gadget, with the 8-pixel font.
    EXPECT_EQ(BLeft, 4);
    EXPECT_EQ(BTop, 11);
    EXPECT_EQ(RightEdge, c.width - 4 - 18);
    EXPECT_EQ(FarEdge, c.height - 11 - 10);
    EXPECT_EQ(WWidth, RightEdge);
    EXPECT_EQ(WHeight, FarEdge);
    EXPECT_EQ(XC, RightEdge / 2);
    EXPECT_EQ(YC, FarEdge / 2);
    EXPECT_EQ(CWRast, IntWindow->RPort);
    EXPECT_EQ(IntPort, IntWindow->UserPort);
    EXPECT_EQ(IntWindow->MenuStrip, &ProjMenu);
    EXPECT_EQ(IntWindow->IDCMPFlags, 0x70Au);
    EXPECT_EQ(IntWindow->MaxWidth, WBScreen->Width);
    EXPECT_EQ(IntWindow->MaxHeight, WBScreen->Height);
    EXPECT_EQ(nw.Flags, 0x20120Fu);
  }
}

TEST_F(DisplayWindows, DrawingAreaOfTheUsualScreen) {
  ASSERT_TRUE(Start("800x600x8"));
  WindowSet();
  ScreenSet();
  ASSERT_NE(IntWindow, nullptr);
  EXPECT_EQ(WWidth, 323);
  EXPECT_EQ(WHeight, 251);
  EXPECT_EQ(XC, 161);
  EXPECT_EQ(YC, 125);
  EXPECT_EQ(PalSize, 249);
}

TEST_F(DisplayWindows, InformationWindowFitsItsWidestLine) {
  struct Case {
    const char *screen;
    int width, height;
  } cases[] = {
      // 78 characters and four blanks of 8 pixels, with the borders; 21 lines of
      // the 8-pixel system font under the title bar.
      {"1024x768x8", 656 + 8, 21 * 8 + 11},
      {"640x480x8", 640, 179},  // no wider than the screen
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.screen);
    ASSERT_TRUE(Start(c.screen));
    WindowSet();
    ASSERT_NE(InfoWindow, nullptr);
    EXPECT_EQ(IWWidth, 656);
    EXPECT_EQ(InfoWindow->LeftEdge, 0);
    EXPECT_EQ(InfoWindow->TopEdge, 0);
    EXPECT_EQ(InfoWindow->Width, c.width);
    EXPECT_EQ(InfoWindow->Height, c.height);
    EXPECT_STREQ(InfoWindow->Title, " Information about this Fractal");
    EXPECT_EQ(InfoWindow->IDCMPFlags, IDCMP_CLOSEWINDOW);
    EXPECT_EQ(InfBLeft, 4);
    EXPECT_EQ(InfBTop, 11);
    EXPECT_EQ(TFHeight, 8);
    EXPECT_EQ(FontHeight, 9);
    EXPECT_EQ(WDepth, 8);
    EXPECT_EQ(WBRast, InfoWindow->RPort);
    EXPECT_EQ(MyPort, InfoWindow->UserPort);
    EXPECT_EQ(DefFont, WBScreen->Font);
    ASSERT_NE(CWFont, nullptr);
    EXPECT_EQ(CWFont->tf_YSize, 8);
    // The next window opens on the same screen.
    EXPECT_EQ(nw.Screen, WBScreen);
  }
}

TEST_F(DisplayWindows, ModeFactsOfNativeAndTrueColourScreens) {
  struct Case {
    const char *screen;
    int bpp, sdepth, wdepth;
  } cases[] = {
      {"800x600x8", 1, 0, 8},    {"800x600x5", 1, 0, 5},    {"800x600x15", 2, 15, 15},
      {"800x600x16", 2, 16, 16}, {"800x600x24", 3, 24, 24}, {"800x600x32", 4, 32, 32},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.screen);
    ASSERT_TRUE(Start(c.screen));
    WindowSet();
    ASSERT_NE(InfoWindow, nullptr);
    EXPECT_EQ(ThisMode, WBScreen->ViewPort.ColorMap->VPModeID);
    EXPECT_EQ(BPP, c.bpp);
    EXPECT_EQ(SDepth, c.sdepth);
    EXPECT_EQ(WDepth, c.wdepth);
  }
}

TEST_F(DisplayWindows, CloseForgetsBothWindows) {
  ASSERT_TRUE(Start("800x600x8"));
  long blocks = host::OutstandingBlocks();
  WindowSet();
  ScreenSet();
  ASSERT_NE(InfoWindow, nullptr);
  ASSERT_NE(IntWindow, nullptr);
  ScreensClose();
  EXPECT_EQ(InfoWindow, nullptr);
  EXPECT_EQ(IntWindow, nullptr);
  EXPECT_EQ(WBRast, nullptr);
  EXPECT_EQ(CWRast, nullptr);
  // Closing again, as shutdown after a failed start-up may, does nothing.
  ScreensClose();
  ASSERT_NE(NewColorTable, nullptr);
  FreeMem(NewColorTable, static_cast<uint32_t>(TableSize));
  NewColorTable = nullptr;
  ColorTable32 = nullptr;
  EXPECT_EQ(host::OutstandingBlocks(), blocks);
}

// Without a screen (the information window did not open) the drawing window is
// not opened either.
TEST_F(DisplayWindows, NoDrawingWindowWithoutTheScreen) {
  ASSERT_TRUE(Start("800x600x8"));
  ScreenSet();
  EXPECT_EQ(IntWindow, nullptr);
  EXPECT_EQ(CWRast, nullptr);
}
