// The input handler: the pointer, activation, the gadgets, the menus and the
// messages that mouse and keyboard give the windows; and where a script's user
// would point.
#include "internal.h"
#include "screen.h"
#include "wheel.h"

namespace host {
namespace {

void FollowPointer(InputState &in) {
  WindowState &ws = *in.target;
  const Box &start = in.startBox;
  int dx = in.x - in.grabX, dy = in.y - in.grabY;
  if (in.drag == Drag::Move) {
    SetWindowBox(ws, start.left + dx, start.top + dy, start.Width(), start.Height());
  } else if (in.drag == Drag::Size) {
    int width = start.Width() + dx, height = start.Height() + dy;
    SizeWithinLimits(ws, width, height);
    SetWindowBox(ws, ws.window.LeftEdge, ws.window.TopEdge, width, height);
  }
}

void MovePointer(Display &d, int x, int y) {
  InputState &in = d.input;
  in.x = x;
  in.y = y;
  for (auto &w : d.windows) {
    w->window.MouseX = static_cast<int16_t>(x - w->window.LeftEdge);
    w->window.MouseY = static_cast<int16_t>(y - w->window.TopEdge);
  }
  if (in.target) FollowPointer(in);
  TrackMenu(x, y);
}

FramePart PartUnderPointer(const InputState &in, const WindowState &ws) {
  return FramePartAt(ws, in.x - ws.window.LeftEdge, in.y - ws.window.TopEdge);
}

Drag DragFor(FramePart part) {
  switch (part) {
    case FramePart::Close: return Drag::Close;
    case FramePart::Depth: return Drag::Depth;
    case FramePart::DragBar: return Drag::Move;
    case FramePart::Size: return Drag::Size;
    default: return Drag::Select;
  }
}

void LeftDown(Display &d, uint16_t qualifier) {
  InputState &in = d.input;
  WindowState *ws = WindowAt(in.x, in.y);
  if (!ws || d.menu.owner || in.target) return;
  Activate(ws);
  in.target = ws;
  in.drag = DragFor(PartUnderPointer(in, *ws));
  in.grabX = in.x;
  in.grabY = in.y;
  in.startBox = ws->Bounds();
  if (in.drag == Drag::Select) SendIdcmp(*ws, IDCMP_MOUSEBUTTONS, SELECTDOWN, qualifier);
}

void LeftUp(Display &d, uint16_t qualifier) {
  InputState &in = d.input;
  WindowState *ws = in.target;
  Drag drag = in.drag;
  in.target = nullptr;
  in.drag = Drag::None;
  if (!ws) return;
  FramePart part = PartUnderPointer(in, *ws);
  Box now = ws->Bounds();
  switch (drag) {
    case Drag::Close:
      if (part == FramePart::Close) SendIdcmp(*ws, IDCMP_CLOSEWINDOW, 0);
      break;
    case Drag::Depth:
      if (part != FramePart::Depth) break;
      if (IsFrontWindow(*ws))
        LowerWindow(*ws);
      else
        RaiseWindow(*ws);
      break;
    case Drag::Size:
      if (now.Width() != in.startBox.Width() || now.Height() != in.startBox.Height())
        SendIdcmp(*ws, IDCMP_NEWSIZE, 0);
      break;
    case Drag::Select:
      SendIdcmp(*ws, IDCMP_MOUSEBUTTONS, SELECTUP, qualifier);
      break;
    default:
      break;
  }
}

void RightDown(Display &d) {
  if (d.input.target) return;
  if (WindowState *ws = MenuWindow(d)) ShowMenuStrip(*ws);
}

// The middle button inside a window activates it, as the left one does, and
// its press and release go to that window, wherever the release comes.
void MiddleDown(Display &d, uint16_t qualifier) {
  InputState &in = d.input;
  WindowState *ws = WindowAt(in.x, in.y);
  if (!ws || d.menu.owner || in.target || in.middle) return;
  if (PartUnderPointer(in, *ws) != FramePart::Inside) return;
  Activate(ws);
  in.middle = ws;
  SendIdcmp(*ws, IDCMP_MOUSEBUTTONS, MIDDLEDOWN, qualifier);
}

void MiddleUp(Display &d, uint16_t qualifier) {
  WindowState *ws = d.input.middle;
  d.input.middle = nullptr;
  if (ws) SendIdcmp(*ws, IDCMP_MOUSEBUTTONS, MIDDLEUP, qualifier);
}

void ButtonInput(Display &d, const InputEvent &event) {
  const bool down = event.kind == InputKind::ButtonDown;
  switch (event.button) {
    case Button::Left:
      return down ? LeftDown(d, event.qualifier) : LeftUp(d, event.qualifier);
    case Button::Right:
      return down ? RightDown(d) : FinishMenu();
    case Button::Middle:
      return down ? MiddleDown(d, event.qualifier) : MiddleUp(d, event.qualifier);
  }
}

}  // namespace

void HandleInput(const InputEvent &event) {
  Display *d = TheDisplay();
  if (!d) return;
  if (event.kind == InputKind::Key) return KeyInput(*d, event);
  if (event.kind == InputKind::Wheel) return WheelStep(event);
  MovePointer(*d, event.x, event.y);
  if (event.kind != InputKind::Move) ButtonInput(*d, event);
}

void ForgetInputTarget(WindowState &ws) {
  InputState &in = TheDisplay()->input;
  if (in.middle == &ws) in.middle = nullptr;
  if (in.target != &ws) return;
  in.target = nullptr;
  in.drag = Drag::None;
}

void PointerPosition(int &x, int &y) {
  Display *d = TheDisplay();
  x = d ? d->input.x : 0;
  y = d ? d->input.y : 0;
}

bool SizeGadgetPosition(int &x, int &y) {
  Display *d = TheDisplay();
  if (!d || !d->active) return false;
  Box b = GadgetBox(*d->active, FramePart::Size);
  if (b.Empty()) return false;
  x = d->active->window.LeftEdge + (b.left + b.right - 1) / 2;
  y = d->active->window.TopEdge + (b.top + b.bottom - 1) / 2;
  return true;
}

bool ActiveWindowBox(int &left, int &top, int &width, int &height) {
  Display *d = TheDisplay();
  if (!d || !d->active) return false;
  Box b = d->active->Bounds();
  left = b.left;
  top = b.top;
  width = b.Width();
  height = b.Height();
  return true;
}

// The program drops a close it reads while it shows the colours at the start
// (that close starts the first image): the request is sent again whenever the
// program waits with its ports empty, so that the user who asked is obeyed.
// During an image the program reads it only at a line end with a button held,
// or after the image: asked again within two seconds, the run ends at once.
void DesktopQuit() {
  Display *d = TheDisplay();
  if (!d) return;
  const auto now = std::chrono::steady_clock::now();
  if (d->input.desktopQuit && now - d->input.quitAsked < std::chrono::seconds(2)) EndAskedTwice();
  d->input.desktopQuit = true;
  d->input.quitAsked = now;
  CloseRequest(false);
}

void RepeatDesktopQuit() {
  Display *d = TheDisplay();
  if (d && d->input.desktopQuit && PrivatePortsEmpty()) CloseRequest(false);
}

void CloseRequest(bool everyWindow) {
  NoteRunEnding();
  Display *d = TheDisplay();
  if (!d) return;
  if (everyWindow) {
    for (auto &w : d->windows) SendIdcmp(*w, IDCMP_CLOSEWINDOW, 0);
    return;
  }
  WindowState *main = d->active;
  for (auto &w : d->windows)
    if (w->window.MenuStrip) main = w.get();
  if (main) SendIdcmp(*main, IDCMP_CLOSEWINDOW, 0);
}

}  // namespace host
