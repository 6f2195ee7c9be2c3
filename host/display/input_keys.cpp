// The keyboard: Right-Amiga with a shortcut picks its menu item; the keys that
// are no shortcut (the RAWKEY_ codes: Escape, Home, the arrows, F2, the mouse's
// back and forward buttons) go to the window with the menus as IDCMP_RAWKEY; a
// shortcut's key typed without Right-Amiga says on the status line how
// shortcuts are typed, since it does nothing else.
#include <algorithm>
#include <cctype>
#include <string>

#include "internal.h"
#include "screen.h"
#include "status.h"

namespace host {
namespace {

constexpr uint16_t kRawKeys[] = {RAWKEY_ESCAPE, RAWKEY_F2,         RAWKEY_UP,
                                 RAWKEY_DOWN,   RAWKEY_RIGHT,      RAWKEY_LEFT,
                                 RAWKEY_HOME,   RAWKEY_MOUSE_BACK, RAWKEY_MOUSE_FORWARD};

bool IsRawKey(uint8_t code) {
  return std::find(std::begin(kRawKeys), std::end(kRawKeys), code) != std::end(kRawKeys);
}

// The window whose shortcuts a hint names, without changing which is active.
WindowState *WindowWithMenus(Display &d) {
  if (d.active && d.active->window.MenuStrip) return d.active;
  for (auto it = d.windows.rbegin(); it != d.windows.rend(); ++it)
    if ((*it)->window.MenuStrip) return it->get();
  return nullptr;
}

void ShortcutHint(Display &d, char key) {
  WindowState *ws = WindowWithMenus(d);
  uint16_t number = 0;
  const MenuItem *item = ws ? ShortcutItem(*ws, key, number) : nullptr;
  const auto *text = item ? static_cast<const IntuiText *>(item->ItemFill) : nullptr;
  if (!text || !text->IText) return;
  const std::string hint = std::string(1, item->Command) + " is the shortcut of " + text->IText +
                           ": type it with Right-Amiga held (right Ctrl, right Alt or Menu)";
  HostStatus(hint.c_str());
}

// The keypad has no x: its * stands for Multiply Increment Size by 10.
bool Pick(WindowState &ws, char key) {
  return ShortcutPick(ws, key) || (key == '*' && ShortcutPick(ws, 'x'));
}

}  // namespace

// Start-up and About leave the information window active, and it has no menus:
// the right button and the keys then use the frontmost window that has them.
WindowState *MenuWindow(Display &d) {
  if (FocusWindowWith(WindowNeed::Menus)) return d.active;
  HostStatus("Click the drawing window to use its menus");
  return nullptr;
}

// What goes to the program is seen by it at the next line end, as a shortcut is.
void KeyInput(Display &d, const InputEvent &event) {
  if (event.rawKey & kKeyReleased) return;
  if (IsRawKey(event.rawKey)) {
    WindowState *ws = MenuWindow(d);
    if (!ws) return;
    SendIdcmp(*ws, IDCMP_RAWKEY, event.rawKey, event.qualifier);
    ProbeSeesShortcut();
    return;
  }
  if (!event.shortcut) return;
  if (!event.ramiga) return ShortcutHint(d, event.shortcut);
  WindowState *ws = MenuWindow(d);
  if (ws && Pick(*ws, event.shortcut)) ProbeSeesShortcut();
}

}  // namespace host
