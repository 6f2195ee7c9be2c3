// What the drawing window shows, for the deep window tests: its pixels as the
// host's window holds them and the colour table they were drawn with, and how
// many of them have the colours of a brute-force image's counts.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "inspect.h"

#include "display/windows.h"
#include "palette/palette.h"
#include "shared/view.h"

struct Shown {
  std::vector<uint32_t> pixels;   // the drawing area, row after row
  std::vector<uint32_t> colours;  // ColorTable32 at the time
  int32_t width = 0, height = 0;
  double factor = 0;
};

inline Shown TakeShown() {
  Shown s;
  s.width = WWidth;
  s.height = WHeight;
  for (int32_t y = 0; y < s.height; ++y)
    for (int32_t x = 0; x < s.width; ++x)
      s.pixels.push_back(host::WindowPixel(IntWindow, BLeft + x, BTop + y));
  s.colours.assign(ColorTable32, ColorTable32 + 65536);
  s.factor = Factor;
  return s;
}

struct Agreement {
  int32_t compared = 0, agree = 0;
  uint16_t least = 0xFFFF, most = 0;  // the brute force's counts seen
};

// Over the rows of numbers divisible by everyRow: the pixels whose colour is
// that of the brute force's index (BruteImage, deep_brute.h).
inline Agreement ColoursAgree(const Shown &shown, const std::vector<uint16_t> &brute,
                              int32_t everyRow) {
  Agreement a;
  for (int32_t row = 0; row < shown.height; row += everyRow)
    for (int32_t col = 0; col < shown.width; ++col) {
      const size_t p = static_cast<size_t>(row) * shown.width + col;
      ++a.compared;
      a.agree += (shown.pixels[p] & 0xFFFFFF) == (shown.colours[brute[p]] & 0xFFFFFF);
      a.least = std::min(a.least, brute[p]);
      a.most = std::max(a.most, brute[p]);
    }
  return a;
}
