/*
 * Builds the start state; SaveView comes last because it copies whatever view SetView has just
 * made.
 */
#include "shared/start.h"

#include "shared/iteration.h"
#include "shared/view.h"

void StartState(int32_t screenWidth, int32_t width, int32_t xc, int32_t yc) {
  SetPower(2);
  SetFraction(0);
  SetFractionStep(0);
  PowerN = 2.0;
  SetCount(32);
  MltPlr = screenWidth < 600 ? 64 : 128;
  TakeAreaCentre(width, xc, yc);
  SetView(xc, yc, MltPlr);
  SaveView();
}
