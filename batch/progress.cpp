#include "batch/progress.h"

#include <chrono>
#include <cstdio>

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

void ShowProgress(const std::string &label, int done, int rows) {
  if (done <= bar.lastDone || bar.lastDone < 0) {
    bar = Bar{};
    bar.start = bar.shown = Clock::now();
  }
  bar.lastDone = done;
  const double elapsed = Since(bar.start);
  if (elapsed < kQuietSeconds || (Since(bar.shown) < kRedrawSeconds && done < rows)) return;
  bar.shown = Clock::now();
  bar.drawn = true;
  const double rate = done / elapsed;
  const int filled = static_cast<int>(static_cast<long long>(done) * kBarWidth / rows);
  const double left = rate > 0 ? (rows - done) / rate : 0;
  std::fprintf(stderr, "\r%s[%-*s] %d of %d rows, %.0f rows/s, %.0f s left ", label.c_str(),
               kBarWidth, std::string(filled, '#').c_str(), done, rows, rate, left);
  std::fflush(stderr);
}

void FinishProgress() {
  if (bar.drawn) std::fputc('\n', stderr);
  bar = Bar{};
}
