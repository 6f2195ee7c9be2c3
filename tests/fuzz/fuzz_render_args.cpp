// The command line of "orvi render" on arbitrary arguments (the input split at
// NUL bytes). A refusal is one line that names the trouble; an accepted line has
// every value within the ranges its help gives, and a zoom its end view.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "batch/command.h"

namespace {

// Aborting is what makes libFuzzer report the input as a crash and save it; the message before it
// tells which check failed.
void Require(bool condition, const char *what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz_render_args: %s\n", what);
  std::abort();
}

// The unset value passes even outside low..high: for the palette -1 is unset and 0 a real choice,
// for the count 0 is unset and 8 the least.
bool Within(int value, int low, int high, int unset) {
  return value == unset || (value >= low && value <= high);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<std::string> words = {"render"};
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    // Two NULs in a row give an empty argument.
    if (data[i] == 0) words.push_back(std::exchange(word, ""));
    else word += static_cast<char>(data[i]);
  }
  words.push_back(word);
  // These point into the strings of words, so words must not change from here on. The closing null
  // is not counted in the argc passed.
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  RenderJob job;
  bool help = false;
  std::string error;
  if (!ParseRenderArgs(static_cast<int>(words.size()), argv.data(), job, help, error)) {
    Require(!error.empty() && error.find('\n') == std::string::npos, "a refusal not of one line");
    return 0;
  }
  if (help) return 0;
  Require(!job.output.empty() || !job.video.empty(), "no output");
  // A width of 0 means no size was given; the height is then not checked.
  Require(job.width == 0 || (job.width >= 1 && job.width <= kMostSide && job.height >= 1 &&
                             job.height <= kMostSide),
          "--size out of range");
  // The whole part and the fraction are held apart, so 99 with 0.5 passes: the sum stays below
  // 100.
  Require(job.power == 0 || (job.power >= 1 && job.power <= 99 && job.powerF >= 0 &&
                             job.powerF < 1 && job.power + job.powerF >= 1),
          "--power out of range");
  Require(Within(job.supersample, 1, 4, 0) && Within(job.palette, 0, 5, -1) &&
              Within(job.count, 8, 65535, 0), "a value out of range");
  const int d = job.depth;
  Require(d == 0 || (d >= 4 && d <= 8) || d == 15 || d == 16 || d == 24 || d == 32, "--screen-depth");
  Require(job.fps >= 1 && job.fps <= 240, "--fps out of range");
  if (job.frames == 0) {
    Require(job.endInput.empty() && job.video.empty() && job.first < 0, "a zoom's options without a zoom");
  } else {
    Require(job.frames >= 2 && !job.endInput.empty(), "a zoom without its end view");
    // A negative first means no range. Frames count from 0: with 10 frames, last is at most 9.
    Require(job.first < 0 || (job.first <= job.last && job.last < job.frames), "--frames A:B outside the zoom");
  }
  return 0;
}
