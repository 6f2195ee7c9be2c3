// The input handler on windows: the pointer, the gadgets and the mouse buttons.
#include "inspect.h"

#include "tests/test_host_intuition_fixture.h"

namespace {

using GadgetsTest = IntuitionTest;

std::vector<uint32_t> Classes(const std::vector<Got> &got) {
  std::vector<uint32_t> out;
  for (const Got &g : got) out.push_back(g.cls);
  return out;
}

TEST_F(GadgetsTest, PointerIsRelativeToEveryWindowsOuterCorner) {
  Window *a = Open(10, 20, 200, 100, 0x120E, 0);
  Window *b = Open(300, 250, 200, 100, 0x120E, 0);
  MoveTo(35, 70);
  EXPECT_EQ(a->MouseX, 25);
  EXPECT_EQ(a->MouseY, 50);
  EXPECT_EQ(b->MouseX, -265);
  EXPECT_EQ(b->MouseY, -180);
  int x, y;
  host::PointerPosition(x, y);
  EXPECT_EQ(x, 35);
  EXPECT_EQ(y, 70);
  // A button event carries its own position.
  Press(310, 260);
  EXPECT_EQ(b->MouseX, 10);
  EXPECT_EQ(b->MouseY, 10);
  Release(310, 260);
  CloseWindow(a);
  CloseWindow(b);
}

TEST_F(GadgetsTest, CloseGadgetSendsOnlyWhenReleasedOverIt) {
  Window *w = OpenDrawing(50, 50);
  Press(SX(w, 5), SY(w, 5));
  EXPECT_TRUE(Take(w).empty()) << "nothing while the button is down";
  Release(SX(w, 8), SY(w, 6));
  EXPECT_EQ(Classes(Take(w)), std::vector<uint32_t>{IDCMP_CLOSEWINDOW});
  // Pressed on it, released elsewhere: no message, and no mouse button either.
  Press(SX(w, 5), SY(w, 5));
  MoveTo(SX(w, 100), SY(w, 100));
  Release(SX(w, 100), SY(w, 100));
  EXPECT_TRUE(Take(w).empty());
  // Released over it without being pressed there: nothing either.
  Press(SX(w, 100), SY(w, 100));
  Release(SX(w, 5), SY(w, 5));
  EXPECT_EQ(Classes(Take(w)), (std::vector<uint32_t>{IDCMP_MOUSEBUTTONS, IDCMP_MOUSEBUTTONS}));
  CloseWindow(w);
}

TEST_F(GadgetsTest, SizeGadgetSendsOneNewSizeWithinTheLimits) {
  Window *w = OpenDrawing(100, 50);
  int x, y;
  ASSERT_TRUE(host::SizeGadgetPosition(x, y));
  EXPECT_GE(x, SX(w, w->Width - w->BorderRight));
  EXPECT_GE(y, SY(w, w->Height - w->BorderBottom));
  Press(x, y);
  MoveTo(x + 20, y + 5);
  MoveTo(x + 60, y + 30);
  EXPECT_EQ(w->Width, 405);  // follows the pointer
  Release(x + 60, y + 30);
  EXPECT_EQ(w->Width, 405);
  EXPECT_EQ(w->Height, 302);
  EXPECT_EQ(w->LeftEdge, 100);
  EXPECT_EQ(Classes(Take(w)), std::vector<uint32_t>{IDCMP_NEWSIZE});
  // Past the minimum and past the screen: held at the limits.
  struct Case {
    int dx, dy, width, height;
  } cases[] = {{-1000, -1000, 100, 75}, {2000, 2000, 700, 550}};
  for (const Case &c : cases) {
    ASSERT_TRUE(host::SizeGadgetPosition(x, y));
    Press(x, y);
    Release(x + c.dx, y + c.dy);
    EXPECT_EQ(w->Width, c.width);
    EXPECT_EQ(w->Height, c.height);
    EXPECT_EQ(Take(w).size(), 1u);
  }
  // A press and release without a change of size: no message.
  ASSERT_TRUE(host::SizeGadgetPosition(x, y));
  Click(x, y);
  EXPECT_TRUE(Take(w).empty());
  CloseWindow(w);
}

TEST_F(GadgetsTest, SizeGadgetObeysTheWindowsMaximum) {
  NewWindow nw{};
  nw.Width = 300;
  nw.Height = 200;
  nw.Flags = 0x20120F;
  nw.IDCMPFlags = IDCMP_NEWSIZE;
  nw.MinWidth = 150;
  nw.MinHeight = 100;
  nw.MaxWidth = 320;
  nw.MaxHeight = 250;
  nw.Type = PUBLICSCREEN;
  Window *w = OpenWindow(&nw);
  int x, y;
  ASSERT_TRUE(host::SizeGadgetPosition(x, y));
  Press(x, y);
  Release(x + 400, y + 400);
  EXPECT_EQ(w->Width, 320);
  EXPECT_EQ(w->Height, 250);
  CloseWindow(w);
}

TEST_F(GadgetsTest, DragBarMovesTheWindowAndKeepsItOnTheScreen) {
  Window *w = OpenDrawing(100, 100);
  Press(SX(w, 150), SY(w, 5));
  MoveTo(SX(w, 150) + 40, SY(w, 5) + 25);
  EXPECT_EQ(w->LeftEdge, 140);
  EXPECT_EQ(w->TopEdge, 125);
  MoveTo(5000, 5000);
  EXPECT_EQ(w->LeftEdge, 800 - 345);
  EXPECT_EQ(w->TopEdge, 600 - 272);
  Release(5000, 5000);
  MoveTo(0, 0);  // released: it stays
  EXPECT_EQ(w->LeftEdge, 800 - 345);
  EXPECT_TRUE(Take(w).empty());
  // The picture follows the window.
  EXPECT_EQ(host::ScreenPixel(SX(w, 150), SY(w, 5)), host::WindowPixel(w, 150, 5));
  CloseWindow(w);
}

TEST_F(GadgetsTest, DepthGadgetSendsTheFrontWindowBackAndAnotherForward) {
  Window *back = Open(0, 20, 300, 200, 0x120E, 0, "Back");
  Window *front = Open(100, 60, 300, 200, 0x120E, 0, "Front");
  const int ox = 150, oy = 120;  // covered by both
  auto topmost = [&]() { return host::ScreenPixel(ox, oy) == host::WindowPixel(front, ox - 100, oy - 60); };
  SetAPen(back->RPort, 1);
  RectFill(back->RPort, 4, 11, 295, 197);
  ASSERT_TRUE(topmost());
  // The front window's depth gadget: to the back.
  Click(SX(front, front->Width - 10), SY(front, 5));
  EXPECT_FALSE(topmost());
  EXPECT_EQ(host::ScreenPixel(ox, oy), host::WindowPixel(back, ox, oy - 20));
  // The depth gadget of the one now behind (its visible part): to the front.
  Click(SX(front, front->Width - 10), SY(front, 5));
  EXPECT_TRUE(topmost());
  // Released away from the gadget: nothing changes.
  Press(SX(front, front->Width - 10), SY(front, 5));
  Release(SX(front, 150), SY(front, 100));
  EXPECT_TRUE(topmost());
  WindowToFront(back);
  EXPECT_FALSE(topmost());
  CloseWindow(back);
  CloseWindow(front);
}

TEST_F(GadgetsTest, OnlyTheActiveWindowGetsMouseButtons) {
  Window *a = Open(0, 20, 300, 200, 0x120E, IDCMP_MOUSEBUTTONS);
  Window *b = Open(400, 20, 300, 200, 0x120E | WFLG_ACTIVATE, IDCMP_MOUSEBUTTONS);
  Window *deaf = Open(0, 300, 300, 200, 0x120E, 0);
  Press(SX(a, 100), SY(a, 100));
  Release(SX(b, 100), SY(b, 100));  // released over the other: still the pressed one's
  std::vector<Got> got = Take(a);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].cls, IDCMP_MOUSEBUTTONS);
  EXPECT_EQ(got[0].code, SELECTDOWN);
  EXPECT_EQ(got[0].mouseX, 100);
  EXPECT_EQ(got[0].mouseY, 100);
  EXPECT_EQ(got[1].code, SELECTUP);
  EXPECT_TRUE(Take(b).empty());
  // A window that did not ask gets nothing, though the click activates it.
  Click(SX(deaf, 50), SY(deaf, 50));
  EXPECT_TRUE(Take(deaf).empty());
  int l, t, w, h;
  ASSERT_TRUE(host::ActiveWindowBox(l, t, w, h));
  EXPECT_EQ(t, 300);
  // The backdrop is nobody's.
  Click(790, 590);
  EXPECT_TRUE(Take(a).empty());
  EXPECT_TRUE(Take(b).empty());
  CloseWindow(a);
  CloseWindow(b);
  CloseWindow(deaf);
}

TEST_F(GadgetsTest, CloseRequestsGoToTheMenuWindowOrToAll) {
  Window *info = Open(0, 0, 300, 200, 0x120E, IDCMP_CLOSEWINDOW, "Info");
  Window *main = OpenDrawing(0, 250);
  Menu menu{};
  menu.MenuName = "Project";
  SetMenuStrip(main, &menu);
  ActivateWindow(info);
  host::CloseRequest(false);
  EXPECT_EQ(Take(main).size(), 1u);
  EXPECT_TRUE(Take(info).empty());
  host::CloseRequest(true);
  EXPECT_EQ(Classes(Take(main)), std::vector<uint32_t>{IDCMP_CLOSEWINDOW});
  EXPECT_EQ(Classes(Take(info)), std::vector<uint32_t>{IDCMP_CLOSEWINDOW});
  ClearMenuStrip(main);
  CloseWindow(main);
  CloseWindow(info);
}

}  // namespace
