// The timer device and the elapsed-time rule, and the timing of the last image.
//
// Names:
//   TimerPort, tr,   the timer device's reply port, request and device
//   TimerBase
//   CurTime          the system time as last read
//   Secs, Micros     the start of the interval being timed
//   ElTime           the seconds the last timed interval took (the last complete
//                    image; the clock measurement's busy loop while it measures)
#pragma once
#include <cstdint>

#include "exec.h"
#include "timer_device.h"

extern MsgPort *TimerPort;
extern TimeRequest *tr;
extern Device *TimerBase;
extern TimeVal CurTime;
extern uint32_t Secs, Micros;
extern double ElTime;

TimeRequest *CreateTimer();
void OpenTimer();
void CloseTimer();
// Reads the system time into CurTime and takes it as the start of an interval
// (Secs, Micros).
void TimeStart();
// Reads the system time into CurTime and sets ElTime to the seconds since the
// start reading (Secs, Micros), borrowing a second when the microseconds are lower.
void TimeElapsed();
// The rule of TimeElapsed on the CurTime already read.
void ElapsedRule();
// The system time in seconds, for what the program times beside its images
// (CurTime is left alone); 0 without the timer device.
double SystemSeconds();
