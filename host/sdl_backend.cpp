// The sdl backend: one desktop window that shows the screen and turns the
// desktop's mouse and keyboard into the machine's input events.
#include <SDL2/SDL.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "host/script.h"

namespace host {
namespace {

// Opens a window that cannot be resized and runs frames one way and input the other through one
// backend object. MakeSdlBackend checks for a usable display, builds window, renderer and texture
// in that order and hands them to SdlBackend, which destroys them. Poll drains SDL's queue through
// Translate, which appends input events to the caller's list or calls FrameTaken or DesktopQuit.
// Present copies a frame into the texture and stretches it over the window. The scale joins both
// directions: it sizes the window, and At divides by it.
bool IsRightAmiga(SDL_Scancode code) {
  // Desktops often keep Super for themselves and many laptops lack a right
  // Super, so several right-hand keys serve.
  return code == SDL_SCANCODE_RCTRL || code == SDL_SCANCODE_RALT || code == SDL_SCANCODE_RGUI ||
         code == SDL_SCANCODE_APPLICATION || code == SDL_SCANCODE_MENU;
}

// SDL falls back on drivers that show nothing when there is no desktop; a user
// who asks for one of them by SDL_VIDEODRIVER gets it.
bool ShowsOnADesktop() {
  const char *driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  return !invisible || std::getenv("SDL_VIDEODRIVER") != nullptr;
}

class SdlBackend : public HostBackend {
 public:
  SdlBackend(SDL_Window *window, SDL_Renderer *renderer, SDL_Texture *texture, int scale)
      : window_(window), renderer_(renderer), texture_(texture), scale_(scale) {}

  ~SdlBackend() override {
    // Texture, renderer, window is the reverse of creation: destroying a renderer frees its
    // textures too, so a later SDL_DestroyTexture would get a dead pointer.
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Poll(std::vector<InputEvent> &events) override {
    for (SDL_Event event; SDL_PollEvent(&event);) Translate(event, events);
  }

  bool Polls() const override { return true; }
  bool Shows() const override { return true; }
  bool ShowsStatus() const override { return true; }
  bool EchoesStatus() const override { return true; }

  void ShowStatus(const std::string &line) override {
    SDL_SetWindowTitle(window_, line.empty() ? "Orvi" : ("Orvi: " + line).c_str());
  }

  void Present(const std::vector<uint32_t> &pixels, int width, int) override {
    // The last argument is the bytes in a row, four for each ARGB pixel: a width of 320 gives
    // 1280.
    SDL_UpdateTexture(texture_, nullptr, pixels.data(), width * 4);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

 private:
  InputEvent At(InputKind kind, int x, int y) const {
    InputEvent event{kind};
    // Whole division maps each scaled block back to one screen pixel: at scale 3, window x 6, 7
    // and 8 all give 2.
    event.x = x / scale_;
    event.y = y / scale_;
    return event;
  }

  void Translate(const SDL_Event &event, std::vector<InputEvent> &events) {
    switch (event.type) {
      case SDL_MOUSEMOTION:
        events.push_back(At(InputKind::Move, event.motion.x, event.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        MouseButton(event.button, events);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        Key(event.key, events);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) FrameTaken();
        break;
      case SDL_QUIT:  // the desktop window's close button, or Ctrl-C in the terminal
        DesktopQuit();
        break;
    }
  }

  void MouseButton(const SDL_MouseButtonEvent &button, std::vector<InputEvent> &events) {
    if (button.button != SDL_BUTTON_LEFT && button.button != SDL_BUTTON_RIGHT) return;
    // The move goes first, so the pointer is already at the click's position when the button
    // changes.
    events.push_back(At(InputKind::Move, button.x, button.y));
    InputEvent event = At(button.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown
                                                             : InputKind::ButtonUp,
                          button.x, button.y);
    event.button = button.button == SDL_BUTTON_LEFT ? Button::Left : Button::Right;
    events.push_back(event);
  }

  void Key(const SDL_KeyboardEvent &key, std::vector<InputEvent> &events) {
    // Dropping repeats also keeps the count below right: one held key adds one, however long it is
    // down.
    if (key.repeat) return;
    const bool down = key.type == SDL_KEYDOWN;
    InputEvent event{InputKind::Key};
    PointerPosition(event.x, event.y);
    if (IsRightAmiga(key.keysym.scancode)) {
      // A count, since several keys serve as Right-Amiga: with two held, releasing one goes from 2
      // to 1 and the qualifier stays on.
      ramigaHeld_ += down ? 1 : -1;
      // A release whose press went elsewhere would leave -1, and the next press would then reach
      // only 0 and not register.
      if (ramigaHeld_ < 0) ramigaHeld_ = 0;
      event.rawKey = down ? kRightAmigaKey : kRightAmigaKey | kKeyReleased;
      event.ramiga = ramigaHeld_ > 0;
      events.push_back(event);
      return;
    }
    // The layout's own character, so that shortcuts follow the keyboard in use.
    SDL_Keycode sym = key.keysym.sym;
    // Keycodes of keys without a character lie far above 0x7F; the range check also keeps the
    // argument valid for isprint.
    if (sym <= 0 || sym >= 0x7F || !std::isprint(static_cast<int>(sym))) return;
    char c = static_cast<char>(std::tolower(static_cast<int>(sym)));
    // Looked up before Shift is applied, so the raw code names the key itself and the shortcut
    // carries the shifted character.
    if (!RawKeyOf(c, event.rawKey)) return;
    // Keycodes are unshifted: Shift makes "+", "<" and ">" of the keys that bear them.
    if ((key.keysym.mod & KMOD_SHIFT) && !std::isalpha(static_cast<unsigned char>(c)))
      c = ShiftedOf(c);
    if (!down) event.rawKey |= kKeyReleased;
    event.shortcut = down ? c : 0;
    event.ramiga = ramigaHeld_ > 0;
    events.push_back(event);
  }

  SDL_Window *window_;
  SDL_Renderer *renderer_;
  SDL_Texture *texture_;
  int scale_;
  int ramigaHeld_ = 0;
};

}  // namespace

std::unique_ptr<HostBackend> MakeSdlBackend(int width, int height, int scale,
                                            std::string &error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = "no display available (use --headless)";
    return nullptr;
  }
  if (!ShowsOnADesktop()) {
    // The subsystem did start here, so each failure from this point on has to shut it down again.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display available (use --headless)";
    return nullptr;
  }
  // SDL reads this hint when a texture is created, so it must be set before that; "0" picks
  // nearest-pixel scaling.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_Window *window = SDL_CreateWindow("Orvi", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width * scale, height * scale, 0);
  SDL_Renderer *renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture *texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, width, height)
                                  : nullptr;
  if (!texture) {
    // The message is taken before the cleanup calls, which could replace SDL's last error.
    error = std::string("cannot open the desktop window: ") + SDL_GetError();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_StopTextInput();
  return std::make_unique<SdlBackend>(window, renderer, texture, scale);
}

}  // namespace host
