// The Changes menu's handler and its view commands. Each command answers its
// caller through MenVal: 0xF820 asks for a new image; the power and palette
// commands keep their own code so that an image in progress goes on.
#include "navigation/changes.h"

#include <cmath>
#include <cstdio>

#include "core/state.h"
#include "display/info.h"
#include "display/windows.h"
#include "host/intuition.h"
#include "navigation/zoombox.h"
#include "palette/palette.h"

namespace {

constexpr uint16_t NewImage = 0xF820;  // Project > Redraw(Same P)
constexpr uint16_t RestoreCode = 0xF822;
constexpr int16_t MaxPower = 99;
constexpr int16_t WrappedPower = 9;  // what a power above MaxPower becomes

// The item bits of a Changes code.
enum : uint16_t {
  ItemZoom = 0x00,
  ItemPowerDown = 0x40,
  ItemPowerUp = 0x60,
  ItemMagnify = 0x80,
  ItemReduce = 0xA0,
  ItemPalette = 0xC0,
};

bool IsItem(uint16_t item) { return (MenVal & 0xF0) == item; }

// Scales the view by k about the centre pixel, which keeps its point.
void ScaleAboutCentre(double k) {
  TakeScaledView((XCenter - HWidth) * k + HWidth, (YCenter - HHeight) * k + HHeight, Factor * k);
}

// The information window is cleared for the new power line and stays the
// active one afterwards.
void ClearInfo() {
  SetRast(WBRast, 0);
  ActivateWindow(InfoWindow);
}

void PowerDown() {
  Power = Power - 1;
  int16_t lowest = PowerF == 0 ? 2 : 1;
  if (Power < lowest) Power = lowest;
  ClearInfo();
}

void PowerUp() {
  Power = Power + 1;
  if (Power > MaxPower) Power = WrappedPower;
  ClearInfo();
}

// Only a true-colour table has the 65536 entries Palette32 fills. The item is
// disabled on palette screens; without such a table the command does nothing
// rather than write past the smaller one.
void NextPalette() {
  if (NumColors <= 256 || ColorTable32 == nullptr) return;
  PalOpt = PalOpt >= 5 ? 0 : PalOpt + 1;
  Palette32();
}

}  // namespace

void SaveView() {
  LastFactor = Factor;
  LastX = XCenter;
  LastY = YCenter;
}

bool UsableView(double xCenter, double yCenter, double factor) {
  const double bound = (2.0 * factor) * (2.0 * factor);
  return std::isfinite(xCenter) && std::isfinite(yCenter) && std::isfinite(factor) &&
         factor != 0.0 && std::isfinite(1.0 / factor) && std::isfinite(bound);
}

// Doubles run out after about a thousand Magnify or Reduce steps (fewer zooms);
// past that point the view could neither be drawn nor scaled back.
void TakeScaledView(double xCenter, double yCenter, double factor) {
  if (!UsableView(xCenter, yCenter, factor)) {
    std::printf("The view can't be scaled any further: it is unchanged.\n");
    MenVal = 0;
    return;
  }
  SaveView();
  XCenter = xCenter;
  YCenter = yCenter;
  Factor = factor;
  DX = 1 / Factor;
  MenVal = NewImage;
}

void Magnify() { ScaleAboutCentre(2.0); }

void Reduce() { ScaleAboutCentre(0.5); }

void Restore() {
  Factor = LastFactor;
  DX = 1 / Factor;
  XCenter = LastX;
  YCenter = LastY;
  MenVal = NewImage;
}

// The tests run in this order on the code current at each one; a command that
// leaves 0xF820 matches none of the later ones (Restore compares the whole code
// because 0xF820 shares its item bits).
void Zoom() {
  if (IsItem(ItemPalette)) NextPalette();
  if (IsItem(ItemZoom)) DoZoom();
  if (MenVal == RestoreCode) Restore();
  if (IsItem(ItemPowerDown)) PowerDown();
  if (IsItem(ItemPowerUp)) PowerUp();
  if (IsItem(ItemMagnify)) Magnify();
  if (IsItem(ItemReduce)) Reduce();
  WriteStuff();
}
