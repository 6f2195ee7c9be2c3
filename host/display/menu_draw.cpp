// How a menu strip looks: the titles in the bar, the open menu's items with their
// shortcuts, disabled entries ghosted and the item under the pointer complemented.
#include <cstring>

#include "cybergraphics.h"
#include "internal.h"
#include "screen.h"

namespace host {
namespace {

constexpr uint32_t kPaper = 2, kInk = 1;
constexpr char kAmigaKeySign = '\x80';

void Fill(RastPort *rp, int x0, int y0, int x1, int y1) {
  if (x1 >= x0 && y1 >= y0) RectFill(rp, x0, y0, x1, y1);
}

// A box in a bitmap that shows at origin on the screen.
Box Local(const Box &b, const Box &origin) {
  return {b.left - origin.left, b.top - origin.top, b.right - origin.left, b.bottom - origin.top};
}

// Disabled entries: every other pixel becomes the paper again, a grey-looking veil.
void Ghost(RastPort *rp, const Box &b) {
  SetDrMd(rp, JAM1);
  SetAPen(rp, kPaper);
  for (int y = b.top; y < b.bottom; ++y)
    for (int x = b.left + ((y - b.top) & 1); x < b.right; x += 2) WritePixel(rp, x, y);
}

// The complement of the desktop's own two planes (and of every gun on true-colour
// screens): white paper turns black and blue ink grey, readable on any depth, where
// complementing every plane would give whatever colours the program put in the
// highest pens.
void Complement(RastPort *rp, const Box &b) {
  bool pens = ScreenDepth() <= 8;
  SetDrMd(rp, JAM1);
  for (int y = b.top; y < b.bottom; ++y) {
    for (int x = b.left; x < b.right; ++x) {
      if (pens) {
        SetAPen(rp, static_cast<uint32_t>(ReadPixel(rp, x, y)) ^ 3);
        WritePixel(rp, x, y);
      } else {
        WriteRGBPixel(rp, static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                      ReadRGBPixel(rp, static_cast<uint16_t>(x), static_cast<uint16_t>(y)) ^ 0xFFFFFF);
      }
    }
  }
}

void DrawLabel(RastPort *rp, const IntuiText *text, int x, int y) {
  for (; text; text = text->NextText) {
    if (!text->IText) continue;
    SetAPen(rp, text->FrontPen);
    SetBPen(rp, text->BackPen);
    SetDrMd(rp, text->DrawMode);
    Move(rp, x + text->LeftEdge, y + text->TopEdge + 7);
    Text(rp, text->IText, static_cast<uint32_t>(std::strlen(text->IText)));
  }
  SetDrMd(rp, JAM1);
}

void DrawItem(RastPort *rp, const Menu *menu, const MenuItem *item, const Box &b) {
  const IntuiText *text =
      (item->Flags & ITEMTEXT) ? static_cast<const IntuiText *>(item->ItemFill) : nullptr;
  DrawLabel(rp, text, b.left, b.top);
  if (item->Flags & COMMSEQ) {
    const char keys[2] = {kAmigaKeySign, item->Command};
    SetAPen(rp, text ? text->FrontPen : kInk);
    Move(rp, b.right - 2 * 8 - 4, b.top + 7);
    Text(rp, keys, 2);
  }
  if (!ItemPickable(menu, item)) Ghost(rp, b);
}

}  // namespace

void DrawMenuBar(MenuView &view) {
  RastPort *rp = &view.barRp;
  int width = ScreenWidth();
  SetDrMd(rp, JAM1);
  SetAPen(rp, kPaper);
  Fill(rp, 0, 0, width - 1, kBarHeight - 2);
  SetAPen(rp, kInk);
  Fill(rp, 0, kBarHeight - 1, width - 1, kBarHeight - 1);
  int n = 0;
  for (Menu *m = view.owner->window.MenuStrip; m; m = m->NextMenu, ++n) {
    Box title = TitleBox(m);
    if (title.Empty() || !m->MenuName) continue;
    SetAPen(rp, kInk);
    Move(rp, m->LeftEdge + 4, 7);
    Text(rp, m->MenuName, static_cast<uint32_t>(std::strlen(m->MenuName)));
    Box lit{title.left, 0, title.right, kBarHeight - 1};
    if (!(m->Flags & MENUENABLED)) Ghost(rp, lit);
    if (n == view.menu) Complement(rp, lit);
  }
}

void DrawItems(MenuView &view, Menu *menu) {
  RastPort *rp = &view.boxRp;
  Box all = Local(view.box, view.box);
  SetDrMd(rp, JAM1);
  SetAPen(rp, kPaper);
  Fill(rp, 0, 0, all.right - 1, all.bottom - 1);
  SetAPen(rp, kInk);
  Fill(rp, 0, 0, all.right - 1, 0);
  Fill(rp, 0, all.bottom - 1, all.right - 1, all.bottom - 1);
  Fill(rp, 0, 0, 0, all.bottom - 1);
  Fill(rp, all.right - 1, 0, all.right - 1, all.bottom - 1);
  for (MenuItem *it = menu->FirstItem; it; it = it->NextItem) {
    Box b = ItemBox(menu, it);
    if (!b.Empty()) DrawItem(rp, menu, it, Local(b, view.box));
  }
}

void ComplementItem(MenuView &view, Menu *menu, int item) {
  Box b = ItemBox(menu, NthItem(menu, item));
  Complement(&view.boxRp, Local(b, view.box));
  ComposeBox(b);
}

}  // namespace host
