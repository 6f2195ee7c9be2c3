// The menu strip: its layout in the screen font, and the number every item sends
// when it is picked with the right button or with its Right-Amiga key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation.h"
#include "dos.h"
#include "inspect.h"
#include "test_display_machine.h"

#include "display/menus.h"
#include "input/messages.h"

namespace {

// What one menu should look like. items, labels and keys run in parallel: entry i of each
// describes the same item, and character i of keys is its Right-Amiga key. The pointers lead to
// the program's own menu structures, so the tests see whatever the display code has filled in.
struct MenuCase {
  Menu *menu;
  const char *title;
  int left, width, itemWidth;
  std::vector<MenuItem *> items;
  std::vector<const char *> labels;
  const char *keys;
};

// With the 8-pixel font every measured character is 8 pixels wide.
std::vector<MenuCase> Strip() {
  // Each menu after the first starts where the item widths of those before it add up to: 200, 200
  // + 176 = 376 and 376 + 152 = 528. The first menu's own offset of 20 does not enter the sum. The
  // last key of the fourth menu is a single backslash, escaped here.
  return {
      {&ProjMenu, "Project", 20, 9 * 8, 25 * 8,
       {&MI11, &MI12, &MI13, &MI14, &MI15, &MI16, &MI17},
       {"About", "Redraw(Same P)", "Save Image (bmp)", "Save Image (iff)", "Save Parm",
        "Load Parm", "Quit"},
       "APSILNQ"},
      {&CountMenu, "Maximum Count", 25 * 8, 15 * 8, 22 * 8,
       {&MI31, &MI32, &MI33, &MI34},
       {"Increase by 8", "Decrease by 8", "Double", "Halve"},
       "+-DH"},
      {&ChangeMenu, "Changes", 25 * 8 + 22 * 8, 10 * 8, 19 * 8,
       {&MI41, &MI42, &MI43, &MI44, &MI45, &MI46, &MI47},
       {"Zoom", "Restore", "Power Down", "Power Up", "Magnify", "Reduce", "Palette"},
       "ZR><UEY"},
      {&PowerMenu, "Fractional Power", 25 * 8 + 22 * 8 + 19 * 8, 21 * 8, 38 * 8,
       {&MI21, &MI22, &MI23, &MI24, &MI25, &MI26},
       {"Set Increment Size to 0.1", "Set Increment Size to 0", "Divide Increment Size by 10",
        "Multiply Increment Size by 10", "Increment Fraction by Size",
        "Decrement Fraction by Size"},
       ".0/x^\\"},
  };
}

// The next message of the drawing window, once the layer has run the input.
bool NextPick(uint32_t &cls, uint16_t &code) {
  // Waits at most 200 ticks, so a pick that never arrives fails the test instead of hanging it.
  for (int tick = 0; tick < 200 && host::PendingMessages(IntPort) == 0; ++tick) Delay(1);
  auto *msg = reinterpret_cast<IntuiMessage *>(GetMsg(IntPort));
  if (!msg) return false;
  // The fields are copied before the reply, because after ReplyMsg the message belongs to its
  // sender again.
  cls = msg->Class;
  code = msg->Code;
  ReplyMsg(&msg->ExecMessage);
  return true;
}

// Queues one line of input and takes one message for it, so picks and expected numbers stay in
// step when this is called in a loop.
void ExpectPick(const std::string &line, uint16_t number) {
  SCOPED_TRACE(line);
  host::QueueScript(line);
  uint32_t cls = 0;
  uint16_t code = 0;
  ASSERT_TRUE(NextPick(cls, code));
  EXPECT_EQ(cls, IDCMP_MENUPICK);
  EXPECT_EQ(code, number);
}

}  // namespace

class DisplayMenus : public DisplayTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start("800x600x8"));
    WindowSet();
    ScreenSet();
    ASSERT_NE(IntWindow, nullptr);
  }
};

TEST_F(DisplayMenus, LayoutInTheScreenFont) {
  EXPECT_EQ(IntWindow->MenuStrip, &ProjMenu);
  EXPECT_EQ(MenVal, 0);
  // Follows the program's own NextMenu links alongside the expected list, so a menu that is
  // missing, extra or out of order shows up; the check after the loop wants the chain to end with
  // the fourth.
  Menu *expectNext = &ProjMenu;
  for (const MenuCase &m : Strip()) {
    SCOPED_TRACE(m.title);
    EXPECT_EQ(m.menu, expectNext);
    EXPECT_STREQ(m.menu->MenuName, m.title);
    EXPECT_EQ(m.menu->LeftEdge, m.left);
    EXPECT_EQ(m.menu->TopEdge, 0);
    EXPECT_EQ(m.menu->Width, m.width);
    // Titles and items are one pixel higher than the 8-pixel font, and the items are stacked at
    // that same step of 9.
    EXPECT_EQ(m.menu->Height, 9);
    EXPECT_EQ(m.menu->Flags, 0x0101);
    EXPECT_EQ(m.menu->FirstItem, m.items[0]);
    expectNext = m.menu->NextMenu;
    for (size_t i = 0; i < m.items.size(); ++i) {
      MenuItem *item = m.items[i];
      SCOPED_TRACE(m.labels[i]);
      EXPECT_EQ(item->NextItem, i + 1 < m.items.size() ? m.items[i + 1] : nullptr);
      EXPECT_EQ(item->LeftEdge, 0);
      EXPECT_EQ(item->TopEdge, 9 * static_cast<int>(i));
      EXPECT_EQ(item->Width, m.itemWidth);
      EXPECT_EQ(item->Height, 9);
      EXPECT_EQ(item->Flags, 0x0056);
      EXPECT_EQ(item->Command, m.keys[i]);
      EXPECT_EQ(item->SubItem, nullptr);
      auto *text = static_cast<IntuiText *>(item->ItemFill);
      ASSERT_NE(text, nullptr);
      EXPECT_STREQ(text->IText, m.labels[i]);
      EXPECT_EQ(text->FrontPen, 3);
      EXPECT_EQ(text->BackPen, 0);
      EXPECT_EQ(text->DrawMode, JAM1);
      EXPECT_EQ(text->ITextFont, nullptr);
    }
  }
  EXPECT_EQ(expectNext, nullptr);
}

// A menu number holds the menu in its low five bits, the item in the next six and the subitem in
// the top five, where all ones (0xF800) means none. Quit, item 6 of menu 0, is 0xF800 + 192 =
// 0xF8C0; Halve, item 3 of menu 1, is 0xF861.
TEST_F(DisplayMenus, EveryItemSendsItsNumberWithTheRightButton) {
  std::vector<MenuCase> strip = Strip();
  for (int m = 0; m < 4; ++m)
    for (int i = 0; i < static_cast<int>(strip[m].items.size()); ++i)
      ExpectPick("menu " + std::to_string(m) + " " + std::to_string(i),
                 static_cast<uint16_t>(0xF800 + 32 * i + m));
}

// The key must give the same number as the mouse pick, so the program can treat both alike. The
// key's character is appended as it stands, so Increase by 8 is sent as "key ramiga++".
TEST_F(DisplayMenus, EveryItemSendsItsNumberWithItsKey) {
  std::vector<MenuCase> strip = Strip();
  for (int m = 0; m < 4; ++m)
    for (int i = 0; i < static_cast<int>(strip[m].items.size()); ++i)
      ExpectPick(std::string("key ramiga+") + strip[m].keys[i],
                 static_cast<uint16_t>(0xF800 + 32 * i + m));
}
