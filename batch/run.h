// One frame rendered by the program itself: a fresh headless machine in a child
// process, driven through its own commands, saving its own file.
#pragma once
#include <string>

#include "batch/frame.h"

struct RunSettings {
  int depth = 24;      // the screen's depth
  int palette = 0;     // how many times Palette is chosen
  bool iff = false;    // Save Image (iff) rather than (bmp)
  bool quiet = false;  // no progress bar
  std::string label;   // what the progress bar calls the image
};

struct RunResult {
  std::string savedFile;    // the file the program saved, in the work folder
  double imageSeconds = 0;  // the time the final image took to compute
};

// Renders frame at its size in folder (an empty folder of the caller's); false
// with the reason when the program saved nothing. It returns once the image is
// saved, while the program still ends: FinishRun waits for that.
bool RunFrame(const Frame &frame, const RunSettings &settings, const std::string &folder,
              RunResult &result, std::string &error);
// Waits for the end of the last run (if it has not been waited for); false with
// the reason when the render is interrupted or the run did not end well.
// Anything made of a run's image is put in place only after this.
bool FinishRun(std::string &error);

// The drawing window's borders with a size gadget: left 4 and right 18, top 11
// and bottom 10.
constexpr int kBorderWidth = 22, kBorderHeight = 21;
// The largest drawing area: the largest screen less the window's borders.
constexpr int kMaxAreaWidth = 16384 - kBorderWidth, kMaxAreaHeight = 16384 - kBorderHeight;
// The smallest: the drawing window's smallest size less its borders.
constexpr int kMinAreaWidth = 100 - kBorderWidth, kMinAreaHeight = 75 - kBorderHeight;
