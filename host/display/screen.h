// The display side's own state: the one screen, its windows, the menu that shows
// and what the input handler is in the middle of. Only the screen, window, menu,
// composition and input files of the layer include this.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "intuition.h"
#include "surface.h"

namespace host {
struct WindowState;
struct InputEvent;
}  // namespace host

// The layer of a window's rastport: tells the composition whose drawing it was.
struct Layer {
  host::WindowState *owner;
};

namespace host {

// A screen or window area; right and bottom are excluded.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Box &) const = default;
};
Box Intersect(const Box &a, const Box &b);
// Appends the parts of a that b does not cover (at most four boxes).
void Subtract(const Box &a, const Box &b, std::vector<Box> &out);

// The screen's title bar and the menu bar are this high (BarHeight + 1).
constexpr int kBarHeight = 11;
// The frame of an 8-pixel font; a size gadget widens the right and bottom borders.
constexpr int kBorderTop = 11, kBorderLeft = 4, kBorderRight = 4, kBorderBottom = 2;
constexpr int kSizeBorderRight = 18, kSizeBorderBottom = 10;

struct WindowState {
  Window window{};      // the record the program sees; first, so its address is ours
  std::string title;    // Window::Title points here
  BitMap *bitmap = nullptr;  // the whole outer size (smart refresh)
  RastPort rastPort{};  // the program's RPort
  RastPort frameRp{};   // the layer's own drawing of borders and gadgets
  Layer layer{};

  Box Bounds() const {
    return {window.LeftEdge, window.TopEdge, window.LeftEdge + window.Width,
            window.TopEdge + window.Height};
  }
  Surface &Pixels() const { return *bitmap->Storage; }
};

// A menu strip while the right button holds it open.
struct MenuView {
  WindowState *owner = nullptr;  // null: no menu strip shows
  int menu = -1;                 // the open menu (its items show), -1 none
  int item = -1;                 // the highlighted item, -1 none
  BitMap *barBitmap = nullptr;   // the strip, over the screen's title bar
  RastPort barRp{};
  BitMap *boxBitmap = nullptr;   // the open menu's items
  RastPort boxRp{};
  Box box;                       // where the items show on the screen
};

// What a held left button is doing.
enum class Drag { None, Close, Depth, Move, Size, Select };

struct InputState {
  int x = 0, y = 0;                 // the pointer, screen coordinates
  Drag drag = Drag::None;
  WindowState *target = nullptr;    // the window the left button was pressed in
  WindowState *middle = nullptr;    // the window the middle button was pressed in
  int grabX = 0, grabY = 0;         // where it was pressed, screen coordinates
  Box startBox;                     // the window's box at the press
  bool desktopQuit = false;         // the desktop asked the program to end
  std::chrono::steady_clock::time_point quitAsked;  // when it last asked
};

struct Display {
  Screen screen{};
  TextAttr font{};
  BitMap *bitmap = nullptr;       // the composed picture
  BitMap *titleBitmap = nullptr;  // the screen's title bar
  RastPort titleRp{};
  BitMap *backdropRow = nullptr;  // one row of backdrop pen, copied row by row
  std::vector<std::unique_ptr<WindowState>> windows;  // back to front
  WindowState *active = nullptr;
  std::vector<WindowState *> previouslyActive;  // most recent last
  MenuView menu;
  InputState input;
  // Areas to compose again before the picture is next looked at, each with the
  // backdrop's raw value of its moment, in order.
  struct Deferred {
    Box area;
    uint32_t backdrop;
  };
  std::vector<Deferred> deferred;
  // Presentation: what changed since ComposeScreen last ran.
  Box changed;
  std::vector<uint32_t> shownColours;  // pen colours as last presented
  const uint32_t *presentedData = nullptr;
  size_t presentedSize = 0;
};

// ---- screen.cpp ----
Display *TheDisplay();  // null while no screen exists
Box ScreenBox();
// The raw value of a pen on the screen's pixel kind (the pen itself, or its colour
// now).
uint32_t PenRaw(int pen);

// ---- compose.cpp ----
// Composes a screen area again from the backdrop, the windows and the menu.
void ComposeBox(const Box &area);
// A window's pixels changed in area (screen coordinates): shows them where the
// window is not covered.
void ExposeWindow(const WindowState &ws, const Box &area);
// Both take effect when the picture is next looked at (the screen's rastport,
// presentation, a screenshot, a test): a headless render never looks, and its
// drawing window as large as the screen was composed several times for nothing.
// Doing the deferred composition in order then gives the picture it would have
// had all along. Done here at once.
void ComposeDeferred();
void MarkChanged(const Box &area);

// ---- window.cpp ----
WindowState *FindWindow(const Window *window);
WindowState *WindowAt(int x, int y);  // topmost window at a screen position
bool IsFrontWindow(const WindowState &ws);
void RaiseWindow(WindowState &ws);
void LowerWindow(WindowState &ws);
void Activate(WindowState *ws);
// Moves and resizes, kept on the screen; returns whether the size changed.
bool SetWindowBox(WindowState &ws, int left, int top, int width, int height);
// A size the size gadget allows: the window's limits and the screen right and
// below it.
void SizeWithinLimits(const WindowState &ws, int &width, int &height);
// Puts a message into the window's port if it asked for the class.
void SendIdcmp(WindowState &ws, uint32_t cls, uint16_t code, uint16_t qualifier = 0);

// ---- window_frame.cpp ----
enum class FramePart { None, Close, Depth, DragBar, Size, Inside };
void SetBorders(Window &window);
void DrawFrame(WindowState &ws);
// Which part of the window a window-relative position is on.
FramePart FramePartAt(const WindowState &ws, int x, int y);
Box GadgetBox(const WindowState &ws, FramePart part);  // window coordinates; empty: none
// The smallest outer size a window's frame allows.
int MinFrameWidth(const Window &window);
int MinFrameHeight(const Window &window);

// ---- menu.cpp ----
Menu *NthMenu(Menu *strip, int n);
MenuItem *NthItem(Menu *menu, int n);
// Screen boxes of a title and of the items, as the strip would show them.
Box TitleBox(const Menu *menu);
Box ItemsBox(const Menu *menu);
Box ItemBox(const Menu *menu, const MenuItem *item);
bool ItemPickable(const Menu *menu, const MenuItem *item);
void ShowMenuStrip(WindowState &owner);
void TrackMenu(int x, int y);
void FinishMenu();  // the right button went up: the pick, or MENUNULL
void HideMenu();    // no message
// The pickable item whose shortcut is key (either case) and its menu number,
// or null.
const MenuItem *ShortcutItem(WindowState &ws, char key, uint16_t &number);
bool ShortcutPick(WindowState &ws, char key);
// The window is going away, or its strip changed.
void MenuOwnerChanged(WindowState &ws);

// ---- menu_draw.cpp ----
void DrawMenuBar(MenuView &view);
void DrawItems(MenuView &view, Menu *menu);
void ComplementItem(MenuView &view, Menu *menu, int item);

// ---- input_handler.cpp ----
void ForgetInputTarget(WindowState &ws);

// ---- input_keys.cpp ----
// A key going down or up: a shortcut, a key that is no shortcut (IDCMP_RAWKEY),
// or a hint on the status line.
void KeyInput(Display &d, const InputEvent &event);
// The window the right button and the keys use: the active one if it has menus,
// else the frontmost that has, made active first as a click on its title bar
// would; null, with a hint on the status line, when none has.
WindowState *MenuWindow(Display &d);

}  // namespace host
