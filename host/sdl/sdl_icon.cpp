// The desktop window's icon: the launcher's image of the set, drawn by the
// program for the package (scripts/icons.sh) and kept beside the executable as
// a BMP, which SDL reads without a decoder of its own. A window without one
// keeps the desktop's default icon.
#include <filesystem>
#include <system_error>

#include "sdl_view.h"

namespace host {

void SetWindowIcon(SDL_Window *window) {
  namespace fs = std::filesystem;
  std::error_code failed;
  const fs::path folder = fs::read_symlink("/proc/self/exe", failed).parent_path();
  if (failed) return;
  // Installed (bin/ beside share/), or as the build leaves it.
  for (const fs::path &icon : {folder.parent_path() / "share/orvi/window.bmp",
                               folder / "packaging/icons/window.bmp"}) {
    if (SDL_Surface *image = SDL_LoadBMP(icon.c_str())) {
      SDL_SetWindowIcon(window, image);
      SDL_FreeSurface(image);
      return;
    }
  }
}

}  // namespace host
