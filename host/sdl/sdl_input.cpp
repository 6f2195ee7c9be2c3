// The desktop's mouse and keyboard as the machine's input events: buttons and
// the wheel at the screen pixel under the pointer, Right-Amiga on the right-hand
// modifier keys, shortcut characters from the keyboard's layout and keypad, the
// keys that are no shortcut by their RAWKEY_ codes, the modifiers held.
#include <cctype>

#include "intuition.h"
#include "script.h"
#include "sdl_view.h"

namespace host {
namespace {

bool IsRightAmiga(SDL_Scancode code) {
  // Desktops often keep Super for themselves and many laptops lack a right
  // Super, so several right-hand keys serve.
  return code == SDL_SCANCODE_RCTRL || code == SDL_SCANCODE_RALT || code == SDL_SCANCODE_RGUI ||
         code == SDL_SCANCODE_APPLICATION || code == SDL_SCANCODE_MENU;
}

// SDL's event coordinates are the desktop's points; the drawable may have more
// pixels than that (HiDPI).
void ToOutput(const SdlView &view, int windowX, int windowY, double &ox, double &oy) {
  int width = 0, height = 0;
  if (view.window) SDL_GetWindowSize(view.window, &width, &height);
  ox = windowX;
  oy = windowY;
  if (width > 0 && height > 0) {
    ox = (windowX + 0.5) * view.outWidth / width;
    oy = (windowY + 0.5) * view.outHeight / height;
  }
}

bool OnScreen(const SdlView &view, int windowX, int windowY) {
  double ox, oy;
  ToOutput(view, windowX, windowY, ox, oy);
  const Fit &f = view.fit;
  return ox >= f.x && ox < f.x + f.width && oy >= f.y && oy < f.y + f.height;
}

// The modifiers as the program's qualifiers; the right Ctrl and Alt are also
// Right-Amiga.
uint16_t Qualifier(SDL_Keymod mod) {
  uint16_t q = 0;
  if (mod & KMOD_LSHIFT) q |= IEQUALIFIER_LSHIFT;
  if (mod & KMOD_RSHIFT) q |= IEQUALIFIER_RSHIFT;
  if (mod & KMOD_CTRL) q |= IEQUALIFIER_CONTROL;
  if (mod & KMOD_LALT) q |= IEQUALIFIER_LALT;
  if (mod & KMOD_RALT) q |= IEQUALIFIER_RALT;
  return q;
}

InputEvent At(const SdlView &view, InputKind kind, int x, int y) {
  InputEvent event{kind};
  ToScreen(view, x, y, event.x, event.y);
  event.qualifier = Qualifier(SDL_GetModState());
  return event;
}

// The keys that type nothing but mean something to the program; 0 for others.
uint8_t RawKeyOfSym(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_ESCAPE: return RAWKEY_ESCAPE;
    case SDLK_HOME: return RAWKEY_HOME;
    case SDLK_LEFT: return RAWKEY_LEFT;
    case SDLK_RIGHT: return RAWKEY_RIGHT;
    case SDLK_UP: return RAWKEY_UP;
    case SDLK_DOWN: return RAWKEY_DOWN;
    case SDLK_F2: return RAWKEY_F2;
    case SDLK_AC_BACK: return RAWKEY_MOUSE_BACK;
    case SDLK_AC_FORWARD: return RAWKEY_MOUSE_FORWARD;
    default: return 0;
  }
}

char KeypadChar(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_PLUS: return '+';
    case SDLK_KP_MINUS: return '-';
    case SDLK_KP_MULTIPLY: return '*';
    case SDLK_KP_DIVIDE: return '/';
    case SDLK_KP_PERIOD: return '.';
    default: return 0;
  }
}

// The layout's own character, so that shortcuts follow the keyboard in use; 0
// for a key that types none.
char CharOf(const SDL_Keysym &keysym) {
  if (char c = KeypadChar(keysym.sym)) return c;
  SDL_Keycode sym = keysym.sym;
  if (sym <= 0 || sym >= 0x7F || !std::isprint(static_cast<int>(sym))) return 0;
  char c = static_cast<char>(std::tolower(static_cast<int>(sym)));
  // Keycodes are unshifted: Shift makes "+", "<" and ">" of the keys that bear them.
  if ((keysym.mod & KMOD_SHIFT) && !std::isalpha(static_cast<unsigned char>(c)))
    c = ShiftedOf(c);
  return c;
}

WindowCommand WindowKey(const SDL_KeyboardEvent &key) {
  if (key.type != SDL_KEYDOWN || key.repeat) return WindowCommand::None;
  const SDL_Keycode sym = key.keysym.sym;
  bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
  if (sym == SDLK_F11 || (enter && (key.keysym.mod & KMOD_LALT))) return WindowCommand::FullScreen;
  if (sym == SDLK_F10) return WindowCommand::Smooth;
  return WindowCommand::None;
}

bool IsArrow(SDL_Keycode sym) {
  return sym == SDLK_LEFT || sym == SDLK_RIGHT || sym == SDLK_UP || sym == SDLK_DOWN;
}

// An arrow key held goes on panning; no other key repeats.
void Key(const SDL_KeyboardEvent &key, SdlKeys &keys, std::vector<InputEvent> &events) {
  if (key.repeat && !IsArrow(key.keysym.sym)) return;
  const bool down = key.type == SDL_KEYDOWN;
  InputEvent event{InputKind::Key};
  PointerPosition(event.x, event.y);
  if (IsRightAmiga(key.keysym.scancode)) {
    keys.ramigaHeld += down ? 1 : -1;
    if (keys.ramigaHeld < 0) keys.ramigaHeld = 0;
    event.rawKey = down ? kRightAmigaKey : kRightAmigaKey | kKeyReleased;
    event.ramiga = keys.ramigaHeld > 0;
    events.push_back(event);
    return;
  }
  event.ramiga = keys.ramigaHeld > 0;
  event.qualifier = Qualifier(static_cast<SDL_Keymod>(key.keysym.mod));
  char c = CharOf(key.keysym);
  if (c && RawKeyOf(c, event.rawKey)) {
    event.shortcut = down ? c : 0;
  } else {
    event.rawKey = RawKeyOfSym(key.keysym.sym);
    if (event.rawKey == 0) return;
  }
  if (!down) event.rawKey |= kKeyReleased;
  events.push_back(event);
}

// The mouse's back and forward buttons are keys to the program.
void SideButton(const SdlView &view, const SDL_MouseButtonEvent &button,
                std::vector<InputEvent> &events) {
  InputEvent event = At(view, InputKind::Key, button.x, button.y);
  event.rawKey = button.button == SDL_BUTTON_X1 ? RAWKEY_MOUSE_BACK : RAWKEY_MOUSE_FORWARD;
  if (button.type == SDL_MOUSEBUTTONUP) event.rawKey |= kKeyReleased;
  events.push_back(event);
}

Button ButtonOf(uint8_t sdlButton) {
  return sdlButton == SDL_BUTTON_LEFT ? Button::Left
         : sdlButton == SDL_BUTTON_RIGHT ? Button::Right
                                         : Button::Middle;
}

// A press in the bars around the screen would act on whatever lies at the
// screen's edge (a close gadget in the corner): it is dropped. A release there
// still ends what a press began.
void MouseButton(const SdlView &view, const SDL_MouseButtonEvent &button,
                 std::vector<InputEvent> &events) {
  if (button.type == SDL_MOUSEBUTTONDOWN && !OnScreen(view, button.x, button.y)) return;
  if (button.button == SDL_BUTTON_X1 || button.button == SDL_BUTTON_X2)
    return SideButton(view, button, events);
  if (button.button > SDL_BUTTON_RIGHT) return;
  events.push_back(At(view, InputKind::Move, button.x, button.y));
  InputEvent event = At(view, button.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown
                                                                 : InputKind::ButtonUp,
                        button.x, button.y);
  event.button = ButtonOf(button.button);
  events.push_back(event);
}

// Scrolling down (natural scrolling flips it) turns the wheel towards the user.
void Wheel(const SdlView &view, const SDL_MouseWheelEvent &wheel,
           std::vector<InputEvent> &events) {
  int away = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  if (away == 0) return;
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  InputEvent event = At(view, InputKind::Wheel, wx, wy);
  event.wheel = -away;
  events.push_back(event);
}

}  // namespace

void ToScreen(const SdlView &view, int windowX, int windowY, int &x, int &y) {
  double ox, oy;
  ToOutput(view, windowX, windowY, ox, oy);
  OutputToPicture(view.fit, view.screenWidth, view.screenHeight, ox, oy, x, y);
}

WindowCommand TranslateEvent(const SDL_Event &event, const SdlView &view, SdlKeys &keys,
                             std::vector<InputEvent> &events) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      events.push_back(At(view, InputKind::Move, event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      MouseButton(view, event.button, events);
      break;
    case SDL_MOUSEWHEEL:
      Wheel(view, event.wheel, events);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (WindowCommand command = WindowKey(event.key); command != WindowCommand::None)
        return command;
      Key(event.key, keys, events);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        return WindowCommand::Repaint;
      break;
    case SDL_QUIT:  // the desktop window's close button, or Ctrl-C in the terminal
      DesktopQuit();
      break;
  }
  return WindowCommand::None;
}

}  // namespace host
