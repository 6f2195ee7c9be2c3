#include "batch/run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>

#include "batch/interrupt.h"
#include "batch/progress.h"
#include "core/input.h"
#include "core/render.h"
#include "core/startup.h"
#include "core/state.h"
#include "host/machine.h"

namespace {

const char kStartClick[] = "click 172 200";

// What the child's hooks need; set once before the machine starts.
enum class Phase { Start, Loading, Final };

struct Child {
  Frame frame;
  Phase phase = Phase::Start;
  bool resized = false;  // the resize line has been given
  bool iff = false;
  bool quiet = false;
  std::string label;
  std::chrono::steady_clock::time_point imageStart, imageEnd;
  int savedPipe = -1;  // the write end of the note to the caller
} child;

// The run whose image is saved but which has not ended yet (the program's own
// ending, its memory given back), and the folder it runs in; 0 when none.
struct Pending {
  pid_t pid = 0;
  std::string folder;
} pending;

// Up to the resize: the first image, the palette steps, and the drawing area at
// its size (which starts an image of the start view there).
std::string Script(const RunSettings &settings) {
  std::string script = "wait 10\n" + std::string(kStartClick) + "\nwait 10\n";
  for (int i = 0; i < settings.palette; i++) script += "menu 2 6\nwait 10\n";  // Palette
  return script + "resize " + std::to_string(child.frame.width + kBorderWidth) + " " +
         std::to_string(child.frame.height + kBorderHeight) + "\n";
}

// Load Parm, given as a shortcut so that the program takes it at the end of the
// start view's first line at the new size; then the save, once the view is
// drawn. A line still to come after the quit keeps the fast clock's waits free
// through shutdown, which would otherwise wait for real.
std::string Rest() {
  return std::string("key ramiga+n\nwait 10\n") + (child.iff ? "menu 0 3" : "menu 0 2") +
         "\nwait 10\nquit\nwait 100\nmove 0 0\n";
}

void WritePrm() {
  uint8_t bytes[48] = {};
  PrmFromFrame(child.frame, bytes);
  std::ofstream("Mand.prm", std::ios::binary).write(reinterpret_cast<char *>(bytes), 48);
}

void LoadView() {
  child.phase = Phase::Loading;
  host::QueueScript(Rest());
}

bool Sized() { return WWidth == child.frame.width && WHeight == child.frame.height; }

std::string SavedName(const std::string &folder, bool iff) {
  for (const char *name : {"Mand.iff", "Mand.bmp", "Mand4.bmp", "Mand5.bmp", "Mand8.bmp"}) {
    if ((std::string(name) == "Mand.iff") != iff) continue;
    std::error_code failed;
    if (std::filesystem::exists(folder + "/" + name, failed)) return folder + "/" + name;
  }
  return "";
}

// Once the save is complete (the script quits after it), the caller is told so,
// with the image's time, and reads the file while the program ends.
void NoteSaved() {
  if (child.savedPipe < 0 || SavedName(".", child.iff).empty()) return;
  const std::string note =
      std::to_string(std::chrono::duration<double>(child.imageEnd - child.imageStart).count()) +
      "\n";
  // A note cut short is none: the caller then waits for the run's end instead.
  [[maybe_unused]] const ssize_t put = write(child.savedPipe, note.data(), note.size());
  close(child.savedPipe);
  child.savedPipe = -1;
}

// A drawing area that already has the size gets no new image from the resize.
void Observe(const std::string &line) {
  if (line == "quit") NoteSaved();
  if (line.rfind("resize", 0) != 0) return;
  child.resized = true;
  if (Sized()) {
    LoadView();
    child.phase = Phase::Final;
    child.imageStart = std::chrono::steady_clock::now();
  }
}

bool CountedLineCheck() {
  const bool sized = child.resized && Sized();
  if (child.phase == Phase::Start && sized) LoadView();
  if (child.phase == Phase::Final && sized) {
    if (!child.quiet) ShowProgress(child.label, ytemp + 1, WHeight);
    if (ytemp + 1 == WHeight) child.imageEnd = std::chrono::steady_clock::now();
  }
  const bool abandon = LineCheck();
  if (abandon && child.phase == Phase::Loading) {
    child.phase = Phase::Final;
    child.imageStart = std::chrono::steady_clock::now();
  }
  return abandon;
}

void RunChild(const RunSettings &settings) {
  host::Options options;
  options.backend = host::Backend::Headless;
  options.clock = host::ClockMode::Fast;
  options.screenWidth = std::max(640, child.frame.width + kBorderWidth);
  options.screenHeight = std::max(480, child.frame.height + kBorderHeight);
  options.screenDepth = settings.depth;
  options.scriptText = Script(settings);
  options.exitAfterScript = true;
  WritePrm();
  host::SetScriptObserver(Observe);
  BetweenLineCheck = CountedLineCheck;
  std::string error;
  if (!host::MachineStart(options, error)) {
    std::printf("%s\n", error.c_str());
    std::fflush(stdout);
    _exit(3);
  }
  OrviMain(0, nullptr);
  FinishProgress();
  std::fflush(stdout);
  host::MachineStop();
}

// The child shares the caller's stack up to the fork: nothing may unwind past
// this point into the caller's code.
[[noreturn]] void Child(const RunSettings &settings, const std::string &folder) {
  DefaultInterrupts();
  // A render whose caller is gone is of no use to anyone.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (chdir(folder.c_str()) != 0 || !std::freopen("console.txt", "w", stdout)) _exit(3);
  int status = 0;
  try {
    RunChild(settings);
  } catch (const std::bad_alloc &) {
    std::printf("Out of memory for an image of this size.\n");
    status = 4;
  } catch (...) {
    status = 4;
  }
  std::fflush(nullptr);
  _exit(status);
}

std::string FileText(const std::string &path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The run's note that its image is saved, or nothing when it ended without one.
// An interrupt ends the run, and with it the note.
std::string ReadNote(int fd, pid_t pid) {
  std::string note;
  char buffer[64];
  for (;;) {
    if (Interrupted()) kill(pid, SIGTERM);
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return note;
    note.append(buffer, static_cast<size_t>(got));
  }
}

std::string Failure(const std::string &folder, int status) {
  std::string console = FileText(folder + "/console.txt");
  if (WIFSIGNALED(status))
    console += "(the run was ended by signal " + std::to_string(WTERMSIG(status)) + ")\n";
  return "the program saved no image" + (console.empty() ? "" : ":\n" + console);
}

}  // namespace

bool FinishRun(std::string &error) {
  const Pending run = pending;
  pending = {};
  int status = 0;
  if (run.pid != 0) {
    if (Interrupted()) kill(run.pid, SIGTERM);
    while (waitpid(run.pid, &status, 0) < 0 && errno == EINTR) {
      if (Interrupted()) kill(run.pid, SIGTERM);
    }
  }
  if (Interrupted()) {
    error = "interrupted";
    return false;
  }
  if (run.pid == 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) return true;
  error = Failure(run.folder, status);
  return false;
}

bool RunFrame(const Frame &frame, const RunSettings &settings, const std::string &folder,
              RunResult &result, std::string &error) {
  if (!FinishRun(error)) return false;
  std::error_code failed;
  for (const auto &entry : std::filesystem::directory_iterator(folder, failed))
    std::filesystem::remove(entry.path(), failed);
  child.frame = frame;
  child.quiet = settings.quiet;
  child.iff = settings.iff;
  child.label = settings.label;
  int note[2];
  if (pipe2(note, O_CLOEXEC) != 0) {
    error = "cannot start the program's run";
    return false;
  }
  std::fflush(nullptr);
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    close(note[0]);
    close(note[1]);
    error = "cannot start the program's run";
    return false;
  }
  if (pid == 0) {
    if (getppid() != parent) _exit(3);
    close(note[0]);
    child.savedPipe = note[1];
    Child(settings, folder);
  }
  close(note[1]);
  pending = {pid, folder};
  const std::string saved = ReadNote(note[0], pid);
  close(note[0]);
  result.savedFile = SavedName(folder, settings.iff);
  if (!saved.empty() && !result.savedFile.empty() && !Interrupted()) {
    std::istringstream(saved) >> result.imageSeconds;
    return true;
  }
  // Ended, or ending, without the note: its end tells what went wrong.
  if (!FinishRun(error)) return false;
  result.savedFile = SavedName(folder, settings.iff);
  if (result.savedFile.empty()) error = Failure(folder, 0);
  return !result.savedFile.empty();
}
