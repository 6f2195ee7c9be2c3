// The desktop window under a limit on the address space (ulimit -v): the
// graphics driver, which crashes when it runs short (Mesa's, in its own
// threads' buffers), is used only where there is room for it; else SDL draws
// in software, which fails cleanly. A window whose pixels have no room at all
// is refused before the display server refuses it (the X library would end the
// run without a word).
#include <sys/resource.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <string>

#include "sdl_view.h"

namespace host {
namespace {

// What the accelerated drivers were seen to need beside the window's pixels.
constexpr long long kDriverRoom = 4LL << 30;
constexpr long long kSlack = 64LL << 20;

// Bytes the address space may still grow by, or -1 when it has no limit.
long long AddressRoom() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
  long long pages = 0;
  if (std::FILE *statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%lld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  const long long used = pages * sysconf(_SC_PAGESIZE);
  const long long room = static_cast<long long>(limit.rlim_cur) - used;
  return room > 0 ? room : 0;
}

}  // namespace

bool PrepareDesktopRoom(int windowWidth, int windowHeight, int screenWidth, int screenHeight,
                        std::string &error) {
  const long long room = AddressRoom();
  if (room < 0) return true;
  // The window's own pixels and the screen's texture, each of four bytes a pixel.
  const long long pixels = 4LL * windowWidth * windowHeight + 4LL * screenWidth * screenHeight;
  if (room < pixels + kSlack) {
    error = "not enough memory for a desktop window of " + std::to_string(windowWidth) + " x " +
            std::to_string(windowHeight);
    return false;
  }
  if (room < kDriverRoom + pixels) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  return true;
}

}  // namespace host
