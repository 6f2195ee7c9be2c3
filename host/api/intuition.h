// intuition: the screen, windows with their gadgets, menus and messages.
// Who calls: display setup (windows), the menus, start-up, input and dispatch.
#pragma once
#include <cstdint>

#include "exec.h"
#include "graphics.h"

// IDCMP classes used by the program.
constexpr uint32_t IDCMP_NEWSIZE = 0x2;
constexpr uint32_t IDCMP_MOUSEBUTTONS = 0x8;
constexpr uint32_t IDCMP_MENUPICK = 0x100;
constexpr uint32_t IDCMP_CLOSEWINDOW = 0x200;
constexpr uint32_t IDCMP_RAWKEY = 0x400;

// Codes of IDCMP_MOUSEBUTTONS.
constexpr uint16_t SELECTDOWN = 0x68;
constexpr uint16_t SELECTUP = 0xE8;
constexpr uint16_t MENUDOWN = 0x69;
constexpr uint16_t MENUUP = 0xE9;
constexpr uint16_t MIDDLEDOWN = 0x6A;
constexpr uint16_t MIDDLEUP = 0xEA;
constexpr uint16_t MENUNULL = 0xFFFF;

// Codes of IDCMP_RAWKEY: the keys and mouse controls that are no shortcut, each
// sent once as it goes down, to the active window where it asked for the class
// (the wheel: to the window under the pointer). No other key sends one.
constexpr uint16_t RAWKEY_ESCAPE = 0x45;
constexpr uint16_t RAWKEY_F2 = 0x51;
constexpr uint16_t RAWKEY_UP = 0x4C, RAWKEY_DOWN = 0x4D, RAWKEY_RIGHT = 0x4E, RAWKEY_LEFT = 0x4F;
constexpr uint16_t RAWKEY_HOME = 0x70;
constexpr uint16_t RAWKEY_WHEEL_AWAY = 0x7A;     // a notch of the wheel away from the user
constexpr uint16_t RAWKEY_WHEEL_TOWARDS = 0x7B;  // and towards the user
constexpr uint16_t RAWKEY_MOUSE_BACK = 0x7C;     // the mouse's back and forward buttons
constexpr uint16_t RAWKEY_MOUSE_FORWARD = 0x7D;

// Qualifiers of a message: the keys held when it was sent.
constexpr uint16_t IEQUALIFIER_LSHIFT = 0x1, IEQUALIFIER_RSHIFT = 0x2;
constexpr uint16_t IEQUALIFIER_CONTROL = 0x8;
constexpr uint16_t IEQUALIFIER_LALT = 0x10, IEQUALIFIER_RALT = 0x20;
constexpr uint16_t IEQUALIFIER_RCOMMAND = 0x80;  // Right-Amiga

// Window flags.
constexpr uint32_t WFLG_SIZEGADGET = 0x1;
constexpr uint32_t WFLG_DRAGBAR = 0x2;
constexpr uint32_t WFLG_DEPTHGADGET = 0x4;
constexpr uint32_t WFLG_CLOSEGADGET = 0x8;
constexpr uint32_t WFLG_REPORTMOUSE = 0x200;
constexpr uint32_t WFLG_ACTIVATE = 0x1000;
constexpr uint32_t WFLG_NEWLOOKMENUS = 0x200000;

constexpr uint16_t PUBLICSCREEN = 2;

// Menu and item flags.
constexpr uint16_t MENUENABLED = 0x1;
constexpr uint16_t MIDRAWN = 0x100;
constexpr uint16_t ITEMTEXT = 0x2;
constexpr uint16_t COMMSEQ = 0x4;
constexpr uint16_t ITEMENABLED = 0x10;
constexpr uint16_t HIGHCOMP = 0x40;

// A full menu number: bits 0-4 the menu, 5-10 the item, 11-15 the sub-item
// (all set: none).
constexpr uint16_t MENUNUM(uint16_t n) { return n & 0x1F; }
constexpr uint16_t ITEMNUM(uint16_t n) { return (n >> 5) & 0x3F; }
constexpr uint16_t SUBNUM(uint16_t n) { return (n >> 11) & 0x1F; }
constexpr uint16_t NOMENU = 0x1F;
constexpr uint16_t NOITEM = 0x3F;
constexpr uint16_t NOSUB = 0x1F;

struct IntuiText {
  uint8_t FrontPen, BackPen;
  uint8_t DrawMode;
  int16_t LeftEdge, TopEdge;
  TextAttr *ITextFont;  // null: the screen's font
  const char *IText;
  IntuiText *NextText;
};

struct MenuItem {
  MenuItem *NextItem;
  int16_t LeftEdge, TopEdge;
  int16_t Width, Height;
  uint16_t Flags;
  int32_t MutualExclude;
  void *ItemFill;  // an IntuiText with ITEMTEXT
  void *SelectFill;
  char Command;    // the Right-Amiga shortcut with COMMSEQ
  MenuItem *SubItem;
  uint16_t NextSelect;
};

struct Menu {
  Menu *NextMenu;
  int16_t LeftEdge, TopEdge;
  int16_t Width, Height;
  uint16_t Flags;
  const char *MenuName;
  MenuItem *FirstItem;
};

struct Gadget;
struct Image;

struct Screen {
  int16_t LeftEdge, TopEdge;
  int16_t Width, Height;
  const char *Title;
  int8_t BarHeight;
  int8_t WBorTop, WBorLeft, WBorRight, WBorBottom;
  TextAttr *Font;  // the screen's font
  struct ViewPort ViewPort;
  struct RastPort RastPort;  // draws straight onto the composed picture
  struct BitMap *BitMap;
  uint8_t DetailPen, BlockPen;
};

struct Window {
  int16_t LeftEdge, TopEdge;  // position on the screen
  int16_t Width, Height;      // outer size
  int16_t MouseY, MouseX;     // pointer, relative to the outer top-left corner
  int16_t MinWidth, MinHeight;
  uint16_t MaxWidth, MaxHeight;
  uint32_t Flags;
  Menu *MenuStrip;
  const char *Title;
  int8_t BorderLeft, BorderTop, BorderRight, BorderBottom;
  struct RastPort *RPort;  // covers the whole window, borders included
  struct Screen *WScreen;
  MsgPort *UserPort;
  uint32_t IDCMPFlags;
  uint8_t DetailPen, BlockPen;
};

struct NewWindow {
  int16_t LeftEdge, TopEdge;
  int16_t Width, Height;
  uint8_t DetailPen, BlockPen;
  uint32_t IDCMPFlags;
  uint32_t Flags;
  Gadget *FirstGadget;
  Image *CheckMark;
  const char *Title;
  struct Screen *Screen;  // with Type PUBLICSCREEN, null: the default public screen
  struct BitMap *BitMap;
  int16_t MinWidth, MinHeight;
  uint16_t MaxWidth, MaxHeight;
  uint16_t Type;
};

struct IntuiMessage {
  Message ExecMessage;
  uint32_t Class;
  uint16_t Code;
  uint16_t Qualifier;
  int16_t MouseX, MouseY;
  struct Window *IDCMPWindow;
};

// Null when the window cannot be opened.
Window *OpenWindow(NewWindow *newWindow);
// Unanswered messages of the window's port are dropped with it.
void CloseWindow(Window *window);
void ChangeWindowBox(Window *window, int32_t left, int32_t top, int32_t width, int32_t height);
// A title of (const char *)-1 leaves that title as it is.
void SetWindowTitles(Window *window, const char *windowTitle, const char *screenTitle);
void WindowToFront(Window *window);
void ScreenToFront(Screen *screen);
// The default public screen (name null), for a program that draws for it
// without opening a window; null when there is none. UnlockPubScreen gives it
// back once the program is done with it.
Screen *LockPubScreen(const char *name);
void UnlockPubScreen(const char *name, Screen *screen);
bool WBenchToFront();
void ActivateWindow(Window *window);

bool SetMenuStrip(Window *window, Menu *menu);
void ClearMenuStrip(Window *window);
void OffMenu(Window *window, uint32_t menuNumber);
void OnMenu(Window *window, uint32_t menuNumber);
int32_t IntuiTextLength(IntuiText *iText);
