// A bare screen for display-side tests: windows opened on it, input given to the
// input handler as the backends give it, and the messages the windows receive.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "internal.h"
#include "intuition.h"
#include "machine.h"
#include "surface.h"

// Each test gets a screen made in SetUp and destroyed in TearDown. The helpers are static because
// they act on the screen the host holds, so tests without the fixture can use them on a screen
// they made themselves. Input helpers hand an event straight to host::HandleInput in screen
// coordinates, which SX and SY give for a window's point. Resulting messages wait at the window's
// port until Take drains them into Got records.
struct Got {
  uint32_t cls;
  uint16_t code;
  int mouseX, mouseY;
};

class IntuitionTest : public ::testing::Test {
 public:
  // Read only when MakeScreen runs: for another depth, destroy the screen, set the field and call
  // MakeScreen again.
  int screenWidth = 800, screenHeight = 600, screenDepth = 8;

  void SetUp() override { MakeScreen(); }
  void TearDown() override { host::DestroyScreen(); }

  // ASSERT_TRUE needs a void function and on failure leaves only this one, not its caller.
  void MakeScreen() {
    std::string error;
    ASSERT_TRUE(host::CreateScreen(screenWidth, screenHeight, screenDepth, error)) << error;
  }

  static Window *Open(int left, int top, int width, int height, uint32_t flags,
                      uint32_t idcmp, const char *title = "Test") {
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
    // The maximum comes from the live screen, so a screen must exist before Open is called.
    nw.MaxWidth = static_cast<uint16_t>(host::ScreenWidth());
    nw.MaxHeight = static_cast<uint16_t>(host::ScreenHeight());
    nw.Type = PUBLICSCREEN;
    return OpenWindow(&nw);
  }

  // The program's drawing window: all gadgets, the four message classes.
  static Window *OpenDrawing(int left = 0, int top = 0, int width = 345, int height = 272) {
    return Open(left, top, width, height, 0x20120F, 0x30A, "  Exploring");
  }

  static void Event(host::InputKind kind, int x, int y, host::Button b = host::Button::Left) {
    host::InputEvent e{kind};
    e.x = x;
    e.y = y;
    e.button = b;
    host::HandleInput(e);
  }
  static void MoveTo(int x, int y) { Event(host::InputKind::Move, x, y); }
  static void Press(int x, int y, host::Button b = host::Button::Left) {
    Event(host::InputKind::ButtonDown, x, y, b);
  }
  static void Release(int x, int y, host::Button b = host::Button::Left) {
    Event(host::InputKind::ButtonUp, x, y, b);
  }
  static void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  static void Key(char shortcut, bool ramiga, bool released = false) {
    host::InputEvent e{host::InputKind::Key};
    // The raw code is 0x20 whatever the shortcut, or 0xA0 on release; only the shortcut field
    // tells keys apart.
    e.rawKey = static_cast<uint8_t>(0x20 | (released ? 0x80 : 0));
    e.shortcut = shortcut;
    e.ramiga = ramiga;
    host::HandleInput(e);
  }

  // Takes every waiting message of the window, answering each.
  static std::vector<Got> Take(Window *w) {
    std::vector<Got> got;
    while (host::PendingMessages(w->UserPort) > 0) {
      auto *m = reinterpret_cast<IntuiMessage *>(GetMsg(w->UserPort));
      EXPECT_EQ(m->IDCMPWindow, w);
      got.push_back({m->Class, m->Code, m->MouseX, m->MouseY});
      // Replied to only after its fields are copied, since a replied message belongs to its sender
      // again.
      ReplyMsg(&m->ExecMessage);
    }
    return got;
  }

  // Screen position of a window-relative point.
  static int SX(Window *w, int x) { return w->LeftEdge + x; }
  static int SY(Window *w, int y) { return w->TopEdge + y; }
};

// A menu strip built as the program builds its own: titles and item widths from
// padded texts, items 9 pixels apart, every item with a shortcut.
struct TestStrip {
  struct Entry {
    const char *label;
    char key;
  };
  std::vector<Menu> menus;
  std::vector<std::vector<MenuItem>> items;
  std::vector<std::vector<IntuiText>> texts;

  TestStrip(const std::vector<std::pair<const char *, std::vector<Entry>>> &layout,
            int itemWidth = 200) {
    // All vectors get their final size before any address in them is taken; growing one later
    // would leave the links dangling. A copied strip would still link into the original.
    menus.resize(layout.size());
    items.resize(layout.size());
    texts.resize(layout.size());
    int left = 20;
    for (size_t m = 0; m < layout.size(); ++m) {
      const auto &entries = layout[m].second;
      items[m].resize(entries.size());
      texts[m].resize(entries.size());
      for (size_t i = 0; i < entries.size(); ++i) {
        texts[m][i] = IntuiText{3, 0, JAM1, 0, 0, nullptr, entries[i].label, nullptr};
        MenuItem &it = items[m][i];
        it = MenuItem{};
        it.TopEdge = static_cast<int16_t>(9 * i);
        it.Width = static_cast<int16_t>(itemWidth);
        it.Height = 9;
        it.Flags = ITEMTEXT | COMMSEQ | ITEMENABLED | HIGHCOMP;
        it.ItemFill = &texts[m][i];
        it.Command = entries[i].key;
        it.NextItem = i + 1 < entries.size() ? &items[m][i + 1] : nullptr;
      }
      Menu &menu = menus[m];
      menu = Menu{};
      menu.LeftEdge = static_cast<int16_t>(left);
      // Two characters wider than the title: "Project" gives 8 * (7 + 2) = 72.
      menu.Width = static_cast<int16_t>(8 * (std::strlen(layout[m].first) + 2));
      menu.Height = 9;
      menu.Flags = MENUENABLED | MIDRAWN;
      menu.MenuName = layout[m].first;
      menu.FirstItem = items[m].empty() ? nullptr : &items[m][0];
      menu.NextMenu = m + 1 < layout.size() ? &menus[m + 1] : nullptr;
      // Titles step by the item width, not their own: 20, 220, 420, 620 by default. A fourth
      // menu's items would reach 820, past an 800-pixel screen.
      left += itemWidth;
    }
  }
  // Needs a layout with at least one menu.
  Menu *First() { return &menus[0]; }
};
