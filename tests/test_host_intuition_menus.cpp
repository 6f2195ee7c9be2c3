// Menus: picking with the right button and with shortcuts, ghosted items, what the
// strip shows while it is held.
#include "inspect.h"

#include "tests/test_host_intuition_fixture.h"

namespace {

class MenusTest : public IntuitionTest {
 public:
  TestStrip strip{{{"Project", {{"About", 'A'}, {"Redraw", 'P'}, {"Save", 'S'}, {"Quit", 'Q'}}},
                   {"Count", {{"Increase", '+'}, {"Decrease", '-'}}},
                   {"Changes", {{"Zoom", 'Z'}, {"Palette", 'Y'}, {"Magnify", 'U'}}},
                   {"Power", {{"Times ten", 'x'}, {"Down", '\\'}}}}};
  Window *main = nullptr;

  void SetUp() override {
    IntuitionTest::SetUp();
    main = OpenDrawing(0, 20);
    ASSERT_TRUE(SetMenuStrip(main, strip.First()));
  }
  void TearDown() override {
    ClearMenuStrip(main);
    CloseWindow(main);
    IntuitionTest::TearDown();
  }

  // As a user does it: right button down on the title, up over the item.
  static void Pick(int menu, int item) {
    int tx, ty, ix, iy;
    ASSERT_TRUE(host::MenuTitlePosition(menu, tx, ty));
    ASSERT_TRUE(host::MenuItemPosition(menu, item, ix, iy));
    Press(tx, ty, host::Button::Right);
    MoveTo(ix, iy);
    Release(ix, iy, host::Button::Right);
  }

  std::vector<uint16_t> Picks() {
    std::vector<uint16_t> codes;
    for (const Got &g : Take(main)) {
      EXPECT_EQ(g.cls, IDCMP_MENUPICK);
      codes.push_back(g.code);
    }
    return codes;
  }
};

TEST_F(MenusTest, RightButtonPicksTheItemsNumber) {
  struct Case {
    int menu, item;
    uint16_t number;
  } cases[] = {{0, 0, 0xF800}, {0, 1, 0xF820}, {0, 3, 0xF860}, {1, 1, 0xF821},
               {2, 1, 0xF822}, {2, 2, 0xF842}, {3, 0, 0xF803}, {3, 1, 0xF823}};
  for (const Case &c : cases) {
    Pick(c.menu, c.item);
    EXPECT_EQ(Picks(), std::vector<uint16_t>{c.number}) << c.menu << "/" << c.item;
  }
  // The last menu's box is moved left to fit the screen, and still picks right.
  int x, y;
  ASSERT_TRUE(host::MenuItemPosition(3, 0, x, y));
  EXPECT_LT(x, 800);
  EXPECT_FALSE(host::MenuTitlePosition(4, x, y));
  EXPECT_FALSE(host::MenuItemPosition(0, 4, x, y));
}

TEST_F(MenusTest, ReleasedAnywhereElseGivesMenuNull) {
  int tx, ty, ix, iy;
  ASSERT_TRUE(host::MenuTitlePosition(2, tx, ty));
  ASSERT_TRUE(host::MenuItemPosition(2, 0, ix, iy));
  struct Case {
    int x, y;
  } elsewhere[] = {{tx, ty}, {700, 5}, {700, 500}, {ix, iy + 200}};
  for (const Case &c : elsewhere) {
    Press(tx, ty, host::Button::Right);
    MoveTo(ix, iy);  // over an item on the way
    Release(c.x, c.y, host::Button::Right);
    EXPECT_EQ(Picks(), std::vector<uint16_t>{MENUNULL}) << c.x << "," << c.y;
  }
}

TEST_F(MenusTest, GhostedItemsAndMenusCannotBePicked) {
  OffMenu(main, 0xF822);  // Changes, item 1
  Pick(2, 1);
  EXPECT_EQ(Picks(), std::vector<uint16_t>{MENUNULL});
  Key('y', true);
  EXPECT_TRUE(Picks().empty());
  Pick(2, 2);  // its neighbours still work
  EXPECT_EQ(Picks(), std::vector<uint16_t>{0xF842});
  OnMenu(main, 0xF822);
  Pick(2, 1);
  EXPECT_EQ(Picks(), std::vector<uint16_t>{0xF822});
  // A whole menu: item NOITEM.
  OffMenu(main, 0xF800 | (NOITEM << 5) | 1);
  Pick(1, 0);
  Key('+', true);
  EXPECT_EQ(Picks(), std::vector<uint16_t>{MENUNULL});
  OnMenu(main, 0xF800 | (NOITEM << 5) | 1);
  Key('+', true);
  EXPECT_EQ(Picks(), std::vector<uint16_t>{0xF801});
}

TEST_F(MenusTest, ShortcutsPickWithRightAmigaInEitherCase) {
  struct Case {
    char key;
    bool ramiga, released;
    std::vector<uint16_t> picks;
  } cases[] = {
      {'q', true, false, {0xF860}},   {'Q', true, false, {0xF860}},
      {'s', true, false, {0xF840}},   {'x', true, false, {0xF803}},
      {'\\', true, false, {0xF823}},  {'q', false, false, {}},
      {'q', true, true, {}},          {'k', true, false, {}},
  };
  for (const Case &c : cases) {
    Key(c.key, c.ramiga, c.released);
    EXPECT_EQ(Picks(), c.picks) << c.key;
  }
}

// A window without menus (the information window) lends the right button and
// the shortcuts to the frontmost window that has a strip, which becomes active; a
// window with a strip of its own keeps using it.
TEST_F(MenusTest, AWindowWithoutMenusUsesTheFrontmostStrip) {
  int tx, ty, ix, iy;
  ASSERT_TRUE(host::MenuTitlePosition(0, tx, ty));
  ASSERT_TRUE(host::MenuItemPosition(0, 1, ix, iy));
  Window *other = Open(400, 300, 300, 200, 0x120E | WFLG_ACTIVATE, 0x30A);
  Key('q', true);
  EXPECT_EQ(Picks(), std::vector<uint16_t>{0xF860});
  EXPECT_TRUE(Take(other).empty());
  ActivateWindow(other);
  Press(tx, ty, host::Button::Right);
  MoveTo(ix, iy);
  Release(ix, iy, host::Button::Right);
  EXPECT_EQ(Picks(), std::vector<uint16_t>{0xF820});
  EXPECT_TRUE(Take(other).empty());
  TestStrip own{{{"Own", {{"Quit", 'Q'}}}}};
  ASSERT_TRUE(SetMenuStrip(other, own.First()));
  ActivateWindow(other);
  Key('q', true);
  EXPECT_TRUE(Picks().empty());
  EXPECT_EQ(Take(other).size(), 1u);
  ClearMenuStrip(other);
  CloseWindow(other);
}

TEST_F(MenusTest, WithNoStripAnywhereNothingIsPicked) {
  ClearMenuStrip(main);
  Press(40, 5, host::Button::Right);
  Release(40, 30, host::Button::Right);
  Key('q', true);
  EXPECT_TRUE(Take(main).empty());
  ASSERT_TRUE(SetMenuStrip(main, strip.First()));
}

// While held, the strip covers the title bar, the items cover what is below them,
// the item under the pointer is complemented; letting go shows the screen again.
TEST_F(MenusTest, HeldStripShowsOverTheScreenAndGoesAway) {
  int tx, ty, ix, iy;
  ASSERT_TRUE(host::MenuTitlePosition(0, tx, ty));
  ASSERT_TRUE(host::MenuItemPosition(0, 3, ix, iy));
  const int margin = ix + 50;  // right of the label, left of the shortcut
  SetAPen(main->RPort, 1);
  RectFill(main->RPort, 4, 11, 340, 260);
  uint32_t under = host::ScreenPixel(margin, iy);
  uint32_t bar = host::ScreenPixel(700, 3);
  Press(tx, ty, host::Button::Right);
  uint32_t paper = host::ScreenPixel(margin, iy);
  EXPECT_NE(paper, under);
  MoveTo(ix, iy);
  uint32_t lit = host::ScreenPixel(margin, iy);
  EXPECT_NE(lit, paper);
  MoveTo(ix, iy - 9);  // the item above: this one goes back
  EXPECT_EQ(host::ScreenPixel(margin, iy), paper);
  // Drawing under the open menu stays under it.
  SetAPen(main->RPort, 4);
  RectFill(main->RPort, 4, 11, 340, 260);
  EXPECT_EQ(host::ScreenPixel(margin, iy), paper);
  Release(700, 500, host::Button::Right);
  EXPECT_EQ(host::ScreenPixel(margin, iy), host::WindowPixel(main, margin, iy - 20));
  EXPECT_EQ(host::ScreenPixel(700, 3), bar);
  EXPECT_EQ(Picks(), std::vector<uint16_t>{MENUNULL});
}

TEST_F(MenusTest, GhostingDimsTheLabel) {
  int tx, ty, ix, iy;
  ASSERT_TRUE(host::MenuTitlePosition(2, tx, ty));
  ASSERT_TRUE(host::MenuItemPosition(2, 1, ix, iy));
  auto inked = [&]() {
    Press(tx, ty, host::Button::Right);
    uint32_t paper = host::ScreenPixel(ix + 50, iy);
    int count = 0;
    for (int y = iy - 4; y <= iy + 4; ++y)
      for (int x = ix - 100; x < ix + 100; ++x) count += host::ScreenPixel(x, y) != paper;
    Release(tx, ty, host::Button::Right);
    Picks();
    return count;
  };
  int enabled = inked();
  OffMenu(main, 0xF822);
  int ghosted = inked();
  EXPECT_GT(enabled, 0);
  EXPECT_GT(ghosted, 0);
  EXPECT_LT(ghosted, enabled * 3 / 4);
}

TEST_F(MenusTest, ClearingTheStripWhileHeldClosesIt) {
  int tx, ty;
  ASSERT_TRUE(host::MenuTitlePosition(0, tx, ty));
  uint32_t bar = host::ScreenPixel(700, 3);
  Press(tx, ty, host::Button::Right);
  ClearMenuStrip(main);
  EXPECT_EQ(host::ScreenPixel(700, 3), bar);
  Release(tx, ty, host::Button::Right);
  EXPECT_TRUE(Picks().empty());
  EXPECT_FALSE(host::MenuTitlePosition(0, tx, ty));
  SetMenuStrip(main, strip.First());
}

TEST(IntuiTextLength, EightPixelsPerCharacter) {
  IntuiText t{3, 0, JAM1, 0, 0, nullptr, "Redraw(Same P)___________", nullptr};
  EXPECT_EQ(IntuiTextLength(&t), 200);
  t.IText = "";
  EXPECT_EQ(IntuiTextLength(&t), 0);
}

}  // namespace

namespace {

// The highlight complements the desktop's colours, whatever the depth: white paper
// turns black, so the item stays readable however the program set its other pens.
TEST(MenuLook, HighlightTurnsPaperBlackOnEveryDepth) {
  for (int depth : {4, 8, 16, 24}) {
    std::string error;
    ASSERT_TRUE(host::CreateScreen(640, 480, depth, error)) << error;
    Window *w = IntuitionTest::OpenDrawing(0, 100);
    TestStrip strip{{{"Project", {{"About", 'A'}, {"Quit", 'Q'}}}}};
    SetMenuStrip(w, strip.First());
    int tx, ty, ix, iy;
    ASSERT_TRUE(host::MenuTitlePosition(0, tx, ty));
    ASSERT_TRUE(host::MenuItemPosition(0, 1, ix, iy));
    IntuitionTest::Press(tx, ty, host::Button::Right);
    EXPECT_EQ(host::ScreenPixel(ix + 50, iy), 0xFFFFFFu) << depth;
    IntuitionTest::MoveTo(ix, iy);
    EXPECT_EQ(host::ScreenPixel(ix + 50, iy), 0x000000u) << depth;
    IntuitionTest::Release(ix, iy, host::Button::Right);
    ClearMenuStrip(w);
    CloseWindow(w);
    host::DestroyScreen();
  }
}

}  // namespace
