// One frame rendered by the program itself: a fresh headless machine in a child
// process, driven through its own commands, saving its own file.
#pragma once
#include <string>

#include "batch/frame.h"

struct RunSettings {
  int depth = 24;        // the screen's depth
  int palette = 0;       // how many times Palette is chosen
  bool iff = false;      // Save Image (iff) rather than (bmp)
  bool quiet = false;    // no progress bar
  std::string label;     // what the progress bar calls the image
};

struct RunResult {
  std::string savedFile;      // the file the program saved, in the work folder
  double imageSeconds = 0;    // the time the final image took to compute
};

// Renders frame at its size in folder (an empty folder of the caller's); false
// with the reason when the program saved nothing.
bool RunFrame(const Frame &frame, const RunSettings &settings, const std::string &folder,
              RunResult &result, std::string &error);

// The largest drawing area: the largest screen less the window's borders.
constexpr int kMaxAreaWidth = 16384 - 22, kMaxAreaHeight = 16384 - 21;
// The smallest: the drawing window's smallest size less its borders.
constexpr int kMinAreaWidth = 100 - 22, kMinAreaHeight = 75 - 21;
