// The middle button's drag and the continuous zoom.
#include "navigation/hold.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "dos.h"
#include "probe.h"
#include "status.h"

#include "display/menus.h"
#include "display/windows.h"
#include "input/messages.h"
#include "navigation/history.h"
#include "navigation/moves.h"
#include "navigation/views.h"
#include "shared/system.h"
#include "timing/timer.h"

int16_t HoldMode;
uint16_t HoldButton;
int16_t HoldX, HoldY;
int16_t HoldShownX, HoldShownY;
ViewRecord HoldView;
double HoldSince;
double HoldLast;

namespace {

// The pace shown on the status line: steps since it was last shown, and when.
int32_t PaceSteps;
double PaceShown;

bool Zooming() { return HoldMode == HoldZoomIn || HoldMode == HoldZoomOut; }

const char *ZoomWay() { return HoldMode == HoldZoomIn ? "in" : "out"; }

void StartPace(double now) {
  char text[64];
  std::snprintf(text, sizeof text, "Continuous zoom %s", ZoomWay());
  HostActivity(text);
  PaceSteps = 0;
  PaceShown = now;
}

// Once a second: the images a second of the second gone by.
void ShowPace(double now) {
  PaceSteps++;
  if (now - PaceShown < 1) return;
  char text[64];
  std::snprintf(text, sizeof text, "Continuous zoom %s, %.0f images a second", ZoomWay(),
                PaceSteps / (now - PaceShown));
  HostActivity(text);
  PaceSteps = 0;
  PaceShown = now;
}

bool PointerMoved(int16_t x, int16_t y) {
  return IntWindow->MouseX != x || IntWindow->MouseY != y;
}

// The view at the press moved with the pointer since.
void PanToPointer() {
  const ViewRecord start = ViewHere(HoldView);
  // The view shown moves by what the pointer moved since it was shown.
  MapNextView(0, 0, 1, IntWindow->MouseX - HoldShownX, IntWindow->MouseY - HoldShownY);
  HoldShownX = IntWindow->MouseX;
  HoldShownY = IntWindow->MouseY;
  TakeNewView(start.xCenter + (HoldShownX - HoldX), start.yCenter + (HoldShownY - HoldY),
              start.factor);
  if (MenVal == CodeRedraw) JoinHistory();
}

// The time since the last step sets the step, so that the zoom keeps its pace
// whatever the images cost. A clock that has not moved (the images took no
// time) waits a tick, so that the step has a length and input can come. At the
// end of the range of doubles the zoom stops, said once.
void ZoomStep() {
  double now = SystemSeconds();
  if (now <= HoldLast) {
    Delay(1);
    now = SystemSeconds();
  }
  const double step = std::fmin(std::fmax(now - HoldLast, HoldStepMin), HoldStepMax);
  HoldLast = now;
  ShowPace(now);
  int32_t col, line;
  AreaPixel(IntWindow->MouseX, IntWindow->MouseY, col, line);
  const double sign = HoldMode == HoldZoomIn ? 1.0 : -1.0;
  ZoomAbout(col, line, std::exp2(sign * HoldRate * step));
  if (MenVal == CodeRedraw) {
    JoinHistory();
    return;
  }
  HostActivity("");
  HoldMode = HoldNone;
}

// A middle button held still becomes a zoom; moved, a drag. The button is
// looked at in the probe's register: released, the message that says so is
// on its way.
void Decide() {
  if ((ReadReg16(POTGOR) & 0x100) != 0) return;
  const bool moved = std::abs(IntWindow->MouseX - HoldX) >= HoldSlack ||
                     std::abs(IntWindow->MouseY - HoldY) >= HoldSlack;
  const double now = SystemSeconds();
  if (moved) {
    HoldMode = HoldPan;
  } else if (now - HoldSince >= HoldStill) {
    HoldMode = HoldZoomIn;
    HoldLast = now;
    StartPace(now);
  }
}

}  // namespace

void HoldStart(int16_t mode, uint16_t button, int16_t x, int16_t y) {
  HoldMode = mode;
  HoldButton = button | 0x80;
  HoldX = HoldShownX = x;
  HoldY = HoldShownY = y;
  HoldView = KeptView();
  HoldSince = HoldLast = SystemSeconds();
  EndHistoryRun();
  if (Zooming()) StartPace(HoldSince);
}

void HoldEnd() {
  if (HoldMode == HoldPan && PointerMoved(HoldShownX, HoldShownY)) PanToPointer();
  if (Zooming()) HostActivity("");
  HoldMode = HoldNone;
}

bool HoldBusy() {
  return Zooming() || (HoldMode == HoldPan && PointerMoved(HoldShownX, HoldShownY));
}

void HoldStep() {
  if (HoldMode == HoldWaiting) Decide();
  if (HoldMode == HoldPan && PointerMoved(HoldShownX, HoldShownY))
    PanToPointer();
  else if (Zooming())
    ZoomStep();
}
