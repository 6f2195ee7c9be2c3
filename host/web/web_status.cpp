// The status line under the canvas. The text is copied for the page, which
// shows it when its thread comes to it and frees the copy.
#include <emscripten/emscripten.h>

#include <cstring>

#include "web_page.h"

void WebStatusLine(const char *text) {
  char *copy = strdup(text ? text : "");
  if (!copy) return;
  MAIN_THREAD_ASYNC_EM_ASM(
      {
        if (Module.orviStatus) Module.orviStatus(UTF8ToString($0));
        _free($0);
      },
      copy);
}
