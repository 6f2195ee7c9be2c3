// The sdl backend: one desktop window that shows the screen, scaled to whatever
// size the user gives the window, and hands the desktop's mouse and keyboard to
// sdl_input.cpp.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "sdl_view.h"

namespace host {
namespace {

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
  SdlBackend(SDL_Window *window, SDL_Renderer *renderer, SDL_Texture *texture, int width,
             int height)
      : renderer_(renderer), texture_(texture) {
    view_.window = window;
    view_.screenWidth = width;
    view_.screenHeight = height;
    Refit();
  }

  ~SdlBackend() override {
    bar_.Release();
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(view_.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Poll(std::vector<InputEvent> &events) override {
    for (SDL_Event event; SDL_PollEvent(&event);) Obey(TranslateEvent(event, view_, keys_, events));
  }

  bool Polls() const override { return true; }
  bool Shows() const override { return true; }
  bool ShowsStatus() const override { return true; }
  bool EchoesStatus() const override { return true; }

  // In full screen the title shows nowhere: the line goes under the screen.
  void ShowStatus(const std::string &line) override {
    SDL_SetWindowTitle(view_.window, line.empty() ? "Orvi" : ("Orvi: " + line).c_str());
    status_ = line;
    if (FullScreen()) FrameTaken();
  }

  void Present(const std::vector<uint32_t> &pixels, int width, int) override {
    Refit();
    SDL_UpdateTexture(texture_, nullptr, pixels.data(), width * 4);
    SDL_RenderClear(renderer_);
    const Fit &f = view_.fit;
    SDL_Rect where{f.x, f.y, f.width, f.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &where);
    if (FullScreen()) bar_.Draw(renderer_, view_, status_.empty() ? "Orvi" : status_);
    SDL_RenderPresent(renderer_);
  }

 private:
  // The window's drawable size in pixels, and the screen's place in it. A whole
  // factor copies pixels; any other size is filtered.
  bool FullScreen() const {
    return (SDL_GetWindowFlags(view_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }

  // The window's drawable size in pixels, and the screen's place in it (above
  // the status line's strip in full screen). A whole factor copies pixels; any
  // other size is filtered.
  void Refit() {
    SDL_GetRendererOutputSize(renderer_, &view_.outWidth, &view_.outHeight);
    const int strip = FullScreen() ? StatusStrip(view_.outHeight) : 0;
    view_.fit = FitAboveStrip(view_.screenWidth, view_.screenHeight, view_.outWidth,
                              view_.outHeight, smooth_, strip);
    bool whole = view_.fit.width % view_.screenWidth == 0 &&
                 view_.fit.height % view_.screenHeight == 0;
    SDL_SetTextureScaleMode(texture_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }

  void Obey(WindowCommand command) {
    switch (command) {
      case WindowCommand::FullScreen: {
        bool full = SDL_GetWindowFlags(view_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(view_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        break;
      }
      case WindowCommand::Smooth:
        smooth_ = !smooth_;
        break;
      case WindowCommand::Repaint:
      case WindowCommand::None:
        break;
    }
    if (command != WindowCommand::None) FrameTaken();
  }

  SdlView view_;
  SDL_Renderer *renderer_;
  SDL_Texture *texture_;
  SdlKeys keys_;
  bool smooth_ = false;
  std::string status_;
  StatusBar bar_;
};

}  // namespace

std::unique_ptr<HostBackend> MakeShownBackend(const Options &options, std::string &error) {
  const int width = options.screenWidth, height = options.screenHeight, scale = options.scale;
  // The host catches the end signals itself (a second Ctrl-C must end at once).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = "no display available (use --headless)";
    return nullptr;
  }
  if (!ShowsOnADesktop()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display available (use --headless)";
    return nullptr;
  }
  if (!PrepareDesktopRoom(width * scale, height * scale, width, height, error)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Window *window = SDL_CreateWindow(
      "Orvi", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale, height * scale,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer *renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture *texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, width, height)
                                  : nullptr;
  if (!texture) {
    error = std::string("cannot open the desktop window: ") + SDL_GetError();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SetWindowIcon(window);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_StopTextInput();
  return std::make_unique<SdlBackend>(window, renderer, texture, width, height);
}

}  // namespace host
