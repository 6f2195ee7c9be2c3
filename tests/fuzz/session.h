// Whole sessions for the fuzz targets: the program on a fresh headless machine
// (the fast clock, the run ended once the script is over) fed a script the
// target makes of its input, and what must hold of every session: after each
// script line the view is one the program can draw; the session ends by itself
// with code 0, every block of the emulated memory released and no fault of the
// program's use of the layer. Any breach aborts, so that libFuzzer keeps the input.
//
//   fuzz::Bytes in{data, size};             the input's bytes in turn, 0 after the end
//   script += fuzz::Command(in, 560, 200);  one command, its values from the bytes
//   script += fuzz::ZoomBox(in, 560, 200);  a whole zoom box, press to release
//   fuzz::RunSession(fuzz::SessionOptions(560, 200, 8), script);  the session, checked
//
// 560 x 200 is the smallest screen whose title bar holds every menu's title (a
// script's menu line needs it); the drawing window is made the smallest at the
// start, so that the many images of a fuzz run are quick.
//
// Every command is followed by a short wait. A zoom box starts once the program
// is idle (a box opened during an image would read its press too late and wait
// for ever, as designed) and always gets its press, a move and a release, with
// its anchor where the drawing window is whatever its size: the commands that
// could move that window or cover it (About, the depth gadgets, drags of the
// title bars) are left out, and so are Quit and the close gadgets, so that the
// sessions run their whole length.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "automation.h"
#include "inspect.h"
#include "machine.h"

#include "core/startup.h"
#include "fractal/workers.h"
#include "shared/iteration.h"
#include "shared/view.h"

namespace fuzz {

inline void Require(bool condition, const char *what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

struct Bytes {
  const uint8_t *data;
  size_t size, at = 0;
  bool More() const { return at < size; }
  int Next() { return at < size ? data[at++] : 0; }
  int Below(int n) { return Next() % n; }
  int Word() {
    const int high = Next();
    return high << 8 | Next();
  }
};

// A line that arrives once what the lines before it started is over: every wait
// of the program counts, and an IFF save alone waits 350 ticks.
inline const char *Idle() { return "wait 5000\n"; }

inline std::string Line(const std::string &text) { return text + "\nwait 2\n"; }

inline std::string Point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// Menu items as the script names them, less About, Zoom (a box of its own) and
// Quit. The count is halved more often than it is doubled, so that the images
// stay quick.
inline std::string MenuItem(Bytes &in) {
  const int first[] = {1, 0, 1, 0}, items[] = {5, 4, 6, 6};
  const int menu = in.Below(4);
  int item = first[menu] + in.Below(items[menu]);
  if (menu == 1 && item == 2 && in.Below(2)) item = 3;
  return "menu " + std::to_string(menu) + " " + std::to_string(item);
}

// Every shortcut but About, Quit and Zoom, with letters of either case; Halve
// (h) comes more often than Double (d).
inline std::string Shortcut(Bytes &in) {
  static const char keys[] = "pPsSiIlLnNdhHhHrRuUeEyY<>.0/xX^\\+-";
  return std::string("key ramiga+") + keys[in.Below(sizeof keys - 1)];
}

// One command on a screen of width x height: clicks anywhere below the title
// bars (the drawing area, the information window, the size gadget, the
// backdrop), menu items, shortcuts, keys, small window sizes (some below the
// smallest), moves and waits.
inline std::string Command(Bytes &in, int width, int height) {
  const int kind = in.Below(16);
  const int x = in.Word() % width, y = 11 + in.Word() % (height - 11);
  switch (kind) {
    case 0: case 1: return Line("click " + Point(x, y));
    case 2: case 3: case 4: return Line(MenuItem(in));
    case 5: case 6: case 7: return Line(Shortcut(in));
    case 8: return Line("resize " + Point(60 + in.Below(160), 40 + in.Below(120)));
    case 9: return Line("move " + Point(x, y));
    case 10: return Line("key " + std::string(1, "qwertyuiop1234567890zxcv"[in.Below(24)]));
    case 11: return Idle();
    default: return "wait " + std::to_string(in.Below(60)) + "\n";
  }
}

// A whole zoom box: the anchor inside the smallest drawing area, the move that
// opens the outline, moves about, and the release anywhere: right of the
// anchor, on it (no width), left of it (the half-turned view), outside the
// window or at the screen's far corner.
inline std::string ZoomBox(Bytes &in, int width, int height) {
  const int x = 4 + in.Below(57), y = 11 + in.Below(62);
  std::string box = Idle();
  box += Line(in.Below(2) ? "menu 2 0" : "key ramiga+z");
  box += Line("move " + Point(x, y));
  box += Line("press left");
  box += Line("move " + Point(x + 5, y));
  for (int moves = in.Below(4); moves > 0; --moves)
    box += Line("move " + Point(in.Word() % width, in.Word() % height));
  const int shape = in.Below(6);
  const int endX = shape == 0   ? width - 1
                   : shape == 1 ? x
                   : shape == 2 ? x - 1 - in.Below(x)
                                : std::min(width - 1, x + 1 + in.Word() % width);
  const int endY = shape == 0 ? height - 1 : in.Word() % height;
  box += Line("move " + Point(endX, endY));
  return box + Line("release left");
}

// What must hold after every line: the view can be drawn and left again, and the
// count and the power are within the bounds the commands keep.
inline bool DrawableView() {
  const double bound = EscapeBound(Factor);
  return std::isfinite(Factor) && Factor != 0 && std::isfinite(bound) && DX == 1 / Factor &&
         std::isfinite(XCenter) && std::isfinite(YCenter) && MaxCnt >= 8 &&
         MaxCnt <= MaxCntBound && Power >= 1 && Power <= 99;
}

// The saves go into a folder of the target's own; the console's lines are not
// the point and would drown libFuzzer's.
inline void EnterScratchFolder(const char *name) {
  std::string folder = std::string("/tmp/orvi-fuzz-") + name + "-XXXXXX";
  Require(mkdtemp(folder.data()) != nullptr && chdir(folder.c_str()) == 0, "scratch folder");
  Require(std::freopen("/dev/null", "w", stdout) != nullptr, "console");
}

inline host::Options SessionOptions(int width, int height, int depth) {
  host::Options options;
  options.backend = host::Backend::Headless;
  options.clock = host::ClockMode::Fast;
  options.screenWidth = width;
  options.screenHeight = height;
  options.screenDepth = depth;
  options.exitAfterScript = true;
  return options;
}

// The start of a session: the first image, then the smallest drawing window.
inline const char *Start() { return "wait 5\nclick 60 40\nwait 5\nresize 100 75\nwait 5\n"; }

// The session of options' own script (if any) and then script, ended by Quit.
inline void RunSession(host::Options options, const std::string &script) {
  options.scriptText += script + Idle() + "quit\n";
  std::string error;
  Require(host::CheckScript(options, error), ("the script made is refused: " + error).c_str());
  Require(host::MachineStart(options, error), ("machine start: " + error).c_str());
  // One thread computes the lines: the same pixels, and no worker spinning
  // beside each of the many short images of a fuzz run.
  LimitLineThreads(1);
  host::SetScriptObserver([](const std::string &line) {
    if (!DrawableView()) std::fprintf(stderr, "fuzz: after the line \"%s\": Factor %.17g, XCenter %.17g, YCenter %.17g, MaxCnt %d, Power %d\n",
                                      line.c_str(), Factor, XCenter, YCenter, MaxCnt, Power);
    Require(DrawableView(), "the view is not one the program can draw");
  });
  const int code = OrviMain(0, nullptr);
  host::SetScriptObserver({});
  Require(host::MemoryFaults() == 0, "a block was freed with the wrong size");
  Require(host::MachineStop() == 0, "a block was left allocated");
  Require(code == 0, "the program did not end with code 0");
}

}  // namespace fuzz
