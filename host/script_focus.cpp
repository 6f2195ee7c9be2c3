// A script's menu and shortcut lines go to the window that carries the menus. A
// user whose active window has none (the information window, activated at
// start-up) first clicks the menu window's title bar: this does the same.
#include "host/internal.h"
#include "host/screen.h"

namespace host {

bool FocusMenuWindow() {
  Display *d = TheDisplay();
  if (!d) return false;
  if (d->active && d->active->window.MenuStrip) return true;
  for (auto it = d->windows.rbegin(); it != d->windows.rend(); ++it) {
    if ((*it)->window.MenuStrip) {
      Activate(it->get());
      return true;
    }
  }
  return false;
}

}  // namespace host
