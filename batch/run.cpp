#include "batch/run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "batch/progress.h"
#include "core/input.h"
#include "core/render.h"
#include "core/startup.h"
#include "core/state.h"
#include "host/machine.h"

namespace {

// The drawing window's borders with a size gadget: left 4, right 18, top 11,
// bottom 10.
constexpr int kBorderWidth = 22, kBorderHeight = 21;
const char kStartClick[] = "click 172 200";

// What the child's hooks need; set once before the machine starts.
struct Child {
  Frame frame;
  bool finalImage = false;
  bool quiet = false;
  std::string label;
  std::chrono::steady_clock::time_point imageStart, imageEnd;
} child;

std::string Script(const RunSettings &settings) {
  std::string script = "wait 10\n" + std::string(kStartClick) + "\nwait 10\n";
  for (int i = 0; i < settings.palette; i++) script += "menu 2 6\nwait 10\n";  // Palette
  script += "menu 0 5\nwait 10\n";  // Load Parm
  script += "resize " + std::to_string(child.frame.width + kBorderWidth) + " " +
            std::to_string(child.frame.height + kBorderHeight) + "\nwait 10\n";
  script += settings.iff ? "menu 0 3\n" : "menu 0 2\n";  // Save Image (iff) / (bmp)
  return script + "wait 10\nquit\n";
}

// The view is loaded into the window of the start, and the resize then moves the
// origin by half the growth: the file holds the origin that lands exactly.
void WritePrm() {
  Frame loaded = child.frame;
  loaded.xCenter = OriginBeforeShift(child.frame.xCenter,
                                     static_cast<double>(child.frame.width - WWidth) * 0.5);
  loaded.yCenter = OriginBeforeShift(child.frame.yCenter,
                                     static_cast<double>(child.frame.height - WHeight) * 0.5);
  uint8_t bytes[48] = {};
  PrmFromFrame(loaded, bytes);
  std::ofstream("Mand.prm", std::ios::binary).write(reinterpret_cast<char *>(bytes), 48);
}

void Observe(const std::string &line) {
  if (line == kStartClick) WritePrm();
  if (line.rfind("resize", 0) == 0) {
    child.finalImage = true;
    child.imageStart = std::chrono::steady_clock::now();
  }
}

bool CountedLineCheck() {
  if (child.finalImage && WWidth == child.frame.width && WHeight == child.frame.height) {
    if (!child.quiet) ShowProgress(child.label, ytemp + 1, WHeight);
    if (ytemp + 1 == WHeight) child.imageEnd = std::chrono::steady_clock::now();
  }
  return LineCheck();
}

[[noreturn]] void RunChild(const RunSettings &settings, const std::string &folder) {
  if (chdir(folder.c_str()) != 0 || !std::freopen("console.txt", "w", stdout)) _exit(3);
  host::Options options;
  options.backend = host::Backend::Headless;
  options.clock = host::ClockMode::Fast;
  options.screenWidth = std::max(640, child.frame.width + kBorderWidth);
  options.screenHeight = std::max(480, child.frame.height + kBorderHeight);
  options.screenDepth = settings.depth;
  options.scriptText = Script(settings);
  options.exitAfterScript = true;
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
  std::ofstream("timing.txt")
      << std::chrono::duration<double>(child.imageEnd - child.imageStart).count() << "\n";
  std::fflush(nullptr);
  _exit(0);
}

std::string FileText(const std::string &path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string SavedName(const std::string &folder, bool iff) {
  for (const char *name : {"Mand.iff", "Mand.bmp", "Mand4.bmp", "Mand5.bmp", "Mand8.bmp"}) {
    if ((std::string(name) == "Mand.iff") != iff) continue;
    if (std::filesystem::exists(folder + "/" + name)) return folder + "/" + name;
  }
  return "";
}

}  // namespace

bool RunFrame(const Frame &frame, const RunSettings &settings, const std::string &folder,
              RunResult &result, std::string &error) {
  for (const auto &entry : std::filesystem::directory_iterator(folder))
    std::filesystem::remove(entry.path());
  child.frame = frame;
  child.quiet = settings.quiet;
  child.label = settings.label;
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    error = "cannot start the program's run";
    return false;
  }
  if (pid == 0) RunChild(settings, folder);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.savedFile = SavedName(folder, settings.iff);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || result.savedFile.empty()) {
    std::string console = FileText(folder + "/console.txt");
    error = "the program saved no image" + (console.empty() ? "" : ":\n" + console);
    return false;
  }
  std::istringstream(FileText(folder + "/timing.txt")) >> result.imageSeconds;
  return true;
}
