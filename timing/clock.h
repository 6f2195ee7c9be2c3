// The processor clock measurement and its one-line description.
#pragma once
#include <cstdint>

extern uint32_t TimeHi, TimeLo;
extern uint32_t Time1Hi, Time1Lo;
extern uint32_t Time2Hi, Time2Lo;
extern double BusFrq;
extern double ClkFrq;
extern char CPUStrBuf[256];

void TimeGet();
void TimeGet2(double x);
void ClockGet();
void CPUStuff();
