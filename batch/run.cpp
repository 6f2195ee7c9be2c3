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
#include <vector>

#include "automation.h"
#include "machine.h"

#include "batch/interrupt.h"
#include "batch/progress.h"
#include "core/input.h"
#include "core/render.h"
#include "core/startup.h"
#include "display/windows.h"
#include "shared/iteration.h"

namespace {

const char kStartClick[] = "click 172 200";
// A line the program takes no note of, long after each save but the last
// frame's: a save still without its file then has ended without one.
const char kAfterSave[] = "move 0 1";

// Where the child's run is, as its hooks follow it.
enum class Phase { Start, Loading, Final, Saving, Done };

struct Child {
  std::vector<Frame> frames;  // one size
  size_t k = 0;               // the frame being drawn
  size_t delivered = 0;       // the saved files the caller is done with
  Phase phase = Phase::Start;
  bool resized = false;  // the resize line has been given
  bool iff = false;
  bool quiet = false;
  std::chrono::steady_clock::time_point imageStart, imageEnd;
  int savedPipe = -1;  // the write end of the notes to the caller
  int donePipe = -1;   // the read end of its word that a saved file is done with
} child;

// The run whose images are being saved and which has not ended yet (the
// program's own ending, its memory given back), and the folder it runs in; pid
// 0 when none.
struct Pending {
  pid_t pid = 0;
  std::string folder;
  int notes = -1, done = -1;  // the caller's ends of the two pipes
  std::string unread;         // of the notes, what has come after the last full one
  int saved = 0;              // the frames saved so far: the notes read
  int firstNumber = -1;       // the zoom's number of the first frame; -1 for one image
} pending;

const Frame &Current() { return child.frames[child.k]; }

// Save Image (iff) or (bmp), as the script gives it.
std::string SaveLine() { return child.iff ? "menu 0 3" : "menu 0 2"; }

bool LastFrame() { return child.k + 1 == child.frames.size(); }

// Up to the resize: the first image, the palette steps, and the drawing area at
// its size (which starts an image of the start view there).
std::string Script(const RunSettings &settings) {
  std::string script = "wait 10\n" + std::string(kStartClick) + "\nwait 10\n";
  for (int i = 0; i < settings.palette; i++) script += "menu 2 6\nwait 10\n";  // Palette
  return script + "resize " + std::to_string(Current().width + kBorderWidth) + " " +
         std::to_string(Current().height + kBorderHeight) + "\n";
}

// Load Parm, given as a shortcut so that the program takes it at the end of the
// start view's first line at the new size (later frames: at once, the program
// being idle); then the save, once the view is drawn. A save may wait a tick a
// row. After the last frame's, a line still to come after the quit keeps the
// fast clock's waits free through shutdown, which would otherwise wait for real.
std::string Rest() {
  const std::string after = LastFrame() ? "wait 10\nquit\nwait 100\nmove 0 0\n"
                                        : "wait " + std::to_string(Current().height + 1000) +
                                              "\n" + kAfterSave + "\n";
  return "key ramiga+n\nwait 10\n" + SaveLine() + "\n" + after;
}

void WritePrm() {
  uint8_t bytes[48] = {};
  PrmFromFrame(Current(), bytes);
  std::ofstream("Mand.prm", std::ios::binary).write(reinterpret_cast<char *>(bytes), 48);
}

void LoadView() {
  child.phase = Phase::Loading;
  host::QueueScript(Rest());
}

bool Sized() { return WWidth == Current().width && WHeight == Current().height; }

// A frame is saved: its file goes aside under its own name, for the next save
// writes the same one, and the caller is told its name and the image's time.
// A note cut short is none: the caller then waits for the run's end instead.
bool NoteSaved(const std::string &name) {
  const std::string kept = std::to_string(child.k) + "-" + name;
  if (child.savedPipe < 0 || std::rename(name.c_str(), kept.c_str()) != 0) return false;
  const std::string note =
      kept + " " +
      std::to_string(std::chrono::duration<double>(child.imageEnd - child.imageStart).count()) +
      "\n";
  return write(child.savedPipe, note.data(), note.size()) == static_cast<ssize_t>(note.size());
}

// The next frame starts once at most one saved file waits for the caller (the
// one it is reading or packing); a caller that has gone ends the run.
void NextFrame() {
  child.k++;
  while (child.delivered + 1 < child.k) {
    char done;
    const ssize_t got = read(child.donePipe, &done, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) _exit(3);
    child.delivered++;
  }
  WritePrm();
  child.phase = Phase::Final;
  host::QueueScript(Rest());
}

// The save is over, with its file whole or without one. Without a note the
// script runs out and the program ends: the caller learns why from its console.
void Saved(const std::string &name) {
  child.phase = Phase::Done;
  if (!child.quiet) FinishProgress();
  if (!name.empty() && NoteSaved(name) && !LastFrame()) {
    NextFrame();
    return;
  }
  close(child.savedPipe);
  child.savedPipe = -1;
}

// Of the files the program writes, only the save's are asked for.
void FileClosed(const std::string &name, bool whole) {
  if (child.phase == Phase::Saving && name != "Mand.prm") Saved(whole ? name : "");
}

// A drawing area that already has the size gets no new image from the resize.
void Observe(const std::string &line) {
  if (line == SaveLine()) child.phase = Phase::Saving;
  if (line == kAfterSave && child.phase == Phase::Saving) Saved("");
  // Later frames start at once: the program is idle when it takes Load Parm.
  if (line == "key ramiga+n" && child.k > 0) child.imageStart = std::chrono::steady_clock::now();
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
    if (!child.quiet) ShowProgress(ytemp + 1, WHeight, "rows");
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
  options.screenWidth = std::max(640, Current().width + kBorderWidth);
  options.screenHeight = std::max(480, Current().height + kBorderHeight);
  options.screenDepth = settings.depth;
  options.scriptText = Script(settings);
  options.exitAfterScript = true;
  WritePrm();
  host::SetScriptObserver(Observe);
  host::SetFileObserver(FileClosed);
  BetweenLineCheck = CountedLineCheck;
  std::string error;
  if (!host::MachineStart(options, error)) {
    std::printf("%s\n", error.c_str());
    std::fflush(stdout);
    _exit(3);
  }
  OrviMain(0, nullptr);
  if (!child.quiet) FinishProgress();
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

// The run's next note, a line, or nothing when it ended without one. An
// interrupt ends the run, and with it the notes.
std::string ReadNote() {
  char buffer[256];
  for (;;) {
    const size_t end = pending.unread.find('\n');
    if (end != std::string::npos) {
      std::string note = pending.unread.substr(0, end);
      pending.unread.erase(0, end + 1);
      return note;
    }
    if (Interrupted()) kill(pending.pid, SIGTERM);
    const ssize_t got = read(pending.notes, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return "";
    pending.unread.append(buffer, static_cast<size_t>(got));
  }
}

// What went wrong, with what the program said on its console.
std::string Failure(const std::string &folder, int status, const std::string &what) {
  std::string console = FileText(folder + "/console.txt");
  if (WIFSIGNALED(status))
    console += "(the run was ended by signal " + std::to_string(WTERMSIG(status)) + ")\n";
  return what + (console.empty() ? "" : ":\n" + console);
}

// A run that ended without saving an image it was to save.
std::string Unsaved(const Pending &run) {
  if (run.firstNumber < 0) return "the program saved no image";
  return "the program saved no image of frame " + std::to_string(run.firstNumber + run.saved);
}

void ClosePipes(Pending &run) {
  for (int fd : {run.notes, run.done})
    if (fd >= 0) close(fd);
  run.notes = run.done = -1;
}

}  // namespace

bool FinishRun(std::string &error) {
  Pending run = pending;
  pending = {};
  // A run still waiting for the word to go on ends when the pipe closes.
  ClosePipes(run);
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
  error = Failure(run.folder, status,
                  run.saved > 0 ? "the program's run did not end well" : Unsaved(run));
  return false;
}

bool StartRun(const std::vector<Frame> &frames, int firstNumber, const RunSettings &settings,
              const std::string &folder, std::string &error) {
  if (!FinishRun(error)) return false;
  std::error_code failed;
  for (const auto &entry : std::filesystem::directory_iterator(folder, failed))
    std::filesystem::remove(entry.path(), failed);
  child.frames = frames;
  // A zoom's bar counts its frames, the caller's.
  child.quiet = settings.quiet || firstNumber >= 0;
  child.iff = settings.iff;
  // A run that has ended reads no more words: writing one then fails, and must
  // not end the render.
  signal(SIGPIPE, SIG_IGN);
  int notes[2], done[2];
  if (pipe2(notes, O_CLOEXEC) != 0) {
    error = "cannot start the program's run";
    return false;
  }
  if (pipe2(done, O_CLOEXEC) != 0) {
    close(notes[0]);
    close(notes[1]);
    error = "cannot start the program's run";
    return false;
  }
  std::fflush(nullptr);
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    if (getppid() != parent) _exit(3);
    close(notes[0]);
    close(done[1]);
    child.savedPipe = notes[1];
    child.donePipe = done[0];
    Child(settings, folder);
  }
  close(notes[1]);
  close(done[0]);
  pending = {};
  pending.pid = pid < 0 ? 0 : pid;
  pending.folder = folder;
  pending.notes = notes[0];
  pending.done = done[1];
  pending.firstNumber = firstNumber;
  if (pid > 0) return true;
  ClosePipes(pending);
  error = "cannot start the program's run";
  return false;
}

bool NextSaved(RunResult &result, std::string &error) {
  std::istringstream note(ReadNote());
  std::string name;
  if (note >> name >> result.imageSeconds && !Interrupted()) {
    pending.saved++;
    result.savedFile = pending.folder + "/" + name;
    return true;
  }
  // Ended, or ending, without the note: its end tells what went wrong.
  const Pending run = pending;
  if (FinishRun(error)) error = Failure(run.folder, 0, Unsaved(run));
  return false;
}

void DoneWith(const RunResult &result) {
  unlink(result.savedFile.c_str());
  const char done = 1;
  // A run that has ended reads no more words.
  if (pending.done >= 0) {
    [[maybe_unused]] const ssize_t put = write(pending.done, &done, 1);
  }
}

bool RunFrame(const Frame &frame, const RunSettings &settings, const std::string &folder,
              RunResult &result, std::string &error) {
  return StartRun({frame}, -1, settings, folder, error) && NextSaved(result, error);
}
