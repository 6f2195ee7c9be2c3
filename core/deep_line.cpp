#include "core/deep_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "status.h"

#include "deep/deep.h"
#include "deep/view.h"
#include "display/windows.h"
#include "fractal/dispatch.h"
#include "fractal/pixels.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/precision.h"
#include "shared/screen.h"
#include "shared/view.h"

namespace {

// What the engine was prepared for: a change of any of these between two
// lines computes the reference again, as the shallow kernels take a new
// count or power from the next line on.
struct Prepared {
  uint64_t view = ~uint64_t{0};
  double x = 0, y = 0, f = 0;
  int32_t count = 0, power = 0, width = 0, height = 0;
  double col = 0, row = 0;
  bool operator==(const Prepared &) const = default;
};
Prepared Ready;
// Rows are computed a band at a time: each call on the workers costs the
// wake of every thread, which one row of a small window does not repay (a
// row at a time, 323 x 251 pixels took a second, nearly all of it waiting).
constexpr int32_t BandRows = 16;
std::vector<uint16_t> Band;
int32_t BandFirst = 0, BandEnd = 0;

void Prepare() {
  const Prepared now{DeepViewGeneration(), XCenter, YCenter, Factor, MaxCnt, Power,
                     RightEdge,           FarEdge, HWidth,  HHeight};
  if (now == Ready) return;
  DeepViewCentre({XCenter, YCenter, Factor}, HWidth, HHeight, DeepRe, DeepIm, DeepMag);
  DeepCount = MaxCnt;
  DeepPower = Power;
  DeepCol = HWidth;
  DeepRow = HHeight;
  DeepWidth = RightEdge;
  DeepHeight = FarEdge;
  Ready = DeepPrepare() ? now : Prepared{};
  BandFirst = BandEnd = 0;
}

// The colour indices of row ytemp.
const uint16_t *RowIndices() {
  if (ytemp < BandFirst || ytemp >= BandEnd) {
    BandFirst = ytemp;
    BandEnd = std::min(ytemp + BandRows, FarEdge);
    if (BandEnd <= BandFirst) BandEnd = BandFirst + 1;
    Band.resize(static_cast<size_t>(BandEnd - BandFirst) * RightEdge);
    DeepRows(BandFirst, BandEnd - BandFirst, Band.data());
  }
  return Band.data() + static_cast<size_t>(ytemp - BandFirst) * RightEdge;
}

void DeepLine(double y) {
  Prepare();
  // A view the engine cannot take (none the commands make) is drawn as
  // the doubles have it.
  if (Ready.view == ~uint64_t{0}) {
    IntegerPowerKernel(Power)(y);
    return;
  }
  const int32_t width = RightEdge;
  const uint16_t *row = RowIndices();
  if (BPP >= 2) {
    for (int32_t k = 0; k < width; ++k) LPixelBuf[k] = ColorTable32[row[k]];
    LPixelBuf += width;
  } else {
    for (int32_t k = 0; k < width; ++k) PlotIt(row[k]);
  }
}

}  // namespace

LineKernel DeepLineKernel() {
  const bool deep = PowerF == 0.0 && Power >= 2 && Power <= 7 && !DoublesHoldView() &&
                    RightEdge > 0;
  return deep ? DeepLine : nullptr;
}

bool StandInShownView(ShownView &shown) {
  const DoublesView view{XCenter, YCenter, Factor};
  if (!StandInDoubles(view)) return false;
  std::string re, im, mag;
  DeepViewCentre(view, HWidth, HHeight, re, im, mag);
  shown.re = std::strtod(re.c_str(), nullptr);
  shown.im = std::strtod(im.c_str(), nullptr);
  std::snprintf(shown.magnification, sizeof shown.magnification, "%s",
                DeepViewMagnification(view, 6).c_str());
  return true;
}

void ImageFacts() {
  const DoublesView view{XCenter, YCenter, Factor};
  if (StandInDoubles(view))
    HostImageDeepFacts(PowerN, MaxCnt, DeepViewMagnification(view, 2).c_str());
  else
    HostImageFacts(PowerN, MaxCnt, Factor);
}
