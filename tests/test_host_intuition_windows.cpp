// Windows: borders, limits, the screen record, activation and the frame's look.
#include "inspect.h"

#include "tests/test_host_intuition_fixture.h"

namespace {

using WindowsTest = IntuitionTest;

TEST_F(WindowsTest, BordersFollowTheSizeGadget) {
  struct Case {
    uint32_t flags;
    int width, height;
    int left, top, right, bottom;
  } cases[] = {
      {0x20120F, 345, 272, 4, 11, 18, 10},  // the drawing window
      {0x120E, 345, 272, 4, 11, 4, 2},      // no size gadget
      {0x1000, 180, 100, 4, 11, 4, 2},      // no gadgets at all
  };
  for (const Case &c : cases) {
    Window *w = Open(10, 20, c.width, c.height, c.flags, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->BorderLeft, c.left);
    EXPECT_EQ(w->BorderTop, c.top);
    EXPECT_EQ(w->BorderRight, c.right);
    EXPECT_EQ(w->BorderBottom, c.bottom);
    EXPECT_EQ(w->Width, c.width);
    EXPECT_EQ(w->Height, c.height);
    CloseWindow(w);
  }
  Window *w = OpenDrawing();
  EXPECT_EQ(w->Width - w->BorderLeft - w->BorderRight, 323);
  EXPECT_EQ(w->Height - w->BorderTop - w->BorderBottom, 251);
  EXPECT_EQ(w->WScreen->Width, 800);
  EXPECT_NE(w->RPort, nullptr);
  EXPECT_NE(w->UserPort, nullptr);
  CloseWindow(w);
}

TEST_F(WindowsTest, OpeningKeepsTheWindowWithinLimitsAndScreen) {
  struct Case {
    int left, top, width, height;
    int wantLeft, wantTop, wantWidth, wantHeight;
  } cases[] = {
      {0, 0, 64, 30, 0, 0, 100, 75},            // below the minimum
      {0, 0, 2000, 2000, 0, 0, 800, 600},       // beyond the screen
      {700, 550, 345, 272, 455, 328, 345, 272}, // would stick out: moved in
      {-20, -5, 200, 100, 0, 0, 200, 100},
  };
  for (const Case &c : cases) {
    Window *w = Open(c.left, c.top, c.width, c.height, 0x20120F, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->LeftEdge, c.wantLeft);
    EXPECT_EQ(w->TopEdge, c.wantTop);
    EXPECT_EQ(w->Width, c.wantWidth);
    EXPECT_EQ(w->Height, c.wantHeight);
    CloseWindow(w);
  }
}

TEST_F(WindowsTest, OnlyThePublicScreenTakesWindows) {
  NewWindow nw{};
  nw.Width = 100;
  nw.Height = 100;
  nw.Type = 0xF;  // a custom screen of its own
  EXPECT_EQ(OpenWindow(&nw), nullptr);
  Screen other{};
  nw.Type = PUBLICSCREEN;
  nw.Screen = &other;
  EXPECT_EQ(OpenWindow(&nw), nullptr);
  Window *first = OpenDrawing();
  nw.Screen = first->WScreen;
  Window *second = OpenWindow(&nw);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->WScreen, first->WScreen);
  CloseWindow(second);
  CloseWindow(first);
}

TEST(ScreenRecord, ModesColoursAndFont) {
  struct Case {
    int width, height, depth;
    uint16_t modes;
    uint32_t modeId;
    int pens;
  } cases[] = {
      {640, 256, 4, 0x8000, 0x8000, 16},
      {800, 600, 8, 0x8004, 0x8004, 256},
      {640, 399, 5, 0x8000, 0x8000, 32},
      {1024, 768, 24, 0x8004, 0x40000018, 256},
      {640, 300, 16, 0x8000, 0x40000010, 256},
  };
  for (const Case &c : cases) {
    std::string error;
    ASSERT_TRUE(host::CreateScreen(c.width, c.height, c.depth, error)) << error;
    Window *w = IntuitionTest::OpenDrawing();
    const Screen *s = w->WScreen;
    EXPECT_EQ(s->Width, c.width);
    EXPECT_EQ(s->Height, c.height);
    EXPECT_EQ(s->BarHeight, 10);
    EXPECT_EQ(s->WBorTop, 11);
    EXPECT_EQ(s->WBorLeft, 4);
    EXPECT_EQ(s->WBorRight, 4);
    EXPECT_EQ(s->WBorBottom, 2);
    EXPECT_STREQ(s->Font->ta_Name, "topaz.font");
    EXPECT_EQ(s->Font->ta_YSize, 8);
    EXPECT_EQ(s->ViewPort.Modes, c.modes);
    EXPECT_EQ(s->ViewPort.ColorMap->VPModeID, c.modeId);
    EXPECT_EQ(s->ViewPort.ColorMap->Count, c.pens);
    EXPECT_EQ(s->RastPort.BitMap, s->BitMap);
    EXPECT_EQ(s->RastPort.Layer, nullptr);
    EXPECT_EQ(host::ScreenDepth(), c.depth);
    EXPECT_EQ(host::ScreenBitMap(), s->BitMap);
    CloseWindow(w);
    host::DestroyScreen();
  }
  std::string error;
  EXPECT_FALSE(host::CreateScreen(640, 480, 12, error));
  EXPECT_FALSE(error.empty());
}

// The title bar says which window is active: blue, else the grey surface.
TEST_F(WindowsTest, ActivationRedrawsBothTitleBars) {
  Window *a = Open(0, 20, 300, 200, 0x120E, 0);
  Window *b = Open(400, 20, 300, 200, 0x120E | WFLG_ACTIVATE, 0);
  const int x = 150, y = 5;  // inside the drag bar, left of any title text
  auto bar = [&](Window *w) { return host::WindowPen(w, 290 - 20, y); };
  EXPECT_EQ(bar(b), 3);
  EXPECT_EQ(bar(a), 0);
  ActivateWindow(a);
  EXPECT_EQ(bar(a), 3);
  EXPECT_EQ(bar(b), 0);
  // A click in the inactive one activates it.
  Click(SX(b, x), SY(b, 100));
  EXPECT_EQ(bar(b), 3);
  EXPECT_EQ(bar(a), 0);
  CloseWindow(a);
  CloseWindow(b);
}

// A window that was active before takes over when the active one closes, as when a
// short-lived window of the program goes away.
TEST_F(WindowsTest, ClosingTheActiveWindowGivesActivationBack) {
  Window *main = OpenDrawing();
  Window *saving = Open(40, 40, 180, 40, WFLG_ACTIVATE, 0x108, "Saving");
  int l, t, w, h;
  ASSERT_TRUE(host::ActiveWindowBox(l, t, w, h));
  EXPECT_EQ(w, 180);
  CloseWindow(saving);
  ASSERT_TRUE(host::ActiveWindowBox(l, t, w, h));
  EXPECT_EQ(w, 345);
  EXPECT_EQ(l, main->LeftEdge);
  CloseWindow(main);
  EXPECT_FALSE(host::ActiveWindowBox(l, t, w, h));
}

TEST_F(WindowsTest, TitlesChangeUnlessMinusOne) {
  Window *w = OpenDrawing();
  SetWindowTitles(w, " Information", reinterpret_cast<const char *>(-1));
  EXPECT_STREQ(w->Title, " Information");
  SetWindowTitles(w, reinterpret_cast<const char *>(-1), reinterpret_cast<const char *>(-1));
  EXPECT_STREQ(w->Title, " Information");
  CloseWindow(w);
}

TEST_F(WindowsTest, ChangeWindowBoxKeepsContentsAndTellsTheNewSize) {
  Window *w = OpenDrawing(10, 20);
  SetAPen(w->RPort, 5);
  RectFill(w->RPort, 4, 11, 53, 60);  // a block at the interior's top-left
  ChangeWindowBox(w, 30, 40, 400, 300);
  EXPECT_EQ(w->LeftEdge, 30);
  EXPECT_EQ(w->TopEdge, 40);
  EXPECT_EQ(w->Width, 400);
  EXPECT_EQ(w->Height, 300);
  EXPECT_EQ(host::WindowPen(w, 30, 30), 5);
  // Where the old right border was is interior now, cleared to pen 0.
  EXPECT_EQ(host::WindowPen(w, 340, 100), 0);
  EXPECT_EQ(host::ScreenPixel(30 + 30, 40 + 30), host::WindowPixel(w, 30, 30));
  std::vector<Got> got = Take(w);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].cls, IDCMP_NEWSIZE);
  // Only a move: no new size; too large: the screen.
  ChangeWindowBox(w, 0, 0, 400, 300);
  EXPECT_TRUE(Take(w).empty());
  ChangeWindowBox(w, 500, 500, 5000, 5000);
  EXPECT_EQ(w->LeftEdge, 0);
  EXPECT_EQ(w->TopEdge, 0);
  EXPECT_EQ(w->Width, 800);
  EXPECT_EQ(w->Height, 600);
  CloseWindow(w);
}

}  // namespace
