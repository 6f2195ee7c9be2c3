// Frames rendered by the program itself: a fresh headless machine in a child
// process, driven through its own commands, loading each view and saving its
// own file. The frames of a zoom share one run: the program starts, measures
// its clock and takes the window's size once, and draws the next frame while
// the caller packs the last.
#pragma once
#include <string>
#include <vector>

#include "batch/frame.h"

struct RunSettings {
  int depth = 24;      // the screen's depth
  int palette = 0;     // how many times Palette is chosen
  bool iff = false;    // Save Image (iff) rather than (bmp)
  bool quiet = false;  // no progress bar
};

struct RunResult {
  std::string savedFile;    // the file the program saved, in the work folder
  double imageSeconds = 0;  // the time the final image took to compute
};

// Starts the run of frames (all of one size) in folder, a folder of the
// caller's that it empties. firstNumber is the zoom's number of frames[0], for
// its messages; -1 for one image, whose run shows a bar of its rows.
bool StartRun(const std::vector<Frame> &frames, int firstNumber, const RunSettings &settings,
              const std::string &folder, std::string &error);
// Waits until the run has saved its next frame; false with the reason when it
// ended without. The run goes on to the frames after, but starts one only while
// at most one saved file is still the caller's: DoneWith gives it back.
bool NextSaved(RunResult &result, std::string &error);
void DoneWith(const RunResult &result);
// One image: a run of one frame, returning once it is saved, while the program
// still ends: FinishRun waits for that.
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
