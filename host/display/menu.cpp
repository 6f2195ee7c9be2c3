// Menu strips: attaching them, enabling and disabling items, where titles and items
// show, and the right button's walk through them up to the pick.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "internal.h"
#include "screen.h"

namespace host {
namespace {

constexpr int kBoxPadX = 4, kBoxPadY = 2;

// Packs a pick as menu in bits 0-4, item in bits 5-10 and NOSUB above them. Menu 1, item 2 gives
// 0xF800 | 0x40 | 1 = 0xF841.
uint16_t MenuNumber(int menu, int item) {
  return static_cast<uint16_t>((NOSUB << 11) | (item << 5) | menu);
}

// Counts along the list, so the result is the number NthMenu takes. Row 0 is enough to test, since
// a title box starts at the top of the screen; -1 means x is between or beyond the titles.
int TitleAt(Menu *strip, int x) {
  int n = 0;
  for (Menu *m = strip; m; m = m->NextMenu, ++n)
    if (TitleBox(m).Contains(x, 0)) return n;
  return -1;
}

// Disabled items are counted and found too; TrackMenu rejects them afterwards. Where items
// overlap, the first in the list wins.
int ItemAt(Menu *menu, int x, int y) {
  int n = 0;
  for (MenuItem *it = menu->FirstItem; it; it = it->NextItem, ++n)
    if (ItemBox(menu, it).Contains(x, y)) return n;
  return -1;
}

// Looked up from the owner's strip on each call; view.menu of -1 gives null, as NthMenu refuses
// negative numbers.
Menu *OpenMenu(const MenuView &view) {
  return view.owner ? NthMenu(view.owner->window.MenuStrip, view.menu) : nullptr;
}

void DropBitMap(BitMap *&bm) {
  if (bm) DestroySurfaceBitMap(bm);
  bm = nullptr;
}

// Null when there is no memory for it: the menus (or their items) stay hidden
// this time, and the user is told.
BitMap *MenuBitMap(RastPort &rp, int width, int height) {
  BitMap *bm = CreateSurfaceBitMap(width, height, ScreenDepth());
  if (!bm) ReportShortage("not enough memory to show the menus");
  // InitRastPort resets the whole record, so the bitmap has to be set after it.
  InitRastPort(&rp);
  rp.Layer = nullptr;
  rp.BitMap = bm;
  return bm;
}

// The view is emptied before the old area is composed, or the closing items would still count as
// showing there.
void CloseItems(MenuView &view) {
  Box old = view.box;
  DropBitMap(view.boxBitmap);
  view.box = {};
  view.item = -1;
  ComposeBox(old);
}

void ShowItems(MenuView &view) {
  Menu *menu = OpenMenu(view);
  Box box = menu ? ItemsBox(menu) : Box{};
  if (box.Empty()) return;
  view.boxBitmap = MenuBitMap(view.boxRp, box.Width(), box.Height());
  if (!view.boxBitmap) return;
  // Set before DrawItems, which uses it to turn screen boxes into bitmap positions. When the
  // bitmap could not be had it stays empty, so TrackMenu finds no item.
  view.box = box;
  DrawItems(view, menu);
  ComposeBox(box);
}

// Also serves to redraw the menu already open. view.menu must change before DrawMenuBar, which
// complements the title with that number; with -1 no title is lit and ShowItems opens nothing.
void SwitchMenu(MenuView &view, int menu) {
  CloseItems(view);
  view.menu = menu;
  DrawMenuBar(view);
  ComposeBox({0, 0, ScreenWidth(), kBarHeight});
  ShowItems(view);
}

// Complementing is its own inverse (pen 2 ^ 3 = 1, 1 ^ 3 = 2), so a second pass restores the old
// item. The early return keeps an unchanged item from being flipped back.
void Highlight(MenuView &view, int item) {
  if (item == view.item) return;
  Menu *menu = OpenMenu(view);
  if (view.item >= 0) ComplementItem(view, menu, view.item);
  view.item = item;
  if (item >= 0) ComplementItem(view, menu, item);
}

// The strip changed under an open menu: show it as it is now.
void Refresh(WindowState &ws) {
  MenuView &view = TheDisplay()->menu;
  if (view.owner != &ws) return;
  // This drops the highlight as well, so TrackMenu finds it again from the last pointer position.
  SwitchMenu(view, view.menu);
  const InputState &in = TheDisplay()->input;
  TrackMenu(in.x, in.y);
}

void SetEnabled(Window *window, uint32_t number, bool enabled) {
  WindowState *ws = FindWindow(window);
  if (!ws) return;
  Menu *menu = NthMenu(window->MenuStrip, MENUNUM(static_cast<uint16_t>(number)));
  if (!menu) return;
  uint16_t itemNumber = ITEMNUM(static_cast<uint16_t>(number));
  // A number whose item part is NOITEM addresses the menu itself; otherwise the item's own flag is
  // switched below. The sub-item part is ignored.
  uint16_t *flags = &menu->Flags, bit = MENUENABLED;
  if (itemNumber != NOITEM) {
    MenuItem *item = NthItem(menu, itemNumber);
    if (!item) return;
    flags = &item->Flags;
    bit = ITEMENABLED;
  }
  *flags = enabled ? (*flags | bit) : (*flags & ~bit);
  Refresh(*ws);
}

// Right and bottom are excluded, hence the - 1: edges 10 and 20 give 14. The box comes back so
// that callers can test it for Empty; x and y are written even then.
Box Middle(const Box &b, int &x, int &y) {
  x = (b.left + b.right - 1) / 2;
  y = (b.top + b.bottom - 1) / 2;
  return b;
}

}  // namespace

Menu *NthMenu(Menu *strip, int n) {
  if (n < 0) return nullptr;
  for (Menu *m = strip; m; m = m->NextMenu, --n)
    if (n == 0) return m;
  return nullptr;
}

MenuItem *NthItem(Menu *menu, int n) {
  if (!menu || n < 0) return nullptr;
  for (MenuItem *it = menu->FirstItem; it; it = it->NextItem, --n)
    if (n == 0) return it;
  return nullptr;
}

// Without a width of its own a title gets 8 pixels a character and 8 more: "Edit" is 40 wide. A
// title wholly off the screen gives an empty box.
Box TitleBox(const Menu *menu) {
  int width = menu->Width > 0 ? menu->Width
                              : 8 * static_cast<int>(std::strlen(menu->MenuName ? menu->MenuName : "")) + 8;
  return Intersect({menu->LeftEdge, 0, menu->LeftEdge + width, kBarHeight},
                   {0, 0, ScreenWidth(), kBarHeight});
}

// The items hang below the title; a box that would leave the screen on the right
// moves left until it fits.
Box ItemsBox(const Menu *menu) {
  int right = 0, bottom = 0;
  for (const MenuItem *it = menu->FirstItem; it; it = it->NextItem) {
    right = std::max(right, it->LeftEdge + it->Width);
    bottom = std::max(bottom, it->TopEdge + it->Height);
  }
  if (right <= 0 || bottom <= 0) return {};
  int width = right + 2 * kBoxPadX, height = bottom + 2 * kBoxPadY;
  // A box 108 wide at LeftEdge 600 on a 640-pixel screen starts at 532. If it is wider than the
  // screen, the left edge stays at 0 and the right is cut off.
  int left = std::max(0, std::min<int>(menu->LeftEdge, ScreenWidth() - width));
  return Intersect({left, kBarHeight, left + width, kBarHeight + height},
                   {0, 0, ScreenWidth(), ScreenHeight()});
}

// Item positions count from inside the padding. What sticks out of the items' box is cut, so a hit
// or a highlight cannot reach past it.
Box ItemBox(const Menu *menu, const MenuItem *item) {
  Box box = ItemsBox(menu);
  int left = box.left + kBoxPadX + item->LeftEdge, top = box.top + kBoxPadY + item->TopEdge;
  return Intersect({left, top, left + item->Width, top + item->Height}, box);
}

// A disabled menu makes all its items unpickable, whatever their own flags say.
bool ItemPickable(const Menu *menu, const MenuItem *item) {
  return (menu->Flags & MENUENABLED) && (item->Flags & ITEMENABLED);
}

void ShowMenuStrip(WindowState &owner) {
  MenuView &view = TheDisplay()->menu;
  if (view.owner || !owner.window.MenuStrip) return;
  view.barBitmap = MenuBitMap(view.barRp, ScreenWidth(), kBarHeight);
  if (!view.barBitmap) return;
  // Set only once the bar has its bitmap, so a shortage leaves no menu half open, and before
  // SwitchMenu, whose drawing reads the strip through the owner.
  view.owner = &owner;
  SwitchMenu(view, -1);
  const InputState &in = TheDisplay()->input;
  TrackMenu(in.x, in.y);
}

// In the bar, a gap between titles leaves the open menu as it is and only clears the highlight.
// Below the bar the menu stays open even when the pointer leaves its items.
void TrackMenu(int x, int y) {
  MenuView &view = TheDisplay()->menu;
  if (!view.owner) return;
  if (y < kBarHeight) {
    int menu = TitleAt(view.owner->window.MenuStrip, x);
    if (menu >= 0 && menu != view.menu) SwitchMenu(view, menu);
    Highlight(view, -1);
    return;
  }
  Menu *menu = OpenMenu(view);
  int item = menu && view.box.Contains(x, y) ? ItemAt(menu, x, y) : -1;
  if (item >= 0 && !ItemPickable(menu, NthItem(menu, item))) item = -1;
  Highlight(view, item);
}

void FinishMenu() {
  MenuView &view = TheDisplay()->menu;
  WindowState *owner = view.owner;
  if (!owner) return;
  // Worked out before HideMenu, which resets the view. With no item highlighted the owner still
  // gets a message, with MENUNULL.
  uint16_t code = view.item >= 0 ? MenuNumber(view.menu, view.item) : MENUNULL;
  HideMenu();
  SendIdcmp(*owner, IDCMP_MENUPICK, code);
  // As prompt as a shortcut: the program looks at its ports at the next line end.
  if (code != MENUNULL) ProbeSeesShortcut();
}

void HideMenu() {
  Display *d = TheDisplay();
  if (!d || !d->menu.owner) return;
  MenuView &view = d->menu;
  CloseItems(view);
  DropBitMap(view.barBitmap);
  // Clears the owner before the bar's area is composed, and with it the rastports that still point
  // to the destroyed bitmaps.
  view = MenuView{};
  ComposeBox({0, 0, ScreenWidth(), kBarHeight});
}

// The first pickable match in strip order wins; a disabled item with the same key is passed over
// and the search goes on. number is written only on a match.
const MenuItem *ShortcutItem(WindowState &ws, char key, uint16_t &number) {
  int lower = std::tolower(static_cast<unsigned char>(key));
  int m = 0;
  for (Menu *menu = ws.window.MenuStrip; menu; menu = menu->NextMenu, ++m) {
    int i = 0;
    for (MenuItem *it = menu->FirstItem; it; it = it->NextItem, ++i) {
      bool matches = (it->Flags & COMMSEQ) &&
                     std::tolower(static_cast<unsigned char>(it->Command)) == lower;
      if (!matches || !ItemPickable(menu, it)) continue;
      number = MenuNumber(m, i);
      return it;
    }
  }
  return nullptr;
}

// False means no message was sent, and the key is still the caller's to handle.
bool ShortcutPick(WindowState &ws, char key) {
  uint16_t number = 0;
  if (!ShortcutItem(ws, key, number)) return false;
  SendIdcmp(ws, IDCMP_MENUPICK, number);
  return true;
}

// To be called while the old strip is still attached, since an open view reaches its menus through
// the owner's MenuStrip.
void MenuOwnerChanged(WindowState &ws) {
  Display *d = TheDisplay();
  if (d && d->menu.owner == &ws) HideMenu();
}

// Looks at the active window's strip, whether or not it shows. False when there is no such title
// or none of it is on the screen.
bool MenuTitlePosition(int menu, int &x, int &y) {
  Display *d = TheDisplay();
  Menu *m = d && d->active ? NthMenu(d->active->window.MenuStrip, menu) : nullptr;
  return m && !Middle(TitleBox(m), x, y).Empty();
}

bool MenuItemPosition(int menu, int item, int &x, int &y) {
  Display *d = TheDisplay();
  Menu *m = d && d->active ? NthMenu(d->active->window.MenuStrip, menu) : nullptr;
  MenuItem *it = NthItem(m, item);
  return it && !Middle(ItemBox(m, it), x, y).Empty();
}

// When the title is found but the item is not, menu is set and index stays -1, which tells the two
// failures apart. Only the first menu with that title is searched.
bool MenuPlaces(const std::string &title, const std::string &item, int &menu, int &index) {
  Display *d = TheDisplay();
  menu = index = -1;
  int n = 0;
  for (Menu *m = d && d->active ? d->active->window.MenuStrip : nullptr; m; m = m->NextMenu, ++n) {
    if (!m->MenuName || title != m->MenuName) continue;
    menu = n;
    int i = 0;
    for (MenuItem *it = m->FirstItem; it; it = it->NextItem, ++i) {
      const auto *text =
          (it->Flags & ITEMTEXT) ? static_cast<const IntuiText *>(it->ItemFill) : nullptr;
      // Only the first text of an item's chain is compared, and it must match exactly, case
      // included.
      if (text && text->IText && item == text->IText) {
        index = i;
        return true;
      }
    }
    return false;
  }
  return false;
}

}  // namespace host

bool SetMenuStrip(Window *window, Menu *menu) {
  host::WindowState *ws = host::FindWindow(window);
  if (!ws) return false;
  // The open menu has to go before the pointer changes, while its view still matches the strip.
  host::MenuOwnerChanged(*ws);
  window->MenuStrip = menu;
  return true;
}

void ClearMenuStrip(Window *window) {
  host::WindowState *ws = host::FindWindow(window);
  if (!ws) return;
  host::MenuOwnerChanged(*ws);
  window->MenuStrip = nullptr;
}

void OffMenu(Window *window, uint32_t menuNumber) { host::SetEnabled(window, menuNumber, false); }
void OnMenu(Window *window, uint32_t menuNumber) { host::SetEnabled(window, menuNumber, true); }

// Every character of the 8-pixel font is 8 pixels wide.
int32_t IntuiTextLength(IntuiText *iText) {
  // Only this one text is measured, not those linked by NextText; "Open" gives 32.
  if (!iText || !iText->IText) return 0;
  return 8 * static_cast<int32_t>(std::strlen(iText->IText));
}
