// Windows on the screen: opening and closing, position, size, depth and
// activation, and the messages they receive.
#include <algorithm>
#include <new>
#include <string>

#include "internal.h"
#include "screen.h"

namespace host {
namespace {

// When hi is below lo, lo wins: Clamp(5, 0, -3) gives 0.
int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

// A limit of 0 is no limit; limits beyond the screen are the screen.
int WithinLimits(int v, int frameMin, int min, int max, int screen) {
  // The frame's minimum and the window's own are merged, then cut to the screen, so a minimum of
  // 2000 on a 1024 screen becomes 1024.
  int lo = std::min(std::max(frameMin, min), screen);
  int hi = std::min(max > 0 ? max : screen, screen);
  // A maximum below the minimum gives way to it: with lo 100 and hi 50, every v yields 100.
  return Clamp(v, lo, std::max(lo, hi));
}

// Both rast ports draw into the window's one bitmap, so all three pointers must change together or
// one would go on drawing into a destroyed bitmap.
void UseBitMap(WindowState &ws, BitMap *bm) {
  ws.bitmap = bm;
  ws.rastPort.BitMap = bm;
  ws.frameRp.BitMap = bm;
}

// A new size keeps the contents at the top-left; the old right and bottom borders
// would otherwise stay inside the larger interior, so they become pen 0 too.
// False, with the window as it was, when there is no memory for the new size.
bool ResizeBitMap(WindowState &ws, int width, int height) {
  const Window &w = ws.window;
  BitMap *old = ws.bitmap;
  // Allocated before anything of the window is touched, so that a failure leaves nothing to undo.
  BitMap *fresh = CreateSurfaceBitMap(width, height, old->Storage->Depth());
  if (!fresh) return false;
  fresh->Storage->Fill(PenRaw(0));
  // The window still holds its old size here, because SetWindowBox stores the new one only after
  // this succeeds; that is what makes the copied area end at the old right and bottom borders.
  fresh->Storage->CopyFrom(*old->Storage, 0, 0, w.Width - w.BorderRight,
                           w.Height - w.BorderBottom, 0, 0);
  UseBitMap(ws, fresh);
  // Only after UseBitMap, when neither rast port refers to the old bitmap any more.
  DestroySurfaceBitMap(old);
  return true;
}

// The layer is shared by both rast ports, and its owner field, set in MakeWindow, leads from
// either of them back to the window.
void InitWindowRastPort(WindowState &ws, RastPort &rp) {
  InitRastPort(&rp);
  rp.Layer = &ws.layer;
  rp.BitMap = ws.bitmap;
}

// Removes every entry for ws and does nothing when there is none, so callers need not look first.
void Forget(std::vector<WindowState *> &list, const WindowState *ws) {
  list.erase(std::remove(list.begin(), list.end(), ws), list.end());
}

// The position is relative to the window's outer corner, not its interior, and may be negative: a
// pointer at x 100 with the window at 150 gives -50. It must be worked out again whenever the
// window moves.
void UpdateMouse(Window &w) {
  const InputState &in = TheDisplay()->input;
  w.MouseX = static_cast<int16_t>(in.x - w.LeftEdge);
  w.MouseY = static_cast<int16_t>(in.y - w.TopEdge);
}

void SetTitle(WindowState &ws, const char *title) {
  ws.title = title ? title : "";
  // Points into ws.title's own storage, so it has to be set again after each change of that
  // string. A null title stays null here, and DrawTitle then draws none.
  ws.window.Title = title ? ws.title.c_str() : nullptr;
}

std::unique_ptr<WindowState> MakeWindow(const NewWindow &nw, Display &d) {
  auto ws = std::make_unique<WindowState>();
  Window &w = ws->window;
  w.Flags = nw.Flags;
  w.IDCMPFlags = nw.IDCMPFlags;
  w.MinWidth = nw.MinWidth;
  w.MinHeight = nw.MinHeight;
  w.MaxWidth = nw.MaxWidth;
  w.MaxHeight = nw.MaxHeight;
  w.DetailPen = nw.DetailPen;
  w.BlockPen = nw.BlockPen;
  w.WScreen = &d.screen;
  // Comes before the sizes, because MinFrameWidth and MinFrameHeight read the borders set here.
  SetBorders(w);
  SetTitle(*ws, nw.Title);
  int sw = d.screen.Width, sh = d.screen.Height;
  int width = WithinLimits(nw.Width, MinFrameWidth(w), nw.MinWidth, nw.MaxWidth, sw);
  int height = WithinLimits(nw.Height, MinFrameHeight(w), nw.MinHeight, nw.MaxHeight, sh);
  w.Width = static_cast<int16_t>(width);
  w.Height = static_cast<int16_t>(height);
  // Position is limited after size, so that the whole window fits: 400 wide at 900 on a 1024
  // screen moves to 624.
  w.LeftEdge = static_cast<int16_t>(Clamp(nw.LeftEdge, 0, sw - width));
  w.TopEdge = static_cast<int16_t>(Clamp(nw.TopEdge, 0, sh - height));
  UpdateMouse(w);
  // The state lives on the heap and only its unique_ptr moves, so this pointer and the one in
  // RPort stay valid once the window is in the display's list.
  ws->layer.owner = ws.get();
  ws->bitmap = CreateSurfaceBitMap(width, height, d.bitmap->Storage->Depth());
  if (!ws->bitmap) return nullptr;
  InitWindowRastPort(*ws, ws->rastPort);
  InitWindowRastPort(*ws, ws->frameRp);
  w.RPort = &ws->rastPort;
  // Made after the last early return, so a missing bitmap leaves no port to delete.
  w.UserPort = CreatePrivatePort();
  return ws;
}

}  // namespace

// Only compares addresses and never reads through the argument, so the public calls can use it to
// test a pointer before they touch the window.
WindowState *FindWindow(const Window *window) {
  Display *d = TheDisplay();
  if (!d || !window) return nullptr;
  for (const auto &w : d->windows)
    if (&w->window == window) return w.get();
  return nullptr;
}

WindowState *WindowAt(int x, int y) {
  Display *d = TheDisplay();
  if (!d) return nullptr;
  // The list runs from back to front, so the search starts at its end to find the topmost window
  // at the point.
  for (auto it = d->windows.rbegin(); it != d->windows.rend(); ++it)
    if ((*it)->Bounds().Contains(x, y)) return it->get();
  return nullptr;
}

bool IsFrontWindow(const WindowState &ws) {
  Display *d = TheDisplay();
  return d && !d->windows.empty() && d->windows.back().get() == &ws;
}

// Changes the depth only, not which window is active. The window must be in the display's list, as
// the search result is used unchecked.
void RaiseWindow(WindowState &ws) {
  auto &list = TheDisplay()->windows;
  auto it = std::find_if(list.begin(), list.end(), [&](auto &w) { return w.get() == &ws; });
  if (it + 1 == list.end()) return;  // in front already: nothing to compose again
  // Moves this one window to the end and keeps the order of the others: A B C with A raised
  // becomes B C A.
  std::rotate(it, it + 1, list.end());
  ComposeBox(ws.Bounds());
}

void LowerWindow(WindowState &ws) {
  auto &list = TheDisplay()->windows;
  auto it = std::find_if(list.begin(), list.end(), [&](auto &w) { return w.get() == &ws; });
  if (it == list.begin()) return;
  // The opposite turn: A B C with C lowered becomes C A B.
  std::rotate(list.begin(), it, it + 1);
  ComposeBox(ws.Bounds());
}

// Null is allowed and leaves no window active. The history has the latest window last and holds
// none twice: after A, B and C in turn it is A B, and going back to A makes it B C.
void Activate(WindowState *ws) {
  Display *d = TheDisplay();
  if (!d || d->active == ws) return;
  WindowState *old = d->active;
  Forget(d->previouslyActive, ws);
  if (old) d->previouslyActive.push_back(old);
  d->active = ws;
  // Both frames are drawn after d->active has changed, since DrawFrame reads it to choose the
  // title bar's colour.
  if (old) DrawFrame(*old);
  if (ws) DrawFrame(*ws);
}

// True only when the size changed; a mere move, no change or a lack of memory gives false. The
// window's own minimum and maximum are not applied here, SizeWithinLimits does that.
bool SetWindowBox(WindowState &ws, int left, int top, int width, int height) {
  Window &w = ws.window;
  int sw = w.WScreen->Width, sh = w.WScreen->Height;
  width = Clamp(width, std::min(MinFrameWidth(w), sw), sw);
  height = Clamp(height, std::min(MinFrameHeight(w), sh), sh);
  left = Clamp(left, 0, sw - width);
  top = Clamp(top, 0, sh - height);
  bool sized = width != w.Width || height != w.Height;
  if (!sized && left == w.LeftEdge && top == w.TopEdge) return false;
  // Kept from before the change, so that the area the window leaves can be composed again below.
  Box old = ws.Bounds();
  if (sized && !ResizeBitMap(ws, width, height)) {
    ReportShortage("not enough memory for a window of " + std::to_string(width) + " x " +
                   std::to_string(height) + ": it keeps its size");
    return false;
  }
  w.LeftEdge = static_cast<int16_t>(left);
  w.TopEdge = static_cast<int16_t>(top);
  w.Width = static_cast<int16_t>(width);
  w.Height = static_cast<int16_t>(height);
  UpdateMouse(w);
  // Needs the new width and height stored above, from which the borders and gadgets are placed.
  if (sized) DrawFrame(ws);
  ComposeBox(old);
  ComposeBox(ws.Bounds());
  return sized;
}

// Only the room right of and below the window's corner counts as screen, so the corner can stay
// where it is: at left 900 on a 1024 screen, a width of 300 becomes 124, even if MinWidth is
// larger.
void SizeWithinLimits(const WindowState &ws, int &width, int &height) {
  const Window &w = ws.window;
  width = WithinLimits(width, MinFrameWidth(w), w.MinWidth, w.MaxWidth,
                       w.WScreen->Width - w.LeftEdge);
  height = WithinLimits(height, MinFrameHeight(w), w.MinHeight, w.MaxHeight,
                        w.WScreen->Height - w.TopEdge);
}

// A class the window did not ask for in IDCMPFlags is dropped before anything is allocated.
void SendIdcmp(WindowState &ws, uint32_t cls, uint16_t code, uint16_t qualifier) {
  if (!(ws.window.IDCMPFlags & cls)) return;
  auto *m = new (::operator new(sizeof(IntuiMessage))) IntuiMessage{};
  m->ExecMessage.ReplyPort = nullptr;
  m->ExecMessage.Length = sizeof(IntuiMessage);
  m->Class = cls;
  m->Code = code;
  m->Qualifier = qualifier;
  // The position as UpdateMouse last stored it, copied now so that later movement does not alter a
  // waiting message.
  m->MouseX = ws.window.MouseX;
  m->MouseY = ws.window.MouseY;
  m->IDCMPWindow = &ws.window;
  PutMsg(ws.window.UserPort, &m->ExecMessage);
}

std::string PortOwner(const MsgPort *port) {
  Display *d = TheDisplay();
  if (d && port)
    for (auto &w : d->windows)
      if (w->window.UserPort == port) return "the window \"" + w->title + "\"";
  return "";
}

}  // namespace host

Window *OpenWindow(NewWindow *newWindow) {
  host::Display *d = host::TheDisplay();
  if (!newWindow || !d) return nullptr;
  if (newWindow->Type != PUBLICSCREEN ||
      (newWindow->Screen && newWindow->Screen != &d->screen)) {
    host::ReportFault("OpenWindow: only windows on the public screen can be opened");
    return nullptr;
  }
  std::unique_ptr<host::WindowState> made;
  try {
    // Running out of memory shows either as a null result or as bad_alloc; both leave made empty
    // and end in the same null return.
    made = host::MakeWindow(*newWindow, *d);
  } catch (const std::bad_alloc &) {
  }
  if (!made) return nullptr;  // no memory for it
  // The end of the list is the front, so a new window opens above all others.
  d->windows.push_back(std::move(made));
  host::WindowState *ws = d->windows.back().get();
  SetRast(&ws->frameRp, 0);
  // Activate draws the new frame itself, and that of the window losing activation; otherwise the
  // frame is drawn here.
  if (ws->window.Flags & WFLG_ACTIVATE)
    host::Activate(ws);
  else
    host::DrawFrame(*ws);
  return &ws->window;
}

void CloseWindow(Window *window) {
  host::Display *d = host::TheDisplay();
  host::WindowState *ws = host::FindWindow(window);
  if (!ws) {
    if (window) host::ReportFault("CloseWindow: the window is not open");
    return;
  }
  // Whatever still refers to the window lets go of it first, while its state exists.
  host::MenuOwnerChanged(*ws);
  host::ForgetInputTarget(*ws);
  host::Forget(d->previouslyActive, ws);
  bool wasActive = d->active == ws;
  // Cleared so that the Activate below neither redraws the closed window's frame nor puts it into
  // the history.
  if (wasActive) d->active = nullptr;
  // Copied because ws is gone after the erase, and composing has to wait until then to show what
  // lay behind.
  host::Box box = ws->Bounds();
  host::DeletePrivatePort(ws->window.UserPort);
  host::DestroySurfaceBitMap(ws->bitmap);
  std::erase_if(d->windows, [&](auto &w) { return w.get() == ws; });
  host::ComposeBox(box);
  // The window that was active before takes over, so the keyboard and the menus
  // stay with the program rather than with nothing.
  if (wasActive && !d->previouslyActive.empty()) {
    host::WindowState *previous = d->previouslyActive.back();
    d->previouslyActive.pop_back();
    host::Activate(previous);
  }
}

void ChangeWindowBox(Window *window, int32_t left, int32_t top, int32_t width,
                     int32_t height) {
  host::WindowState *ws = host::FindWindow(window);
  if (!ws) {
    host::ReportFault("ChangeWindowBox: the window is not open");
    return;
  }
  // The message follows a real change of size only, not a move.
  if (host::SetWindowBox(*ws, left, top, width, height)) host::SendIdcmp(*ws, IDCMP_NEWSIZE, 0);
}

// The screen title is the one screen's own; a window cannot change it.
void SetWindowTitles(Window *window, const char *windowTitle, const char *) {
  host::WindowState *ws = host::FindWindow(window);
  // A title of -1 means leave it as it is, while null removes it.
  if (!ws || windowTitle == reinterpret_cast<const char *>(-1)) return;
  host::SetTitle(*ws, windowTitle);
  host::DrawFrame(*ws);
}

void WindowToFront(Window *window) {
  if (host::WindowState *ws = host::FindWindow(window)) host::RaiseWindow(*ws);
}

// There is one screen, and it always shows.
void ScreenToFront(Screen *) {}

Screen *LockPubScreen(const char *name) {
  host::Display *d = host::TheDisplay();
  return d && !name ? &d->screen : nullptr;
}

// The one screen is there until the machine stops: nothing to give back.
void UnlockPubScreen(const char *, Screen *) {}
bool WBenchToFront() { return host::TheDisplay() != nullptr; }

// An unknown or null window is ignored here; passing null on to Activate would leave no window
// active.
void ActivateWindow(Window *window) {
  if (host::WindowState *ws = host::FindWindow(window)) host::Activate(ws);
}
