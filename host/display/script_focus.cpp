// A script's menu, shortcut and resize lines go to the window that has what they
// use. A user whose active window lacks it (the information window, activated at
// start-up, has no menus and no size gadget) first clicks the title bar of the
// window that has it: this does the same.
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

}  // namespace host
