// The view moves of the keys and the wheel beside the menus.
#include "navigation/moves.h"

#include <algorithm>
#include <cmath>

#include "display/menus.h"
#include "display/windows.h"
#include "input/messages.h"
#include "navigation/history.h"
#include "navigation/views.h"
#include "shared/view.h"

void Home() { TakeNewView(HWidth, HHeight, MltPlr); }

void PanBy(int32_t dx, int32_t dy) {
  MapNextView(0, 0, 1, dx, dy);
  TakeNewView(XCenter + dx, YCenter + dy, Factor);
}

// Whole pixels, so that what the two images share is the same pixels.
void PanStep(int across, int down) {
  const int32_t dx = std::max<int32_t>(1, WWidth / 10);
  const int32_t dy = std::max<int32_t>(1, WHeight / 10);
  PanBy(-across * dx, -down * dy);
}

void ZoomAbout(double col, double line, double k) {
  MapNextView(col, line, k, col, line);
  TakeNewView((XCenter - col) * k + col, (YCenter - line) * k + line, Factor * k);
}

void AreaPixel(int16_t x, int16_t y, int32_t &col, int32_t &line) {
  col = std::clamp<int32_t>(x - BLeft, 0, std::max(0, WWidth - 1));
  line = std::clamp<int32_t>(y - BTop, 0, std::max(0, WHeight - 1));
}

void WheelZoom(int notches, int16_t x, int16_t y) {
  int32_t col, line;
  AreaPixel(x, y, col, line);
  ZoomAbout(col, line, std::exp2(notches / WheelNotches));
  if (MenVal == CodeRedraw) JoinHistory();
}
