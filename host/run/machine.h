// The emulated machine as a whole, for whoever runs it (the executable, the
// renderer, the tests): its options, start and stop. What the renderer and the
// tests may do while it runs is in automation.h and inspect.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace host {

enum class ClockMode { Real, Fast };
// Shown: the backend this build shows the screen with, chosen by the target it
// links (a desktop window, the browser page's canvas, or none at all in a
// build without a desktop); Headless: no window, input from a script.
enum class Backend { Shown, Headless };

struct Options {
  int screenWidth = 1024;
  int screenHeight = 768;
  int screenDepth = 24;  // 4..8 palette; 15, 16, 24, 32 true colour
  int scale = 1;
  Backend backend = Backend::Shown;
  ClockMode clock = ClockMode::Real;
  std::string scriptFile;  // empty: no script
  std::string scriptText;  // used when scriptFile is empty (tests, --demo)
  bool exitAfterScript = false;
  bool demo = false;
  uint16_t attnFlags = 0x3F;  // a 68040 with a maths coprocessor
  std::vector<std::string> without;  // libraries that fail to open
  long failAllocAt = 0;  // the Nth AllocMem or AllocBitMap fails (0: none)
  std::string folder;    // --dir: the folder to work in (empty: the current one)
  bool pictures = false;  // --pictures: the user's pictures folder, else home
  bool version = false;   // --version: print the version and end
  bool verbose = false;  // the desktop library's own messages are shown
  bool wheelReversed = false;  // a notch towards the user zooms in
  // SIGTERM, SIGINT and SIGHUP close the program as its close gadget does; false
  // leaves them to the caller (the images made for callers, which have no window).
  bool endSignals = true;
};

// Reads the script the options name (or their scriptText) and checks every line;
// false with a message naming the bad line or the unreadable file.
bool CheckScript(Options &options, std::string &error);

// Sets the machine up (screen, backend, clock, script). False with a message in
// error when it cannot (for example no display for a desktop window).
bool MachineStart(const Options &options, std::string &error);
// Tears the machine down; returns the number of allocations the program did not
// release (each is also reported on the console).
long MachineStop();

// For the command line: whether the machine has a library (or device) of that
// name (--without NAME), and outside text as a message quotes it (bytes other
// than printable ASCII as \xNN).
bool KnownLibrary(const std::string &name);
std::string Printable(const std::string &text);

}  // namespace host
