// The processor clock measurement and its one-line description, written here.
//
// Names:
//   TimeHi, TimeLo       the time base as last read (upper and lower 32 bits)
//   Time1..., Time2...   the readings at the start and end of a measurement
//   BusFrq, ClkFrq       the bus and processor clocks found (Hz; 0 unknown)
//   CPUStrBuf            the processor line of the information window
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
// The two calculations of ClockGet. BusClock: the time-base rate from the
// readings Time1 and Time2 over ElTime seconds into ClkFrq, and four times it
// into BusFrq. CPUClock: the processor clock from the busy loop's ElTime and
// BusFrq into ClkFrq, a whole multiple of half the bus clock. What cannot be
// measured (no elapsed time, a result out of range) is left 0.
void BusClock();
void CPUClock();
