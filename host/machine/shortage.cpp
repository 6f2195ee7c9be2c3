// Real memory shortages the layer meets behind calls that then fail as the
// platform's would (a window that keeps its size, a frame not shown): the user
// is told, on the error stream and on the status line.
#include <chrono>
#include <cstdio>

#include "internal.h"

namespace host {
namespace {

// A window dragged towards a size that cannot be had asks again at every move:
// one line every so often says it.
constexpr auto kQuietFor = std::chrono::seconds(2);

}  // namespace

void ReportShortage(const std::string &text) {
  static std::chrono::steady_clock::time_point last;
  static bool reported = false;
  const auto now = std::chrono::steady_clock::now();
  if (reported && now - last < kQuietFor) return;
  reported = true;
  last = now;
  std::fflush(stdout);
  std::fprintf(stderr, "orvi: %s\n", text.c_str());
  std::fflush(stderr);
  ConsoleLine(text);
}

}  // namespace host
