// The host's entry point: reads the host options, sets the machine up, runs the
// program's main and tears the machine down again.
#include <cstdio>
#include <map>
#include <string>

#include "batch/batch.h"
#include "core/startup.h"
#include "host/folder.h"
#include "host/internal.h"
#include "host/machine.h"
#include "host/version.h"

namespace {

// The demonstration. The script's time starts when the program first reads its
// input (the wait for the start click). That wait ends with a tick of its own
// after the click, and the idle loop after the first image spends one more on
// the click's release, so the first Zoom comes three ticks later; every later
// line one tick after the program has finished what the one before started,
// since only the program's waiting counts (the zoom box waits a tick of its own
// before it reads the release). Two zoom boxes lead into the spirals
// on the boundary between the main cardioid and the bulb to its left, where the
// count, doubled three times, shows their detail.
const char kDemoScript[] =
    "wait 1\n"
    "click 172 200   # the start click in the drawing window: the first image\n"
    "wait 3\n"
    "menu 2 0        # Changes > Zoom: a box 20 pixels wide in the valley left of the cardioid\n"
    "wait 1\n"
    "move 59 141\n"
    "wait 1\n"
    "press left\n"
    "wait 1\n"
    "move 79 141\n"
    "wait 1\n"
    "release left    # the box is read a tick after the release\n"
    "wait 2\n"
    "menu 2 0        # Changes > Zoom: a box 30 pixels wide on its spirals\n"
    "wait 1\n"
    "move 95 191\n"
    "wait 1\n"
    "press left\n"
    "wait 1\n"
    "move 125 191\n"
    "wait 1\n"
    "release left    # the box is read a tick after the release\n"
    "wait 2\n"
    "menu 1 2        # Maximum Count > Double, three times: 256\n"
    "wait 1\n"
    "menu 1 2\n"
    "wait 1\n"
    "menu 1 2\n"
    "wait 1\n"
    "menu 2 6        # Changes > Palette\n"
    "wait 1\n"
    "menu 0 2        # Project > Save Image (bmp)\n"
    "wait 1\n"
    "menu 0 4        # Project > Save Parm\n"
    "wait 1\n"
    "menu 0 6        # Project > Quit\n";

// What the commands of the demonstration set going, for its report; the
// pointer's moves and the press that only lead up to a zoom box are left out.
const char *DemoStep(const std::string &line) {
  static const std::map<std::string, const char *> steps = {
      {"click 172 200", "the first image"}, {"release left", "Zoom box"},
      {"menu 1 2", "Double"},               {"menu 2 6", "Palette"},
      {"menu 0 2", "Save Image (bmp)"},     {"menu 0 4", "Save Parm"},
      {"menu 0 6", "Quit"}};
  auto it = steps.find(line);
  return it == steps.end() ? nullptr : it->second;
}

void UseDemo(host::Options &options) {
  options.backend = host::Backend::Headless;
  options.clock = host::ClockMode::Real;
  options.scriptFile.clear();
  options.scriptText = kDemoScript;
  options.exitAfterScript = true;  // so that it ends even if Quit went astray
}

void PrintDemoReport() {
  std::printf("\nThe demonstration saved:\n");
  for (const host::CompletedFile &file : host::CompletedFiles())
    std::printf("  %-12s %lld bytes\n", file.name.c_str(), file.bytes);
  if (host::CompletedFiles().empty()) std::printf("  nothing\n");
  std::printf("Computing time after each command:\n");
  for (const host::ComputeTime &time : host::ComputeTimes())
    if (const char *step = DemoStep(time.line))
      std::printf("  %-18s %8.3f s\n", step, time.seconds);
}

// A headless run with no script would wait for input that can never come.
bool HasInput(const host::Options &options, std::string &error) {
  if (options.backend != host::Backend::Headless || options.demo || !options.scriptFile.empty())
    return true;
  error = "--headless takes its input from --script FILE (or runs --demo)";
  return false;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc > 1 && std::string(argv[1]) == "render") return RenderMain(argc - 1, argv + 1);
  std::string resume;
  int status = 0;
  const bool gallery = argc > 1 && std::string(argv[1]) == "gallery";
  if (gallery && !TakeGallery(argc, argv, resume, status)) return status;
  const bool resuming = gallery || TakeResume(argc, argv, resume);
  host::Options options;
  bool help = false;
  std::string error;
  if (!host::ParseOptions(argc, argv, options, help, error) || (!help && !HasInput(options, error))) {
    std::fprintf(stderr, "orvi: %s\nTry 'orvi --help'.\n", error.c_str());
    return 2;
  }
  if (help) {
    std::fputs((host::OptionsHelp() + BatchHelp()).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(host::VersionText().c_str(), stdout);
    return 0;
  }
  if (options.demo) UseDemo(options);
  if (resuming && !ResumeView(resume, options, error)) {
    std::fprintf(stderr, "orvi: %s\n", error.c_str());
    return 2;
  }
  if (!host::CheckScript(options, error)) {
    std::fprintf(stderr, "orvi: %s\n", error.c_str());
    return 2;
  }
  // After the script is read, so that its name is taken from where the user typed it.
  if (!host::EnterFolder(options, error)) {
    std::fprintf(stderr, "orvi: %s\n", error.c_str());
    return 1;
  }
  if (!host::MachineStart(options, error)) {
    std::fprintf(stderr, "orvi: %s\n", error.c_str());
    return 1;
  }
  int result = OrviMain(0, nullptr);
  std::fflush(stdout);
  host::MachineStop();
  if (options.demo) PrintDemoReport();
  return result;
}
