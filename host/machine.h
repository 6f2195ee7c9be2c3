// The emulated machine as a whole: host options, start and stop, and the
// inspection calls that tests use. None of the inspection calls changes anything
// the program can see.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Window;
struct MsgPort;
struct RastPort;

namespace host {

enum class ClockMode { Real, Fast };
enum class Backend { Sdl, Headless };

struct Options {
  int screenWidth = 1024;
  int screenHeight = 768;
  int screenDepth = 24;  // 4..8 palette; 15, 16, 24, 32 true colour
  int scale = 1;
  Backend backend = Backend::Sdl;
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
  // SIGTERM, SIGINT and SIGHUP close the program as its close gadget does; false
  // leaves them to the caller (the images made for callers, which have no window).
  bool endSignals = true;
};

// Parses the host's command line; on an error returns false with a message.
// "--help" sets help.
bool ParseOptions(int argc, char **argv, Options &options, bool &help, std::string &error);
std::string OptionsHelp();
// Reads the script the options name (or their scriptText) and checks every line;
// false with a message naming the bad line or the unreadable file.
bool CheckScript(Options &options, std::string &error);

// Sets the machine up (screen, backend, clock, script). False with a message in
// error when it cannot (for example no display for the sdl backend).
bool MachineStart(const Options &options, std::string &error);
// Tears the machine down; returns the number of allocations the program did not
// release (each is also reported on the console).
long MachineStop();

// --- inspection, for tests ---
// Bytes and blocks the program holds from AllocMem and AllocBitMap now.
long OutstandingBlocks();
// FreeMem faults seen (wrong size, unknown block).
long MemoryFaults();
// Allocations made so far (AllocMem and AllocBitMap), for failure sweeps.
long AllocationCount();
// The composed screen pixel as shown, 0x00RRGGBB.
uint32_t ScreenPixel(int x, int y);
// A pixel of a window's own bitmap as 0x00RRGGBB, and its pen on palette screens.
uint32_t WindowPixel(Window *window, int x, int y);
int WindowPen(Window *window, int x, int y);
// Messages waiting at a port, without taking them.
int PendingMessages(MsgPort *port);
// Write the composed screen as BMP or PNG (by the name's ending).
bool Screenshot(const std::string &path, std::string &error);
// Runs script lines now (they are queued as if they came next in the script).
void QueueScript(const std::string &lines);
// True once the script has no further events.
bool ScriptDone();
// Called after each script line has been applied, with the line's text (tests use
// it to look at the program's state between commands).
void SetScriptObserver(std::function<void(const std::string &line)> observer);
// Called when the program closes a file it wrote, with the name it gave and
// whether the file is now whole in its place (else it was dropped and the old
// one, if any, stays). The batch renders learn so that a save is over.
void SetFileObserver(std::function<void(const std::string &name, bool whole)> observer);
// Makes the host's own allocations behind the platform calls (bitmaps, window
// storage) fail as a real shortage would, the Nth from now and every later one;
// 0: none.
void FailHostAllocation(long nth);
// Replaces the processor time-base source (tests inject readings); an empty
// function restores the processor's own counter.
void SetTimeBaseSource(std::function<uint64_t()> source);
// Replaces the system time (microseconds since 1970) in the same way.
void SetSystemTimeSource(std::function<int64_t()> source);

}  // namespace host
