// The keys and mouse controls beside the menus, as the input handler gives them
// to the window with the menus: the keys that are no shortcut as IDCMP_RAWKEY
// with the modifiers held, the middle button's press and release, the wheel's
// notches over the drawing area, the keypad's * as Multiply's x, and the hint a
// shortcut's key typed without Right-Amiga gives.
#include <memory>

#include "inspect.h"
#include "status.h"

#include "tests/status_lines.h"
#include "tests/test_host_intuition_fixture.h"

namespace {

using Messages = std::vector<std::pair<uint32_t, uint16_t>>;

class KeysTest : public IntuitionTest {
 public:
  TestStrip strip{{{"Changes", {{"Zoom", 'Z'}, {"Magnify", 'U'}}},
                   {"Power", {{"Multiply Increment Size by 10", 'x'}}}}};
  Window *main = nullptr;
  Window *info = nullptr;

  void SetUp() override {
    IntuitionTest::SetUp();
    info = Open(400, 300, 300, 200, 0x120E, IDCMP_CLOSEWINDOW, "Info");
    main = Open(0, 20, 345, 272, 0x20120F, 0x70A, "  Exploring");
    ASSERT_TRUE(SetMenuStrip(main, strip.First()));
    ActivateWindow(info);  // as start-up leaves it
  }
  void TearDown() override {
    ClearMenuStrip(main);
    CloseWindow(main);
    CloseWindow(info);
    IntuitionTest::TearDown();
  }
  static void Raw(uint8_t code, uint16_t qualifier, bool released = false) {
    host::InputEvent e{host::InputKind::Key};
    e.rawKey = static_cast<uint8_t>(code | (released ? host::kKeyReleased : 0));
    e.qualifier = qualifier;
    host::HandleInput(e);
  }
  static void Button(host::InputKind kind, int x, int y, host::Button b, uint16_t q) {
    host::InputEvent e{kind};
    e.x = x;
    e.y = y;
    e.button = b;
    e.qualifier = q;
    host::HandleInput(e);
  }
  static void Wheel(int x, int y, int notches) {
    host::InputEvent e{host::InputKind::Wheel};
    e.x = x;
    e.y = y;
    e.wheel = notches;
    host::HandleInput(e);
  }
  Messages Taken() {
    Messages got;
    for (const Got &g : Take(main)) got.push_back({g.cls, g.code});
    return got;
  }
};

// Each goes once, as it goes down, with the modifiers held, to the window with
// the menus even while the information window is the active one.
TEST_F(KeysTest, KeysThatAreNoShortcutGoAsRawKeys) {
  for (uint8_t code : {RAWKEY_ESCAPE, RAWKEY_HOME, RAWKEY_LEFT, RAWKEY_F2, RAWKEY_MOUSE_BACK}) {
    SCOPED_TRACE(code);
    ActivateWindow(info);
    Raw(code, IEQUALIFIER_LALT);
    Raw(code, IEQUALIFIER_LALT, true);
    auto *m = reinterpret_cast<IntuiMessage *>(GetMsg(main->UserPort));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Class, IDCMP_RAWKEY);
    EXPECT_EQ(m->Code, code);
    EXPECT_EQ(m->Qualifier, IEQUALIFIER_LALT);
    ReplyMsg(&m->ExecMessage);
    EXPECT_TRUE(Taken().empty()) << "the release sends nothing";
  }
  Raw(0x67, 0);  // Right-Amiga alone
  EXPECT_TRUE(Taken().empty());
  EXPECT_TRUE(Take(info).empty());
}

TEST_F(KeysTest, AWindowThatDidNotAskGetsNoRawKeys) {
  ClearMenuStrip(main);
  Window *plain = Open(0, 20, 345, 272, 0x20120F, 0x30A, "plain");
  ASSERT_TRUE(SetMenuStrip(plain, strip.First()));
  Raw(RAWKEY_HOME, 0);
  EXPECT_TRUE(Take(plain).empty());
  ClearMenuStrip(plain);
  CloseWindow(plain);
  ASSERT_TRUE(SetMenuStrip(main, strip.First()));
}

TEST_F(KeysTest, TheKeypadsStarIsMultiply) {
  Key('*', true);
  EXPECT_EQ(Taken(), (Messages{{IDCMP_MENUPICK, 0xF801}}));
}

// A shortcut's key without Right-Amiga does nothing but say how shortcuts are
// typed; a key that is no shortcut says nothing.
TEST_F(KeysTest, AShortcutsKeyAloneGivesTheHint) {
  std::vector<std::string> lines;
  host::SetBackend(std::make_unique<StatusLines>(&lines));
  Key('u', false);
  host::Pump();
  Key('k', false);
  host::Pump();
  host::SetBackend(nullptr);
  EXPECT_TRUE(Taken().empty());
  EXPECT_EQ(lines, std::vector<std::string>{"U is the shortcut of Magnify: type it with "
                                            "Right-Amiga held (right Ctrl, right Alt or Menu)"});
}

// The middle button's press inside the window and its release anywhere go to
// that window; the left button's messages carry the modifiers held.
TEST_F(KeysTest, ButtonsCarryTheirModifiers) {
  const int x = SX(main, 100), y = SY(main, 100);
  Button(host::InputKind::ButtonDown, x, y, host::Button::Middle, IEQUALIFIER_LSHIFT);
  Button(host::InputKind::Move, 700, 500, host::Button::Middle, 0);
  Button(host::InputKind::ButtonUp, 700, 500, host::Button::Middle, 0);
  Button(host::InputKind::ButtonDown, x, y, host::Button::Left, IEQUALIFIER_CONTROL);
  Button(host::InputKind::ButtonUp, x, y, host::Button::Left, 0);
  std::vector<uint16_t> qualifiers;
  Messages codes;
  while (auto *m = reinterpret_cast<IntuiMessage *>(GetMsg(main->UserPort))) {
    codes.push_back({m->Class, m->Code});
    qualifiers.push_back(m->Qualifier);
    ReplyMsg(&m->ExecMessage);
  }
  EXPECT_EQ(codes, (Messages{{IDCMP_MOUSEBUTTONS, MIDDLEDOWN},
                             {IDCMP_MOUSEBUTTONS, MIDDLEUP},
                             {IDCMP_MOUSEBUTTONS, SELECTDOWN},
                             {IDCMP_MOUSEBUTTONS, SELECTUP}}));
  EXPECT_EQ(qualifiers, (std::vector<uint16_t>{IEQUALIFIER_LSHIFT, 0, IEQUALIFIER_CONTROL, 0}));
  Button(host::InputKind::ButtonDown, SX(main, 100), SY(main, 3), host::Button::Middle, 0);
  Button(host::InputKind::ButtonUp, SX(main, 100), SY(main, 3), host::Button::Middle, 0);
  EXPECT_TRUE(Taken().empty()) << "the title bar is no place for the middle button";
}

// A notch each, over the drawing area only, whichever window is active.
TEST_F(KeysTest, TheWheelsNotchesGoToTheDrawingArea) {
  Wheel(SX(main, 100), SY(main, 100), -2);
  Wheel(SX(main, 100), SY(main, 100), 1);
  Wheel(SX(main, 100), SY(main, 5), 1);  // the title bar
  Wheel(600, 500, 1);                    // the information window
  EXPECT_EQ(Taken(), (Messages{{IDCMP_RAWKEY, RAWKEY_WHEEL_AWAY},
                               {IDCMP_RAWKEY, RAWKEY_WHEEL_AWAY},
                               {IDCMP_RAWKEY, RAWKEY_WHEEL_TOWARDS}}));
  EXPECT_TRUE(Take(info).empty());
}

}  // namespace
