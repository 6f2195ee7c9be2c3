// A script's menu, shortcut and resize lines go to the window that has what they
// use. A user whose active window lacks it (the information window, activated at
// start-up, has no menus and no size gadget) first clicks the title bar of the
// window that has it: this does the same. The start line clicks in the middle of
// the window with the menus, where the program waits for its start click.
#include "internal.h"
#include "screen.h"

namespace host {
namespace {

bool Has(const Window &w, WindowNeed need) {
  return need == WindowNeed::Menus ? w.MenuStrip != nullptr : (w.Flags & WFLG_SIZEGADGET) != 0;
}

}  // namespace

bool FocusWindowWith(WindowNeed need) {
  Display *d = TheDisplay();
  if (!d) return false;
  if (d->active && Has(d->active->window, need)) return true;
  for (auto it = d->windows.rbegin(); it != d->windows.rend(); ++it) {
    if (Has((*it)->window, need)) {
      Activate(it->get());
      return true;
    }
  }
  return false;
}

bool MenuWindowMiddle(int &x, int &y) {
  Display *d = TheDisplay();
  if (!d) return false;
  for (auto it = d->windows.rbegin(); it != d->windows.rend(); ++it) {
    const Window &w = (*it)->window;
    if (!Has(w, WindowNeed::Menus)) continue;
    x = w.LeftEdge + w.BorderLeft + ((w.Width - w.BorderLeft - w.BorderRight) >> 1);
    y = w.TopEdge + w.BorderTop + ((w.Height - w.BorderTop - w.BorderBottom) >> 1);
    return true;
  }
  return false;
}

}  // namespace host
