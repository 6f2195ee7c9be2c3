// The parameter change commands: Maximum Count and Fractional Power.
#include "core/params.h"

#include <bit>
#include <cstdint>

#include "graphics.h"
#include "intuition.h"

#include "display/info.h"
#include "display/menus.h"
#include "display/windows.h"
#include "input/messages.h"
#include "shared/iteration.h"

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
  double fraction = PowerF + DeltaP;
  if (fraction >= 1.0) {
    fraction = fraction - 1.0;
    const int16_t power = static_cast<int16_t>(Power + 1);
    SetPower(power > PowerHigh ? PowerWrap : power);
  }
  SetFraction(fraction);
}

void FractionDown() {
  double fraction = PowerF - DeltaP;
  if (fraction < 0.0) {
    const int16_t power = static_cast<int16_t>(Power - 1);
    fraction = fraction + 1.0;
    SetPower(power < PowerLow ? PowerLow : power);
  }
  SetFraction(fraction);
}

void StepFraction(uint16_t code) {
  if (IsPick(code, CodeSizeTenth)) {
    SetFractionStep(0.1);
  } else if (IsPick(code, CodeSizeZero)) {
    SetFractionStep(0);
    SetFraction(0);
  } else if (IsPick(code, CodeSizeDivide)) {
    const double step = DeltaP / 10;
    SetFractionStep(step < DeltaPMin ? DeltaPMin : step);
  } else if (IsPick(code, CodeSizeMultiply)) {
    const double step = DeltaP * 10;
    SetFractionStep(step > DeltaPMax ? DeltaPMax : step);
  } else if (IsPick(code, CodeFractionUp)) {
    FractionUp();
  } else if (IsPick(code, CodeFractionDown)) {
    FractionDown();
  }
}

}  // namespace

void CountChange() {
  SetCount(SteppedCount(MenVal));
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
  ClearCommand();
}
