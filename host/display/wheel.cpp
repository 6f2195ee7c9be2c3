// The wheel is played as the user would do it, in script lines: the shortcut of
// Changes > Zoom, the left button pressed at the box's top-left corner, the
// pointer moved across the box, the release; then the pointer goes back where the
// user left it. The program sees nothing a user could not have done, and the
// image is the one that the same lines in a script give.
#include "wheel.h"

#include <algorithm>
#include <string>

#include "internal.h"
#include "machine.h"
#include "screen.h"

namespace host {
namespace {

bool &Playing() {
  static bool playing = false;
  return playing;
}

// The inner area of the window that carries the menus, where it shows at x, y.
bool DrawingAreaAt(int x, int y, Box &area) {
  WindowState *ws = WindowAt(x, y);
  if (!ws || !ws->window.MenuStrip) return false;
  const Window &w = ws->window;
  area = {w.LeftEdge + w.BorderLeft, w.TopEdge + w.BorderTop,
          w.LeftEdge + w.Width - w.BorderRight, w.TopEdge + w.Height - w.BorderBottom};
  return !area.Empty() && area.Contains(x, y);
}

std::string Line(const char *command, int x, int y) {
  return std::string(command) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The box is half the area wide and of the area's shape (the program makes its
// height so); it is moved inside the area where the pointer is near an edge, so
// that the press and the release land in the drawing window.
std::string ZoomLines(const Box &area, int x, int y) {
  int width = area.Width() / 2;
  int height = area.Height() * width / area.Width();
  int left = std::clamp(x - width / 2, area.left, area.right - 1 - width);
  int top = std::clamp(y - height / 2, area.top, area.bottom - 1 - height);
  return "key ramiga+z\nwait 10\n" + Line("move", left, top) + "wait 2\npress left\nwait 2\n" +
         Line("move", left + width, top) + "wait 2\nrelease left\n";
}

}  // namespace

void WheelStep(int x, int y, int steps) {
  Box area;
  if (steps == 0 || WheelPlaying() || !DrawingAreaAt(x, y, area)) return;
  std::string lines = steps > 0 ? ZoomLines(area, x, y) : "key ramiga+e\n";
  Playing() = true;
  QueueScript(lines + "wait 2\n" + Line("move", x, y));
}

bool WheelPlaying() {
  if (Playing() && ScriptDone()) Playing() = false;
  return Playing();
}

}  // namespace host
