// The whole program, headless on a small screen with the fast clock, fed a
// random session: each input byte picks a command (a click, a menu item, a
// shortcut, a resize, a pointer move, a button, a wait) and the bytes after it
// its values. Every session must end by itself, with every block of the
// emulated memory released and no fault of the program's use of the layer.
// Zoom is left out: a box whose pointer never moves waits for ever by design.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "inspect.h"
#include "machine.h"

#include "core/startup.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// The bytes of the input in turn, 0 once they run out.
struct Bytes {
  const uint8_t *data;
  size_t size, at = 0;
  bool More() const { return at < size; }
  int Next() { return at < size ? data[at++] : 0; }
};

std::string Command(Bytes &in) {
  const int kind = in.Next() % 8;
  const std::string x = std::to_string(in.Next() * 2), y = std::to_string(in.Next());
  switch (kind) {
    case 0: return "click " + x + " " + y;
    case 1: {
      const int items[] = {7, 4, 7, 6};
      int menu = in.Next() % 4, item = in.Next() % items[menu];
      if (menu == 2 && item == 0) item = 1;  // no Zoom
      return "menu " + std::to_string(menu) + " " + std::to_string(item);
    }
    case 2: {
      const char keys[] = "apsilnqdhrue<>y.0/x^\\+-";
      return std::string("key ramiga+") + keys[in.Next() % (sizeof keys - 1)];
    }
    case 3: return "resize " + x + " " + y;
    case 4: return "move " + x + " " + y;
    case 5: return in.Next() % 2 ? "press left" : "release left";
    default: return "wait " + std::to_string(in.Next() % 60);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The saves go into a folder of their own.
  char folder[] = "/tmp/orvi-fuzz-session-XXXXXX";
  Require(mkdtemp(folder) != nullptr && chdir(folder) == 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 512) return 0;
  Bytes in{data, size};
  std::string script = "wait 5\nclick 100 100\nwait 5\n";
  while (in.More()) script += Command(in) + "\nwait 2\n";
  script += "release left\nwait 2\nquit\n";

  host::Options options;
  options.backend = host::Backend::Headless;
  options.clock = host::ClockMode::Fast;
  options.screenWidth = 320;
  options.screenHeight = 200;
  options.screenDepth = 8;
  options.exitAfterScript = true;
  options.scriptText = script;
  std::string error;
  Require(host::MachineStart(options, error));
  const int code = OrviMain(0, nullptr);
  Require(host::MemoryFaults() == 0);
  Require(host::MachineStop() == 0);
  Require(code == 0);
  return 0;
}
