// exec tasks and libraries: the program's one task, the libraries the machine
// offers by name and version, and the exec base with the processor flags.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "exec.h"
#include "graphics.h"
#include "internal.h"

namespace {

// These processor flags hold until ConfigureLibraries replaces them.
ExecLibrary execBase{{"exec.library", 40}, 0x3F};
Task programTask{"orvi", 0};

GraphicsLibrary graphicsBase{{"graphics.library", 40}, nullptr};
Library dosBase{"dos.library", 40};
Library intuitionBase{"intuition.library", 40};
Library diskfontBase{"diskfont.library", 40};
Library cyberBase{"cybergraphics.library", 41};
Library powerpcBase{"powerpc.library", 15};

Library *const kLibraries[] = {&graphicsBase.Lib, &dosBase,   &intuitionBase,
                               &diskfontBase,     &cyberBase, &powerpcBase};

std::vector<std::string> withheld;

// The system's default font is the layer's 8-pixel font, whatever is asked.
TextFont *DefaultFont() {
  static TextAttr topaz{"topaz.font", 8, 0, 0};
  return OpenFont(&topaz);
}

}  // namespace

ExecLibrary *SysBase = &execBase;

namespace host {

// Replaces the whole list of withheld names rather than adding to it.
void ConfigureLibraries(uint16_t attnFlags, const std::vector<std::string> &without) {
  execBase.AttnFlags = attnFlags;
  withheld = without;
}

bool KnownLibrary(const std::string &name) {
  for (const Library *library : kLibraries)
    if (name == library->Name) return true;
  // The timer is opened through OpenDevice and has no entry in kLibraries, so its name is accepted
  // separately.
  return name == "timer.device";
}

bool Withheld(const std::string &name) {
  return std::find(withheld.begin(), withheld.end(), name) != withheld.end();
}

}  // namespace host

Task *FindTask(const char *name) {
  // A null name asks for the caller's own task, and here there is just the one.
  if (!name || std::strcmp(name, programTask.Name) == 0) return &programTask;
  return nullptr;
}

int8_t SetTaskPri(Task *task, int32_t priority) {
  if (!task) return 0;
  int8_t old = task->Pri;
  // Clamped to a signed byte: 200 is stored as 127. The old priority is returned so that the
  // caller can restore it.
  task->Pri = static_cast<int8_t>(std::clamp(priority, -128, 127));
  return old;
}

Library *OpenLibrary(const char *libName, uint32_t version) {
  if (!libName || host::Withheld(libName)) return nullptr;
  for (Library *lib : kLibraries) {
    if (std::strcmp(lib->Name, libName) != 0) continue;
    // The version asked for is a minimum: 39 opens a library of version 40, while 41 gets null.
    if (version > lib->Version) return nullptr;
    // The font is opened at the first successful opening of the graphics library and then kept; if
    // it could not be had, the next opening tries again.
    if (lib == &graphicsBase.Lib && !graphicsBase.DefaultFont)
      graphicsBase.DefaultFont = DefaultFont();
    return lib;
  }
  return nullptr;
}

// The bases are static and no openings are counted, so there is nothing to give back.
void CloseLibrary(Library *) {}
