// What tests may look at on the display side without changing it: composed screen
// pixels and the pixels of a window's own bitmap.
#include "internal.h"
#include "machine.h"
#include "screen.h"

namespace host {
namespace {

uint32_t Colour(const Surface &s, int x, int y) {
  if (!s.Contains(x, y)) return 0;
  if (s.IsPen()) return PenRgb(TheDisplay()->screen.ViewPort.ColorMap, s.Pen(x, y));
  return s.Rgb(x, y);
}

}  // namespace

uint32_t ScreenPixel(int x, int y) {
  ComposeDeferred();
  Display *d = TheDisplay();
  return d ? Colour(*d->bitmap->Storage, x, y) : 0;
}

uint32_t WindowPixel(Window *window, int x, int y) {
  WindowState *ws = FindWindow(window);
  return ws ? Colour(ws->Pixels(), x, y) : 0;
}

int WindowPen(Window *window, int x, int y) {
  WindowState *ws = FindWindow(window);
  if (!ws || !ws->Pixels().IsPen() || !ws->Pixels().Contains(x, y)) return -1;
  return ws->Pixels().Pen(x, y);
}

}  // namespace host
