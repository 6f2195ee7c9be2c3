// Script lines as a user's hands: menus picked with the right button (by place
// or by the labels they show), shortcuts with Right-Amiga, the start click, the
// size gadget dragged, the close gadget, and the end of a script with
// --exit-after-script.
#include <cstring>

#include "automation.h"
#include "dos.h"
#include "inspect.h"
#include "intuition.h"

#include "tests/host_machine_fixture.h"

namespace {

// Runs script lines against real windows of the layer and reads what arrives at their ports.
// OpenOn opens a window with fixed size limits, Strip supplies two menus, and the MachineScript
// fixture joins them into the program's window. A test queues lines with QueueScript, then Drain
// empties the port into class and code pairs that are compared as a whole, so a surplus message
// fails as surely as a missing one. Some tests open a second, active window without menus, to show
// that start and quit go by the menu strip and not by which window is active.
Window *OpenOn(int left, int top, int width, int height, uint32_t flags, uint32_t idcmp,
               const char *title) {
  NewWindow nw{};
  nw.LeftEdge = static_cast<int16_t>(left);
  nw.TopEdge = static_cast<int16_t>(top);
  nw.Width = static_cast<int16_t>(width);
  nw.Height = static_cast<int16_t>(height);
  nw.IDCMPFlags = idcmp;
  nw.Flags = flags;
  nw.Title = title;
  nw.MinWidth = 100;
  nw.MinHeight = 75;
  nw.MaxWidth = 640;
  nw.MaxHeight = 480;
  nw.Type = PUBLICSCREEN;
  return OpenWindow(&nw);
}

// Two menus laid out as the program lays out its own: items 9 pixels apart, each
// with a shortcut.
struct Strip {
  struct Entry {
    const char *label;
    char key;
  };
  static constexpr int kItemWidth = 200;
  Menu menus[2]{};
  MenuItem items[2][3]{};
  IntuiText texts[2][3]{};

  // Menus, items and texts point at each other inside this object, so a copy would still lead into
  // the original; it has to stay in place while a window uses it.
  Strip() {
    const char *titles[2] = {"Project", "Count"};
    const Entry entries[2][3] = {{{"About", '?'}, {"Save", 'S'}, {"Quit", 'Q'}},
                                 {{"Up", 'u'}, {"Down", 'd'}, {nullptr, 0}}};
    for (int m = 0; m < 2; ++m) {
      // A null label marks the unused third place, so Count gets two items.
      int count = entries[m][2].label ? 3 : 2;
      for (int i = 0; i < count; ++i) {
        texts[m][i] = IntuiText{1, 0, JAM1, 0, 0, nullptr, entries[m][i].label, nullptr};
        MenuItem &it = items[m][i];
        it.TopEdge = static_cast<int16_t>(9 * i);
        it.Width = kItemWidth;
        it.Height = 9;
        it.Flags = ITEMTEXT | COMMSEQ | ITEMENABLED | HIGHCOMP;
        it.ItemFill = &texts[m][i];
        it.Command = entries[m][i].key;
        it.NextItem = i + 1 < count ? &items[m][i + 1] : nullptr;
      }
      Menu &menu = menus[m];
      menu.LeftEdge = static_cast<int16_t>(20 + m * kItemWidth);
      // Eight pixels a character with two characters of margin: Project gives 8 * 9 = 72, Count 8
      // * 7 = 56.
      menu.Width = static_cast<int16_t>(8 * (std::strlen(titles[m]) + 2));
      menu.Height = 9;
      menu.Flags = MENUENABLED;
      menu.MenuName = titles[m];
      menu.FirstItem = &items[m][0];
      menu.NextMenu = m == 0 ? &menus[1] : nullptr;
    }
  }
  Menu *First() { return &menus[0]; }
};

struct Received {
  uint32_t cls;
  uint16_t code;
  bool operator==(const Received &) const = default;
};

std::vector<Received> Drain(Window *w) {
  std::vector<Received> got;
  // PendingMessages is asked first because GetMsg on an empty port runs the layer, which could
  // bring in more. Class and code are copied before the reply, which frees the message.
  while (host::PendingMessages(w->UserPort) > 0) {
    auto *m = reinterpret_cast<IntuiMessage *>(GetMsg(w->UserPort));
    got.push_back({m->Class, m->Code});
    ReplyMsg(&m->ExecMessage);
  }
  return got;
}

class MachineScript : public HeadlessMachine {
 protected:
  void OpenProgramWindow() {
    window = OpenOn(0, 20, 345, 272, 0x20100F | WFLG_ACTIVATE,
                               IDCMP_NEWSIZE | IDCMP_MENUPICK | IDCMP_CLOSEWINDOW, "Drawing");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(SetMenuStrip(window, strip.First()));
  }
  // The window goes before the base class is torn down and while strip still exists; its menus are
  // taken off first, as the window refers to them until then.
  void TearDown() override {
    if (window) {
      ClearMenuStrip(window);
      CloseWindow(window);
    }
    HeadlessMachine::TearDown();
  }

  Strip strip;
  Window *window = nullptr;
};

TEST_F(MachineScript, MenusAndShortcutsPickTheirItems) {
  Start("");
  OpenProgramWindow();
  struct Case {
    const char *line;
    uint16_t code;
  };
  // A code holds the menu in its low five bits, the item in the next six and, with no sub-item,
  // ones in the top five: menu 1, item 1 is 0xF800 | 1 << 5 | 1 = 0xF821. Shortcuts ignore case
  // both ways (s finds S, U finds u), and spaces around the slash of a name are dropped.
  const Case cases[] = {
      {"menu 0 0", 0xF800},           {"menu 0 2", 0xF840},          {"menu 1 1", 0xF821},
      {"key ramiga+s", 0xF820},       {"key ramiga+U", 0xF801},      {"key ramiga+q", 0xF840},
      {"menu Project/About", 0xF800}, {"menu Project/Quit", 0xF840}, {"menu Count / Down", 0xF821},
  };
  for (const Case &c : cases) {
    host::QueueScript(c.line);
    EXPECT_EQ(Drain(window), (std::vector<Received>{{IDCMP_MENUPICK, c.code}})) << c.line;
  }
  // Without Right-Amiga a key is only a key; a menu that is not there picks nothing.
  host::QueueScript("key s\nmenu 5 0\nmenu 1 7\n");
  EXPECT_EQ(Drain(window), (std::vector<Received>{{IDCMP_MENUPICK, MENUNULL}}))
      << "an item that is not there closes the menu without a choice";
}

// A name the strip does not show picks nothing and says which name it lacks.
TEST_F(MachineScript, AMenuNameNotShownPicksNothing) {
  Start("");
  OpenProgramWindow();
  const struct {
    const char *line, *said;
  } cases[] = {
      {"menu Edit/About", "the active window has no menu \"Edit\""},
      {"menu Project/Save Image", "the menu \"Project\" has no item \"Save Image\""},
      {"menu project/about", "the active window has no menu \"project\""},
  };
  for (const auto &c : cases) {
    testing::internal::CaptureStderr();
    host::QueueScript(c.line);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(c.said), std::string::npos) << c.line;
    // A missing item given by place sends MENUNULL; a missing name sends no message at all. Unlike
    // shortcuts, names must match in case, as project/about shows.
    EXPECT_TRUE(Drain(window).empty()) << c.line;
  }
}

// The start click lands in the middle of the inner area of the window with the
// menus, whichever window is active: 345 x 272 at (0, 20) is 323 x 251 inside
// from (4, 31).
TEST_F(MachineScript, StartClicksInTheMiddleOfTheWindowWithTheMenus) {
  Start("");
  window = OpenOn(0, 20, 345, 272, 0x20100F, IDCMP_MOUSEBUTTONS, "Drawing");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(SetMenuStrip(window, strip.First()));
  // Info is active and asks for mouse buttons too, so a click that went by the active window would
  // show up in its port.
  Window *info = OpenOn(400, 20, 200, 100, 0x0F | WFLG_ACTIVATE, IDCMP_MOUSEBUTTONS, "Info");
  ASSERT_NE(info, nullptr);
  host::QueueScript("start");
  int x = 0, y = 0;
  host::PointerPosition(x, y);
  // Half of 323 is 161 and half of 251 is 125, both rounded down; with the left border of 4 and
  // the top border of 11 the click is at (165, 156).
  EXPECT_EQ(x, 4 + 161);
  EXPECT_EQ(y, 20 + 11 + 125);
  EXPECT_EQ(Drain(window), (std::vector<Received>{{IDCMP_MOUSEBUTTONS, SELECTDOWN},
                                                  {IDCMP_MOUSEBUTTONS, SELECTUP}}));
  EXPECT_TRUE(Drain(info).empty());
  // TearDown closes just the fixture's own window, so a second one is closed by the test.
  CloseWindow(info);
}

TEST_F(MachineScript, ResizeDragsTheSizeGadgetToTheAskedSize) {
  Start("");
  OpenProgramWindow();
  host::QueueScript("resize 400 300");
  EXPECT_EQ(window->Width, 400);
  EXPECT_EQ(window->Height, 300);
  // The whole drag ends in one message, however far the pointer moved.
  EXPECT_EQ(Drain(window), (std::vector<Received>{{IDCMP_NEWSIZE, 0}}));
  host::QueueScript("resize 50 40");  // below the window's minimum of 100 x 75
  EXPECT_EQ(window->Width, 100);
  EXPECT_EQ(window->Height, 75);
  EXPECT_EQ(Drain(window), (std::vector<Received>{{IDCMP_NEWSIZE, 0}}));
}

TEST_F(MachineScript, QuitIsTheCloseGadgetOfTheWindowWithTheMenus) {
  Start("");
  OpenProgramWindow();
  Window *info = OpenOn(400, 20, 200, 100, 0x0F | WFLG_ACTIVATE, IDCMP_CLOSEWINDOW,
                                   "Info");
  ASSERT_NE(info, nullptr);
  // Info is active and listens for IDCMP_CLOSEWINDOW as well, yet the request must go to the
  // window with the menus.
  host::QueueScript("quit");
  EXPECT_EQ(Drain(window), (std::vector<Received>{{IDCMP_CLOSEWINDOW, 0}}));
  EXPECT_TRUE(Drain(info).empty());
  CloseWindow(info);
}

TEST_F(MachineScript, AfterTheScriptEveryWaitAsksOnceForTheWindowsToClose) {
  Start("wait 2\nmove 5 5\n", host::ClockMode::Fast, true);
  OpenProgramWindow();
  Delay(1);
  Delay(1);
  // The second tick ends "wait 2" and applies the move, which was the last line.
  EXPECT_TRUE(host::ScriptDone());
  EXPECT_EQ(host::PendingMessages(window->UserPort), 0) << "the last line came in that wait";
  Delay(1);
  EXPECT_EQ(host::PendingMessages(window->UserPort), 1);
  Delay(1);
  MsgPort *port = host::CreatePrivatePort();
  // Each poll of an empty port runs the layer, so these are 20 more chances to ask a second time.
  for (int i = 0; i < 20; ++i) GetMsg(port);  // a busy wait on another port
  EXPECT_EQ(host::PendingMessages(window->UserPort), 1) << "one request while it is unread";
  EXPECT_EQ(Drain(window), (std::vector<Received>{{IDCMP_CLOSEWINDOW, 0}}));
  // Once the request has been read, the next wait asks again, so a program that ignored the first
  // one still gets another.
  Delay(1);
  EXPECT_EQ(Drain(window), (std::vector<Received>{{IDCMP_CLOSEWINDOW, 0}}));
  host::DeletePrivatePort(port);
}

}  // namespace
