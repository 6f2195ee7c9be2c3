/*
 * Stores the iteration's parameters and, as an image begins, fixes the bound and power it computes
 * with.
 */
#include "shared/iteration.h"

#include "shared/view.h"

int32_t MaxCnt;
int16_t Power;
double PowerF;
double PowerN;
double DeltaP;
double Limit;
int32_t ytemp;

void SetCount(int64_t count) {
  if (count < MaxCntMin) count = MaxCntMin;
  if (count > MaxCntBound) count = MaxCntBound;
  MaxCnt = static_cast<int32_t>(count);
}

void SetPower(int16_t power) { Power = power; }

void SetFraction(double fraction) { PowerF = fraction; }

void SetFractionStep(double step) { DeltaP = step; }

void BeginImage() { BeginImageSeenAt(Factor); }

void BeginImageSeenAt(double factor) {
  Limit = EscapeBound(factor);
  // A later SetPower or SetFraction leaves PowerN alone until the next image begins.
  PowerN = Power + PowerF;
}

void SetRow(int32_t row) { ytemp = row; }
