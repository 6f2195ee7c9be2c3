// Script lines as a user's hands: menus picked with the right button, shortcuts
// with Right-Amiga, the size gadget dragged, the close gadget, and the end of a
// script with --exit-after-script.
#include "host/dos.h"
#include "tests/host_machine_fixture.h"
#include "tests/test_host_intuition_fixture.h"

namespace {

struct Received {
  uint32_t cls;
  uint16_t code;
  bool operator==(const Received &) const = default;
};

std::vector<Received> Drain(Window *w) {
  std::vector<Received> got;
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
    window = IntuitionTest::Open(0, 20, 345, 272, 0x20100F | WFLG_ACTIVATE,
                               IDCMP_NEWSIZE | IDCMP_MENUPICK | IDCMP_CLOSEWINDOW, "Drawing");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(SetMenuStrip(window, strip.First()));
  }
  void TearDown() override {
    if (window) {
      ClearMenuStrip(window);
      CloseWindow(window);
    }
    HeadlessMachine::TearDown();
  }

  TestStrip strip{{{"Project", {{"About", '?'}, {"Save", 'S'}, {"Quit", 'Q'}}},
                   {"Count", {{"Up", 'u'}, {"Down", 'd'}}}}};
  Window *window = nullptr;
};

TEST_F(MachineScript, MenusAndShortcutsPickTheirItems) {
  Start("");
  OpenProgramWindow();
  struct Case {
    const char *line;
    uint16_t code;
  };
  const Case cases[] = {
      {"menu 0 0", 0xF800}, {"menu 0 2", 0xF840},     {"menu 1 1", 0xF821},
      {"key ramiga+s", 0xF820}, {"key ramiga+U", 0xF801}, {"key ramiga+q", 0xF840},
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

TEST_F(MachineScript, ResizeDragsTheSizeGadgetToTheAskedSize) {
  Start("");
  OpenProgramWindow();
  host::QueueScript("resize 400 300");
  EXPECT_EQ(window->Width, 400);
  EXPECT_EQ(window->Height, 300);
  EXPECT_EQ(Drain(window), (std::vector<Received>{{IDCMP_NEWSIZE, 0}}));
  host::QueueScript("resize 50 40");  // below the window's minimum of 100 x 75
  EXPECT_EQ(window->Width, 100);
  EXPECT_EQ(window->Height, 75);
  EXPECT_EQ(Drain(window), (std::vector<Received>{{IDCMP_NEWSIZE, 0}}));
}

TEST_F(MachineScript, QuitIsTheCloseGadgetOfTheWindowWithTheMenus) {
  Start("");
  OpenProgramWindow();
  Window *info = IntuitionTest::Open(400, 20, 200, 100, 0x0F | WFLG_ACTIVATE, IDCMP_CLOSEWINDOW,
                                   "Info");
  ASSERT_NE(info, nullptr);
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
  EXPECT_TRUE(host::ScriptDone());
  EXPECT_EQ(host::PendingMessages(window->UserPort), 0) << "the last line came in that wait";
  Delay(1);
  EXPECT_EQ(host::PendingMessages(window->UserPort), 1);
  Delay(1);
  MsgPort *port = host::CreatePrivatePort();
  for (int i = 0; i < 20; ++i) GetMsg(port);  // a busy wait on another port
  EXPECT_EQ(host::PendingMessages(window->UserPort), 1) << "one request while it is unread";
  EXPECT_EQ(Drain(window), (std::vector<Received>{{IDCMP_CLOSEWINDOW, 0}}));
  Delay(1);
  EXPECT_EQ(Drain(window), (std::vector<Received>{{IDCMP_CLOSEWINDOW, 0}}));
  host::DeletePrivatePort(port);
}

}  // namespace
