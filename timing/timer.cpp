/*
 * Measures intervals with the timer device through globals, so one measurement runs at a time.
 * After OpenTimer, TimeStart keeps a first reading in Secs and Micros. TimeElapsed then reads into
 * CurTime and leaves the difference in ElTime.
 */
#include "timing/timer.h"

MsgPort *TimerPort;
TimeRequest *tr;
Device *TimerBase;
TimeVal CurTime;
uint32_t Secs, Micros;
double ElTime;

TimeRequest *CreateTimer() {
  TimerPort = CreatePort("MyTimer", 32);
  if (!TimerPort) return nullptr;
  auto *request = reinterpret_cast<TimeRequest *>(
      CreateIORequest(TimerPort, sizeof(TimeRequest)));
  // The port stays in TimerPort here, and CloseTimer deletes it.
  if (!request) return nullptr;
  if (OpenDevice("timer.device", UNIT_MICROHZ, &request->Request, 0) != 0) {
    // Forgotten at once, so that CloseTimer does not delete them again.
    DeleteIORequest(&request->Request);
    DeletePort(TimerPort);
    TimerPort = nullptr;
    return nullptr;
  }
  return request;
}

void OpenTimer() {
  tr = CreateTimer();
  TimerBase = tr ? tr->Request.Device : nullptr;
}

void CloseTimer() {
  if (tr) {
    CloseDevice(&tr->Request);
    DeleteIORequest(&tr->Request);
    tr = nullptr;
  }
  TimerBase = nullptr;
  if (TimerPort) {
    DeletePort(TimerPort);
    TimerPort = nullptr;
  }
}

namespace {

// Without a device that opened there is no time to read: every reading is 0,
// and so is every interval.
void ReadSysTime() {
  if (TimerBase)
    GetSysTime(&CurTime);
  else
    CurTime = {0, 0};
}

}  // namespace

void TimeStart() {
  ReadSysTime();
  Secs = CurTime.Seconds;
  Micros = CurTime.Microseconds;
}

void TimeElapsed() {
  ReadSysTime();
  ElapsedRule();
}

void ElapsedRule() {
  // Borrows a second so that the unsigned microsecond difference does not wrap: from 7 s 999999 to
  // 8 s 1, CurTime becomes 7 s 1000001 and ElTime 0.000002.
  if (CurTime.Microseconds < Micros) {
    CurTime.Microseconds += 1000000;
    CurTime.Seconds -= 1;
  }
  ElTime = static_cast<double>(CurTime.Seconds - Secs) +
           static_cast<double>(CurTime.Microseconds - Micros) / 1000000;
}

double SystemSeconds() {
  if (!TimerBase) return 0;
  // Read into a local, so CurTime and a measurement under way stay untouched.
  TimeVal now{};
  GetSysTime(&now);
  return static_cast<double>(now.Seconds) + static_cast<double>(now.Microseconds) / 1000000;
}
