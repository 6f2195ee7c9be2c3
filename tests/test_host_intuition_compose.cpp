// Composition: windows keep their pixels when covered, the screen's rastport draws
// over them until that area is composed again, and presentation tells changes.
#include <algorithm>

#include "inspect.h"

#include "tests/test_host_intuition_fixture.h"

namespace {

class ComposeTest : public IntuitionTest {
 public:
  void Remake(int depth) {
    host::DestroyScreen();
    screenDepth = depth;
    MakeScreen();
  }
  static bool Shows(Window *w, int x, int y) {
    return host::ScreenPixel(SX(w, x), SY(w, y)) == host::WindowPixel(w, x, y);
  }
};

TEST_F(ComposeTest, CoveredWindowKeepsWhatItDrew) {
  for (int depth : {8, 16, 24}) {
    Remake(depth);
    Window *under = Open(0, 20, 300, 200, 0x120E, 0, "Under");
    SetAPen(under->RPort, 1);
    RectFill(under->RPort, 4, 11, 295, 197);
    Window *over = Open(100, 60, 300, 200, 0x120E, 0, "Over");
    // Drawn while covered: lands in the window's own bitmap, not on the screen.
    SetAPen(under->RPort, 2);
    RectFill(under->RPort, 150, 100, 200, 150);
    EXPECT_EQ(host::WindowPen(under, 175, 125), depth == 8 ? 2 : -1);
    EXPECT_TRUE(Shows(over, 75, 65)) << depth;
    EXPECT_FALSE(Shows(under, 175, 125)) << depth;
    EXPECT_TRUE(Shows(under, 50, 50)) << "the uncovered part shows";
    CloseWindow(over);
    EXPECT_TRUE(Shows(under, 175, 125)) << depth;
    EXPECT_TRUE(Shows(under, 120, 60)) << depth;
    EXPECT_NE(host::WindowPixel(under, 175, 125), host::WindowPixel(under, 120, 60));
    // What the closed window covered of the backdrop is backdrop again.
    EXPECT_EQ(host::ScreenPixel(390, 250), host::ScreenPixel(790, 590));
    CloseWindow(under);
  }
}

TEST_F(ComposeTest, ScreenRastPortDrawsOverWindowsUntilComposedAgain) {
  Window *w = Open(0, 20, 300, 200, 0x120E, 0);
  Window *other = Open(400, 20, 300, 200, 0x120E, 0);
  RastPort *srp = &w->WScreen->RastPort;
  SetAPen(srp, 5);
  RectFill(srp, 50, 70, 60, 80);  // over the window's interior
  uint32_t drawn = host::ScreenPixel(55, 75);
  EXPECT_NE(drawn, host::WindowPixel(w, 55, 55));
  EXPECT_EQ(host::WindowPen(w, 55, 55), 0) << "the window's own bitmap is untouched";
  EXPECT_EQ(ReadPixel(srp, 55, 75), 5) << "reading it reads the screen";
  // Drawing elsewhere, in this window and in another, leaves it.
  SetAPen(w->RPort, 3);
  RectFill(w->RPort, 100, 100, 120, 120);
  RectFill(other->RPort, 50, 50, 60, 60);
  ActivateWindow(other);
  EXPECT_EQ(host::ScreenPixel(55, 75), drawn);
  // The window drawing over the same place replaces it.
  SetAPen(w->RPort, 4);
  RectFill(w->RPort, 55, 55, 55, 55);
  EXPECT_TRUE(Shows(w, 55, 55));
  EXPECT_EQ(host::ScreenPixel(56, 76), drawn);
  // A window passing over it composes that area again.
  ChangeWindowBox(other, 0, 20, 300, 200);
  ChangeWindowBox(other, 400, 20, 300, 200);
  EXPECT_TRUE(Shows(w, 52, 52));
  CloseWindow(w);
  CloseWindow(other);
}

// After windows open over one another, move, grow, shrink, go forward and
// close, every pixel of the screen is the frontmost window's there, or the
// backdrop's where no window is.
TEST_F(ComposeTest, EveryScreenPixelIsTheFrontWindowsOrTheBackdrops) {
  for (int depth : {8, 24}) {
    Remake(depth);
    const uint32_t backdrop = host::ScreenPixel(screenWidth - 1, screenHeight - 1);
    std::vector<Window *> order;  // back to front
    for (int i = 0; i < 3; ++i) {
      order.push_back(Open(60 + 120 * i, 40 + 50 * i, 300, 220, 0x120E, 0));
      SetAPen(order.back()->RPort, static_cast<uint32_t>(i + 2));
      RectFill(order.back()->RPort, 4, 11, 290, 210);
    }
    ChangeWindowBox(order[0], 200, 100, 500, 400);  // grows under the others
    ChangeWindowBox(order[2], 20, 300, 150, 120);   // shrinks and moves away
    WindowToFront(order[0]);
    std::rotate(order.begin(), order.begin() + 1, order.end());
    CloseWindow(order[0]);  // the middle one, from the back
    order.erase(order.begin());
    // A window over the whole screen, drawn over through the screen's rastport,
    // closes: the screen is composed again whole, and nothing of it may stay.
    Window *all = Open(0, 0, screenWidth, screenHeight, 0x120E, 0);
    SetRast(&all->WScreen->RastPort, 7);
    CloseWindow(all);
    for (int y = 11; y < screenHeight; ++y)  // below the title bar
      for (int x = 0; x < screenWidth; ++x) {
        uint32_t want = backdrop;
        for (Window *w : order)
          if (x >= w->LeftEdge && x < w->LeftEdge + w->Width && y >= w->TopEdge &&
              y < w->TopEdge + w->Height)
            want = host::WindowPixel(w, x - w->LeftEdge, y - w->TopEdge);
        ASSERT_EQ(host::ScreenPixel(x, y), want) << depth << " at " << x << "," << y;
      }
    for (Window *w : order) CloseWindow(w);
  }
}

// On a true-colour screen the backdrop is pen 0's colour of the moment an area
// is composed, however late the picture is looked at.
TEST_F(ComposeTest, TheBackdropKeepsPenZerosColourOfItsMoment) {
  Remake(24);
  const uint32_t before = host::ScreenPixel(790, 590);
  Window *w = Open(100, 100, 300, 200, 0x120E, 0);
  ViewPort *vp = &w->WScreen->ViewPort;
  CloseWindow(w);
  SetRGB32(vp, 0, 0x12000000, 0x34000000, 0x56000000);
  EXPECT_EQ(host::ScreenPixel(200, 200), before) << "composed before the change";
  CloseWindow(Open(100, 100, 300, 200, 0x120E, 0));
  EXPECT_EQ(host::ScreenPixel(200, 200), 0x123456u) << "composed after it";
  EXPECT_EQ(host::ScreenPixel(790, 590), before) << "not composed since";
}

TEST_F(ComposeTest, PresentationTellsWhenSomethingChanged) {
  for (int depth : {8, 24}) {
    Remake(depth);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(host::ComposeScreen(pixels));
    ASSERT_EQ(pixels.size(), 800u * 600u);
    EXPECT_FALSE(host::ComposeScreen(pixels));
    Window *w = Open(100, 100, 300, 200, 0x120E, 0);
    EXPECT_TRUE(host::ComposeScreen(pixels));
    EXPECT_FALSE(host::ComposeScreen(pixels));
    SetAPen(w->RPort, 1);
    RectFill(w->RPort, 10, 20, 30, 40);
    EXPECT_TRUE(host::ComposeScreen(pixels));
    for (int y : {0, 5, 120, 130, 599})
      for (int x : {0, 110, 125, 799})
        EXPECT_EQ(pixels[y * 800 + x], host::ScreenPixel(x, y)) << x << "," << y;
    // Another buffer gets the whole picture, changed or not.
    std::vector<uint32_t> fresh;
    EXPECT_FALSE(host::ComposeScreen(fresh));
    EXPECT_EQ(fresh, pixels);
    CloseWindow(w);
  }
}

TEST_F(ComposeTest, ScreenTitleBarAndBackdrop) {
  uint32_t grey = 0xAAAAAA;
  EXPECT_EQ(host::ScreenPixel(400, 300), grey);
  EXPECT_NE(host::ScreenPixel(400, 3), grey) << "the title bar";
  // Somewhere in "Orvi Desktop" the text's pen shows.
  bool ink = false;
  for (int x = 4; x < 4 + 12 * 8; ++x)
    for (int y = 1; y < 9; ++y) ink = ink || host::ScreenPixel(x, y) == 0x000000;
  EXPECT_TRUE(ink);
}

}  // namespace

namespace {

// A pen's new colour shows at once wherever that pen is, without drawing again.
TEST_F(ComposeTest, ColourChangesShowAtOnceOnPaletteScreens) {
  Window *w = Open(100, 100, 300, 200, 0x120E, 0);
  SetAPen(w->RPort, 7);
  RectFill(w->RPort, 10, 20, 30, 40);
  std::vector<uint32_t> pixels;
  host::ComposeScreen(pixels);
  EXPECT_FALSE(host::ComposeScreen(pixels));
  SetRGB32(&w->WScreen->ViewPort, 7, 0x12000000, 0x34000000, 0x56000000);
  EXPECT_TRUE(host::ComposeScreen(pixels));
  EXPECT_EQ(pixels[120 * 800 + 120], 0x123456u);
  EXPECT_EQ(host::ScreenPixel(120, 120), 0x123456u);
  EXPECT_EQ(host::WindowPixel(w, 20, 20), 0x123456u);
  EXPECT_FALSE(host::ComposeScreen(pixels));
  CloseWindow(w);
}

}  // namespace
