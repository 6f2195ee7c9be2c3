// The mouse wheel over the drawing area.
#include "wheel.h"

#include <cstdlib>

#include "screen.h"

namespace host {
namespace {

// The window that carries the menus, where its inner area shows at x, y.
WindowState *DrawingAreaAt(int x, int y) {
  WindowState *ws = WindowAt(x, y);
  if (!ws || !ws->window.MenuStrip) return nullptr;
  const Window &w = ws->window;
  Box area{w.LeftEdge + w.BorderLeft, w.TopEdge + w.BorderTop,
           w.LeftEdge + w.Width - w.BorderRight, w.TopEdge + w.Height - w.BorderBottom};
  return !area.Empty() && area.Contains(x, y) ? ws : nullptr;
}

}  // namespace

// Seen at the next line end, as a shortcut is, so that the wheel answers during
// an image as at its end.
void WheelStep(const InputEvent &event) {
  WindowState *ws = event.wheel != 0 ? DrawingAreaAt(event.x, event.y) : nullptr;
  if (!ws) return;
  const bool towards = (event.wheel > 0) != ActiveOptions().wheelReversed;
  const uint16_t code = towards ? RAWKEY_WHEEL_TOWARDS : RAWKEY_WHEEL_AWAY;
  for (int i = 0; i < std::abs(event.wheel); ++i)
    SendIdcmp(*ws, IDCMP_RAWKEY, code, event.qualifier);
  ProbeSeesShortcut();
}

}  // namespace host
