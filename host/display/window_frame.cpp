// Window borders and gadgets: their sizes, where they are and how they look. The
// desktop's look: grey surfaces (pen 0) with white light edges (pen 2) and black
// dark edges (pen 1), the active window's title bar blue (pen 3).
#include <algorithm>
#include <cstring>

#include "internal.h"
#include "screen.h"

namespace host {
namespace {

constexpr int kCloseWidth = 20;
constexpr int kDepthWidth = 23;
constexpr uint32_t kLight = 2, kDark = 1, kActiveBar = 3, kSurface = 0;

// Corners are inclusive, and a reversed range draws nothing, so callers may pass areas that have
// shrunk away.
void Fill(RastPort *rp, int x0, int y0, int x1, int y1) {
  if (x1 >= x0 && y1 >= y0) RectFill(rp, x0, y0, x1, y1);
}

// Light top and left edges, dark bottom and right ones; the other way round for a
// sunken edge.
void Bevel(RastPort *rp, const Box &b, bool raised) {
  SetAPen(rp, raised ? kLight : kDark);
  Fill(rp, b.left, b.top, b.right - 1, b.top);
  Fill(rp, b.left, b.top, b.left, b.bottom - 1);
  // Drawn second, so this pen takes the top-right and bottom-left corner pixels that both pairs of
  // edges share.
  SetAPen(rp, raised ? kDark : kLight);
  Fill(rp, b.left, b.bottom - 1, b.right - 1, b.bottom - 1);
  Fill(rp, b.right - 1, b.top, b.right - 1, b.bottom - 1);
}

// Takes inclusive corners, unlike a Box, whose right and bottom lie one past the last pixel.
void Outline(RastPort *rp, int x0, int y0, int x1, int y1) {
  Fill(rp, x0, y0, x1, y0);
  Fill(rp, x0, y1, x1, y1);
  Fill(rp, x0, y0, x0, y1);
  Fill(rp, x1, y0, x1, y1);
}

void DrawBorders(RastPort *rp, const Window &w, bool active) {
  int W = w.Width, H = w.Height;
  SetAPen(rp, kSurface);
  // Only the four border strips are filled, never the interior, so redrawing a frame keeps what
  // the program has drawn.
  Fill(rp, 0, w.BorderTop, w.BorderLeft - 1, H - 1);
  Fill(rp, W - w.BorderRight, w.BorderTop, W - 1, H - 1);
  Fill(rp, w.BorderLeft, H - w.BorderBottom, W - w.BorderRight - 1, H - 1);
  SetAPen(rp, active ? kActiveBar : kSurface);
  Fill(rp, 0, 0, W - 1, w.BorderTop - 1);
  Bevel(rp, {0, 0, W, H}, true);
  // One pixel larger than the interior on each side, so the sunken edge lies on the borders: with
  // a left border of 4 it is column 3.
  Bevel(rp, {w.BorderLeft - 1, w.BorderTop - 1, W - w.BorderRight + 1, H - w.BorderBottom + 1},
        false);
}

void DrawTitle(RastPort *rp, const WindowState &ws, bool active) {
  const Window &w = ws.window;
  if (!w.Title) return;
  int x0 = (w.Flags & WFLG_CLOSEGADGET) ? kCloseWidth + 4 : 4;
  int x1 = (w.Flags & WFLG_DEPTHGADGET) ? w.Width - kDepthWidth : w.Width - 4;
  // Counts 8 pixels a character and cuts the rest: 200 wide with both gadgets leaves 24 to 177,
  // which is 19 characters. A window too narrow gives 0.
  int fits = std::max(0, (x1 - x0) / 8);
  int count = std::min(fits, static_cast<int>(std::strlen(w.Title)));
  if (count == 0) return;
  SetAPen(rp, active ? kLight : kDark);
  Move(rp, x0, 8);
  Text(rp, w.Title, static_cast<uint32_t>(count));
}

// The boxes come from GadgetBox, which FramePartAt uses too, so what is drawn and what answers the
// pointer agree.
void DrawGadgets(RastPort *rp, const WindowState &ws) {
  if (Box b = GadgetBox(ws, FramePart::Close); !b.Empty()) {
    Bevel(rp, b, true);
    SetAPen(rp, kLight);
    Fill(rp, b.left + 8, 4, b.left + 11, 7);
    SetAPen(rp, kDark);
    Outline(rp, b.left + 7, 3, b.left + 12, 8);
  }
  if (Box b = GadgetBox(ws, FramePart::Depth); !b.Empty()) {
    Bevel(rp, b, true);
    SetAPen(rp, kDark);
    Outline(rp, b.left + 4, 2, b.left + 13, 6);
    SetAPen(rp, kLight);
    // The front sheet of the two is drawn last, so that it covers the corner of the one behind.
    Fill(rp, b.left + 9, 5, b.left + 17, 8);
    SetAPen(rp, kDark);
    Outline(rp, b.left + 8, 4, b.left + 18, 9);
  }
  if (Box b = GadgetBox(ws, FramePart::Size); !b.Empty()) {
    // Clears the corner first, as the sunken edge from DrawBorders runs into this box.
    SetAPen(rp, kSurface);
    Fill(rp, b.left, b.top, b.right - 1, b.bottom - 1);
    Bevel(rp, b, true);
    SetAPen(rp, kDark);
    Outline(rp, b.left + 5, b.top + 2, b.left + 12, b.top + 7);
    SetAPen(rp, kLight);
    Fill(rp, b.left + 6, b.top + 3, b.left + 8, b.top + 4);
  }
}

}  // namespace

// The size gadget fills the corner where the right and bottom borders meet, so these widths are
// also its size.
void SetBorders(Window &window) {
  bool sizing = window.Flags & WFLG_SIZEGADGET;
  window.BorderTop = kBorderTop;
  window.BorderLeft = kBorderLeft;
  window.BorderRight = sizing ? kSizeBorderRight : kBorderRight;
  window.BorderBottom = sizing ? kSizeBorderBottom : kBorderBottom;
}

// Leaves at least one pixel of interior and one of title bar beside the gadgets: with both of
// them, 20 + 23 + 1 makes 44.
int MinFrameWidth(const Window &window) {
  int gadgets = ((window.Flags & WFLG_CLOSEGADGET) ? kCloseWidth : 0) +
                ((window.Flags & WFLG_DEPTHGADGET) ? kDepthWidth : 0);
  return std::max(window.BorderLeft + window.BorderRight + 1, gadgets + 1);
}

int MinFrameHeight(const Window &window) {
  return window.BorderTop + window.BorderBottom + 1;
}

// Coordinates are relative to the window's corner. A gadget the window lacks gives an empty box,
// which is neither drawn nor hit.
Box GadgetBox(const WindowState &ws, FramePart part) {
  const Window &w = ws.window;
  switch (part) {
    case FramePart::Close:
      if (w.Flags & WFLG_CLOSEGADGET) return {0, 0, kCloseWidth, w.BorderTop};
      break;
    case FramePart::Depth:
      if (w.Flags & WFLG_DEPTHGADGET) return {w.Width - kDepthWidth, 0, w.Width, w.BorderTop};
      break;
    case FramePart::Size:
      if (w.Flags & WFLG_SIZEGADGET)
        return {w.Width - w.BorderRight, w.Height - w.BorderBottom, w.Width, w.Height};
      break;
    case FramePart::DragBar:
      if (w.Flags & WFLG_DRAGBAR) return {0, 0, w.Width, w.BorderTop};
      break;
    default:
      break;
  }
  return {};
}

FramePart FramePartAt(const WindowState &ws, int x, int y) {
  if (!Box{0, 0, ws.window.Width, ws.window.Height}.Contains(x, y)) return FramePart::None;
  // The order decides: the drag bar's box spans the whole title bar, so it must come after the
  // gadgets lying on it. At 5, 5 a window with both answers Close.
  for (FramePart part : {FramePart::Close, FramePart::Depth, FramePart::Size, FramePart::DragBar})
    if (GadgetBox(ws, part).Contains(x, y)) return part;
  // Plain border pixels outside every gadget count as inside too.
  return FramePart::Inside;
}

// Uses the frame's own rast port, so the pen and drawing mode the program set in its own stay
// untouched. Title and gadgets go over the bar that DrawBorders paints, so they must follow it.
void DrawFrame(WindowState &ws) {
  RastPort *rp = &ws.frameRp;
  bool active = TheDisplay()->active == &ws;
  // JAM1 draws only the letters' own pixels, so the bar's colour stays visible behind the title.
  SetDrMd(rp, JAM1);
  DrawBorders(rp, ws.window, active);
  DrawTitle(rp, ws, active);
  DrawGadgets(rp, ws);
}

}  // namespace host
