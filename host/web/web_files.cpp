// Saves in the page: a file the program completed in the page's own folder is
// offered to the user as a download (the page has no current folder of the
// user's); Mand.prm is also kept in the page's storage, for Load Parm after a
// reload. The status line names each one as a download.
#include <emscripten/emscripten.h>

#include "web_page.h"

namespace host {
void OfferNewFiles(size_t &offered) {
  const std::vector<CompletedFile> &files = CompletedFiles();
  for (; offered < files.size(); ++offered) {
    const CompletedFile &file = files[offered];
    // Synchronous: the page reads the file before the program can replace it.
    MAIN_THREAD_EM_ASM(
        {
          var name = UTF8ToString($0);
          if (Module.orviOffer) Module.orviOffer(name, FS.readFile(name));
        },
        file.name.c_str());
  }
}

}  // namespace host
