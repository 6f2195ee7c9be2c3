// The emulated machine as a whole: set up for a run and torn down after it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "internal.h"

namespace host {
namespace {

struct MachineState {
  Options options;
  bool running = false;
};

MachineState &Machine() {
  static MachineState state;
  return state;
}

// The desktop libraries' own chatter on the error stream while they start (such
// as a line about XDG_RUNTIME_DIR ahead of our own message), unless --verbose.
class QuietErrors {
 public:
  // Swaps the descriptor itself, so output that bypasses stdio is silenced too. The flush first
  // lets text already buffered still reach the real stream.
  explicit QuietErrors(bool quiet) {
    if (!quiet) return;
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  // Flushes before restoring, so what was buffered meanwhile goes to /dev/null too. With saved_ at
  // -1 (not quiet, or dup failed) nothing was redirected.
  ~QuietErrors() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietErrors(const QuietErrors &) = delete;
  QuietErrors &operator=(const QuietErrors &) = delete;

 private:
  int saved_ = -1;
};

bool StartBackend(const Options &options, std::string &error) {
  if (options.backend == Backend::Headless) {
    SetBackend(MakeHeadlessBackend());
    return true;
  }
  // Lasts until the function returns, on failure too; the reason travels in error, so the caller
  // can print it once the stream is back.
  QuietErrors quiet(!options.verbose);
  auto shown = MakeShownBackend(options, error);
  if (!shown) return false;
  SetBackend(std::move(shown));
  return true;
}

}  // namespace

const Options &ActiveOptions() { return Machine().options; }

bool MachineStart(const Options &options, std::string &error) {
  MachineState &machine = Machine();
  if (machine.running) {
    error = "the machine is running already";
    return false;
  }
  std::string script;
  // Comes before the screen and backend exist, so a bad script needs no teardown of them.
  if (!LoadScriptText(options, script, error) ||
      !InstallScript(script, options.scriptFile, error))
    return false;
  // Widened before multiplying to avoid int overflow. A 640 by 480 screen has 307200 pixels:
  // 4915200 extra fast bytes and 614400 extra chip bytes.
  uint64_t pixels = static_cast<uint64_t>(options.screenWidth) * options.screenHeight;
  ResetMemory(options.failAllocAt, 16 * pixels, 2 * pixels);
  FailHostAllocation(0);
  ConfigureLibraries(options.attnFlags, options.without);
  ResetProbe();
  if (!CreateScreen(options.screenWidth, options.screenHeight, options.screenDepth, error)) {
    ClearScript();
    return false;
  }
  if (!StartBackend(options, error)) {
    DestroyScreen();
    ClearScript();
    return false;
  }
  StartClock(options.clock == ClockMode::Fast);
  if (options.endSignals) CatchSignals();
  // Stored only on success: until here ActiveOptions still returns the defaults, so the steps
  // above are handed their values.
  machine.options = options;
  machine.running = true;
  return true;
}

long MachineStop() {
  MachineState &machine = Machine();
  if (machine.running) {
    // Reads the stored options, so it must precede their reset below.
    if (machine.options.endSignals) ReleaseSignals();
    SetBackend(nullptr);
    DestroyScreen();
    ClearScript();
    StartClock(false);
    machine.running = false;
    machine.options = Options{};
  }
  return ReportUnreleased();
}

}  // namespace host
