// The Changes menu's handler and its view commands. Each command answers its
// caller through MenVal: CodeRedraw asks for a new image; the power and palette
// commands keep their own code so that an image in progress goes on.
#include "navigation/changes.h"

#include "intuition.h"

#include "display/info.h"
#include "display/menus.h"
#include "display/windows.h"
#include "input/messages.h"
#include "navigation/views.h"
#include "navigation/zoombox.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/view.h"

namespace {

bool IsItem(uint16_t pick) { return IsPick(MenVal, pick); }

// Scales the view by k about the centre pixel, which keeps its point.
void ScaleAboutCentre(double k) {
  MapNextView(HWidth, HHeight, k, HWidth, HHeight);
  TakeScaledView((XCenter - HWidth) * k + HWidth, (YCenter - HHeight) * k + HHeight, Factor * k);
}

// The information window is cleared for the new power line and stays the
// active one afterwards.
void ClearInfo() {
  SetRast(WBRast, 0);
  ActivateWindow(InfoWindow);
}

void PowerDown() {
  const int16_t power = static_cast<int16_t>(Power - 1);
  const int16_t lowest = PowerF == 0 ? PowerLowWhole : PowerLow;
  SetPower(power < lowest ? lowest : power);
  ClearInfo();
}

void PowerUp() {
  const int16_t power = static_cast<int16_t>(Power + 1);
  SetPower(power > PowerHigh ? PowerWrap : power);
  ClearInfo();
}

}  // namespace

void Magnify() { ScaleAboutCentre(2.0); }

void Reduce() { ScaleAboutCentre(0.5); }

void Restore() {
  SetView(LastX, LastY, LastFactor);
  AskRedraw();
}

// The tests run in this order on the code current at each one; a command that
// leaves CodeRedraw (a Project pick) matches none of the later ones.
void Zoom() {
  if (IsItem(CodePalette)) NextPalette();
  if (IsItem(CodeZoom)) DoZoom();
  if (IsItem(CodeRestore)) Restore();
  if (IsItem(CodePowerDown)) PowerDown();
  if (IsItem(CodePowerUp)) PowerUp();
  if (IsItem(CodeMagnify)) Magnify();
  if (IsItem(CodeReduce)) Reduce();
  WriteStuff();
}
