// --demo: a built-in script run headless, and a report of what it saved and of
// the computing time after each of its commands.
#include "main/demo.h"

#include <cstdio>
#include <map>
#include <string>

#include "automation.h"

namespace host {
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
    "start           # the start click in the drawing window: the first image\n"
    "wait 3\n"
    "menu Changes/Zoom  # a box 20 pixels wide in the valley left of the cardioid\n"
    "wait 1\n"
    "move 59 141\n"
    "wait 1\n"
    "press left\n"
    "wait 1\n"
    "move 79 141\n"
    "wait 1\n"
    "release left    # the box is read a tick after the release\n"
    "wait 2\n"
    "menu Changes/Zoom  # a box 30 pixels wide on its spirals\n"
    "wait 1\n"
    "move 95 191\n"
    "wait 1\n"
    "press left\n"
    "wait 1\n"
    "move 125 191\n"
    "wait 1\n"
    "release left    # the box is read a tick after the release\n"
    "wait 2\n"
    "menu Maximum Count/Double  # three times: 256\n"
    "wait 1\n"
    "menu Maximum Count/Double\n"
    "wait 1\n"
    "menu Maximum Count/Double\n"
    "wait 1\n"
    "menu Changes/Palette\n"
    "wait 1\n"
    "menu Project/Save Image (bmp)\n"
    "wait 1\n"
    "menu Project/Save Parm\n"
    "wait 1\n"
    "menu Project/Quit\n";

// What the commands of the demonstration set going, for its report; the
// pointer's moves and the press that only lead up to a zoom box are left out.
const char *DemoStep(const std::string &line) {
  static const std::map<std::string, const char *> steps = {
      {"start", "the first image"},
      {"release left", "Zoom box"},
      {"menu Maximum Count/Double", "Double"},
      {"menu Changes/Palette", "Palette"},
      {"menu Project/Save Image (bmp)", "Save Image (bmp)"},
      {"menu Project/Save Parm", "Save Parm"},
      {"menu Project/Quit", "Quit"}};
  auto it = steps.find(line);
  return it == steps.end() ? nullptr : it->second;
}

}  // namespace

void UseDemo(Options &options) {
  options.backend = Backend::Headless;
  options.clock = ClockMode::Real;
  options.scriptFile.clear();
  options.scriptText = kDemoScript;
  options.exitAfterScript = true;  // so that it ends even if Quit went astray
}

void PrintDemoReport() {
  std::printf("\nThe demonstration saved:\n");
  for (const CompletedFile &file : CompletedFiles())
    std::printf("  %-12s %lld bytes\n", file.name.c_str(), file.bytes);
  if (CompletedFiles().empty()) std::printf("  nothing\n");
  std::printf("Computing time after each command:\n");
  for (const ComputeTime &time : ComputeTimes())
    if (const char *step = DemoStep(time.line))
      std::printf("  %-18s %8.3f s\n", step, time.seconds);
}

}  // namespace host
