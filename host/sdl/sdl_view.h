// Seams between the sdl backend's files: where the screen shows in the desktop
// window, and the translation of the desktop's events. SDL stays in host/sdl/.
#pragma once
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "fit.h"
#include "internal.h"

namespace host {

// The desktop window and the screen's place in it, as last presented.
struct SdlView {
  SDL_Window *window = nullptr;
  int screenWidth = 0, screenHeight = 0;
  int outWidth = 0, outHeight = 0;  // the drawable in pixels (more than the
                                    // window's size on a HiDPI desktop)
  Fit fit;                          // in drawable pixels
};

// Under a limit on the address space: false with a message when the window's
// pixels have no room; SDL draws in software when the graphics driver has none.
bool PrepareDesktopRoom(int windowWidth, int windowHeight, int screenWidth, int screenHeight,
                        std::string &error);

// Gives the window the program's icon, when it is installed or built beside the
// executable.
void SetWindowIcon(SDL_Window *window);

// The status line drawn under the screen in full screen (sdl_status_bar.cpp),
// in the rows below view.fit; the text's glyphs are made again when it changes.
class StatusBar {
 public:
  void Draw(SDL_Renderer *renderer, const SdlView &view, const std::string &text);
  void Release();  // before the renderer goes

 private:
  SDL_Texture *texture_ = nullptr;
  std::string shown_;
  int width_ = 0;
};

// The screen position under a point of the window in SDL's event coordinates.
void ToScreen(const SdlView &view, int windowX, int windowY, int &x, int &y);

// What the keyboard holds between events.
struct SdlKeys {
  int ramigaHeld = 0;
};

// What an event asks of the desktop window itself.
enum class WindowCommand { None, FullScreen, Smooth, Repaint };

// Turns one desktop event into the machine's input events; a request for the
// window itself is returned instead.
WindowCommand TranslateEvent(const SDL_Event &event, const SdlView &view, SdlKeys &keys,
                             std::vector<InputEvent> &events);

}  // namespace host
