// The parameter change commands: Maximum Count, Fractional Power and the take-over
// of a new drawing-window size.
#include "core/params.h"

#include <bit>
#include <cstdint>

#include "graphics.h"
#include "intuition.h"

#include "core/state.h"
#include "core/view.h"
#include "display/info.h"
#include "display/menus.h"
#include "display/windows.h"

namespace {

// What dividing 0.1 by 10 thirteen times gives: the smallest increment size.
constexpr double DeltaPMin = std::bit_cast<double>(uint64_t{0x3D06849B86A12B9C});
constexpr double DeltaPMax = std::bit_cast<double>(uint64_t{0x3FB999999999999A});
static_assert(DeltaPMax == 0.1);

// The new count for the item, before the limits; wide enough that no doubling of a
// count within the limits can overflow.
int64_t SteppedCount(uint16_t code) {
  int64_t count = MaxCnt;
  if (IsPick(code, CodeCountUp)) return count + 8;
  if (IsPick(code, CodeCountDown)) return count - 8;
  if (IsPick(code, CodeCountDouble)) return count << 1;
  if (IsPick(code, CodeCountHalve)) return count >> 1;
  return count;
}

void FractionUp() {
  PowerF = PowerF + DeltaP;
  if (PowerF >= 1.0) {
    PowerF = PowerF - 1.0;
    Power = static_cast<int16_t>(Power + 1);
    if (Power > PowerHigh) Power = PowerWrap;
  }
}

void FractionDown() {
  PowerF = PowerF - DeltaP;
  if (PowerF < 0.0) {
    Power = static_cast<int16_t>(Power - 1);
    PowerF = PowerF + 1.0;
    if (Power < PowerLow) Power = PowerLow;
  }
}

void StepFraction(uint16_t code) {
  if (IsPick(code, CodeSizeTenth)) {
    DeltaP = 0.1;
  } else if (IsPick(code, CodeSizeZero)) {
    DeltaP = 0;
    PowerF = 0;
  } else if (IsPick(code, CodeSizeDivide)) {
    DeltaP = DeltaP / 10;
    if (DeltaP < DeltaPMin) DeltaP = DeltaPMin;
  } else if (IsPick(code, CodeSizeMultiply)) {
    DeltaP = DeltaP * 10;
    if (DeltaP > DeltaPMax) DeltaP = DeltaPMax;
  } else if (IsPick(code, CodeFractionUp)) {
    FractionUp();
  } else if (IsPick(code, CodeFractionDown)) {
    FractionDown();
  }
}

}  // namespace

void CountChange() {
  int64_t count = SteppedCount(MenVal);
  if (count < MaxCntMin) count = MaxCntMin;
  if (count > MaxCntBound) count = MaxCntBound;
  MaxCnt = static_cast<int32_t>(count);
  WriteStuff();
  ActivateWindow(IntWindow);
}

void PowerChange() {
  StepFraction(MenVal);
  // The formula line changes length with the power: clear before redrawing.
  SetRast(WBRast, 0);
  ActivateWindow(InfoWindow);
  WriteStuff();
  ActivateWindow(IntWindow);
  MenVal = 0;
}

void GetWindowSize() {
  const ViewRecord before = KeptView();
  TakeDrawingArea();
  XWidth = WWidth;
  HWidth = XC;
  HHeight = YC;
  // The point at the middle of the area stays at the middle.
  const ViewRecord here = ViewHere(before);
  MapNextView(0, 0, 1, (WWidth - before.width) * 0.5, (WHeight - before.height) * 0.5);
  SetView(here.xCenter, here.yCenter, here.factor);
  WriteStuff();
}
