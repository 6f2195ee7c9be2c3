/*
 * Draws a one-line bar on stderr, each redraw written over the last, with the mean rate and the
 * time left. Both functions share one state, which finishing clears.
 */
#include "batch/progress.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Bar {
  Clock::time_point start, shown;
  int lastDone = -1;
  bool drawn = false;
} bar;

constexpr double kQuietSeconds = 0.5;  // short images show no bar
constexpr double kRedrawSeconds = 0.25;
constexpr int kBarWidth = 30;

double Since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

void ShowProgress(int done, int total, const char *what) {
  // A count that fails to rise means new work, so the clock restarts.
  if (done <= bar.lastDone || bar.lastDone < 0) {
    bar = Bar{};
    bar.start = bar.shown = Clock::now();
  }
  bar.lastDone = done;
  const double elapsed = Since(bar.start);
  // The final count skips the redraw limit but not the quiet time, which also keeps elapsed above
  // zero for the division.
  if (elapsed < kQuietSeconds || (Since(bar.shown) < kRedrawSeconds && done < total)) return;
  bar.shown = Clock::now();
  bar.drawn = true;
  const double rate = done / elapsed;
  // Widened before multiplying, which could overflow an int; 50 of 200 fills 7.
  const int filled = static_cast<int>(static_cast<long long>(done) * kBarWidth / total);
  const double left = rate > 0 ? (total - done) / rate : 0;
  std::fprintf(stderr, "\r[%-*s] %d of %d %s, %.*f %s/s, %.0f s left ", kBarWidth,
               std::string(filled, '#').c_str(), done, total, what, rate < 10 ? 1 : 0, rate, what,
               left);
  std::fflush(stderr);
}

void FinishProgress() {
  if (bar.drawn) std::fputc('\n', stderr);
  bar = Bar{};
}
