// The parameter change commands: Maximum Count, Fractional Power and the take-over
// of a new drawing-window size.
#include "core/params.h"

#include <bit>
#include <cstdint>

#include "core/state.h"
#include "display/info.h"
#include "display/windows.h"
#include "host/graphics.h"
#include "host/intuition.h"

namespace {

// What dividing 0.1 by 10 thirteen times gives: the smallest increment size.
constexpr double DeltaPMin = std::bit_cast<double>(uint64_t{0x3D06849B86A12B9C});
constexpr double DeltaPMax = std::bit_cast<double>(uint64_t{0x3FB999999999999A});
static_assert(DeltaPMax == 0.1);

constexpr int32_t MaxCntMin = 8;
constexpr int16_t PowerMax = 99;
// Past 99 the power falls back to a single digit, where it started out.
constexpr int16_t PowerWrap = 9;

// The new count for the item, before the limits; wide enough that no doubling of a
// count within the limits can overflow.
int64_t SteppedCount(uint16_t item) {
  int64_t count = MaxCnt;
  switch (item) {
    case 0x01: return count + 8;
    case 0x21: return count - 8;
    case 0x41: return count << 1;
    case 0x61: return count >> 1;
    default: return count;
  }
}

void StepFraction(uint16_t item) {
  switch (item) {
    case 0x00:
      DeltaP = 0.1;
      break;
    case 0x20:
      DeltaP = 0;
      PowerF = 0;
      break;
    case 0x40:
      DeltaP = DeltaP / 10;
      if (DeltaP < DeltaPMin) DeltaP = DeltaPMin;
      break;
    case 0x60:
      DeltaP = DeltaP * 10;
      if (DeltaP > DeltaPMax) DeltaP = DeltaPMax;
      break;
    case 0x80:
      PowerF = PowerF + DeltaP;
      if (PowerF >= 1.0) {
        PowerF = PowerF - 1.0;
        Power = static_cast<int16_t>(Power + 1);
        if (Power > PowerMax) Power = PowerWrap;
      }
      break;
    case 0xA0:
      PowerF = PowerF - DeltaP;
      if (PowerF < 0.0) {
        Power = static_cast<int16_t>(Power - 1);
        PowerF = PowerF + 1.0;
        if (Power < 1) Power = 1;
      }
      break;
  }
}

}  // namespace

void CountChange() {
  int64_t count = SteppedCount(MenVal & 0xFF);
  if (count < MaxCntMin) count = MaxCntMin;
  if (count > MaxCntBound) count = MaxCntBound;
  MaxCnt = static_cast<int32_t>(count);
  WriteStuff();
  ActivateWindow(IntWindow);
}

void PowerChange() {
  StepFraction(MenVal & 0xF0);
  // The formula line changes length with the power: clear before redrawing.
  SetRast(WBRast, 0);
  ActivateWindow(InfoWindow);
  WriteStuff();
  ActivateWindow(IntWindow);
  MenVal = 0;
}

void GetWindowSize() {
  int16_t oldWidth = WWidth;
  int16_t oldHeight = WHeight;
  BLeft = IntWindow->BorderLeft;
  BTop = IntWindow->BorderTop;
  RightEdge = IntWindow->Width - IntWindow->BorderLeft - IntWindow->BorderRight;
  FarEdge = IntWindow->Height - IntWindow->BorderTop - IntWindow->BorderBottom;
  WWidth = static_cast<int16_t>(RightEdge);
  WHeight = static_cast<int16_t>(FarEdge);
  XWidth = WWidth;
  XC = RightEdge >> 1;
  YC = FarEdge >> 1;
  HWidth = XC;
  HHeight = YC;
  // The point at the middle of the area stays at the middle.
  XCenter = XCenter + static_cast<double>(WWidth - oldWidth) * 0.5;
  YCenter = YCenter + static_cast<double>(WHeight - oldHeight) * 0.5;
  WriteStuff();
}
