#include "timing/clock.h"

#include <cstdio>
#include <cstring>

#include "dos.h"
#include "exec.h"
#include "probe.h"

#include "shared/system.h"
#include "timing/timer.h"

uint32_t TimeHi, TimeLo;
uint32_t Time1Hi, Time1Lo;
uint32_t Time2Hi, Time2Lo;
double BusFrq;
double ClkFrq;
char CPUStrBuf[256];

namespace {

// What the description calls the processor and the counter whose rate is
// four times the time base's.
#if defined(__x86_64__)
constexpr const char *CpuName = "x86-64 ";
constexpr const char *CounterName = "TSC";  // the time-stamp counter; short, so the line fits the window
#elif defined(__aarch64__)
constexpr const char *CpuName = "AArch64 ";
constexpr const char *CounterName = "system counter";
#elif defined(__powerpc__)
constexpr const char *CpuName = "PowerPC ";
constexpr const char *CounterName = "bus clock";
#else
constexpr const char *CpuName = "";
constexpr const char *CounterName = "time counter";
#endif

constexpr int LoopRounds = 32767;
// A loop that loses the processor for part of its run takes longer and reads a
// slower clock; the fastest of a few is the one that ran undisturbed.
constexpr int LoopMeasurements = 5;
// The cycles the processor clock is reckoned from: 32768 rounds of 600 cycles.
// The loop runs one round fewer: a difference of 1 in 32768 that the clock
// figure has always carried.
constexpr double LoopCycles = 19660800.0;

// One round: 600 dependent additions of one cycle each, so that nothing can run
// ahead of the chain. Additions take one cycle on every processor we run on;
// multiplications do not take the same time on all of them.
inline void Round(uint64_t &v, uint64_t f) {
#if defined(__x86_64__)
  asm volatile(".rept 600\n\taddq %1, %0\n\t.endr" : "+r"(v) : "r"(f));
#elif defined(__aarch64__)
  asm volatile(".rept 600\n\tadd %0, %0, %1\n\t.endr" : "+r"(v) : "r"(f));
#else
  for (int i = 0; i < 600; ++i) {
    v += f;
    asm volatile("" : "+r"(v));
  }
#endif
}

uint64_t Ticks() {
  uint64_t t1 = (static_cast<uint64_t>(Time1Hi) << 32) | Time1Lo;
  uint64_t t2 = (static_cast<uint64_t>(Time2Hi) << 32) | Time2Lo;
  return t2 - t1;
}

}  // namespace

void TimeGet() {
  uint32_t hi, lo;
  // The lower half may wrap between the reads: then the upper halves differ.
  do {
    hi = ReadTimeBaseUpper();
    lo = ReadTimeBaseLower();
  } while (ReadTimeBaseUpper() != hi);
  TimeHi = hi;
  TimeLo = lo;
}

void TimeGet2(double x) {
  // x only seeds the chain; the result is never used.
  uint64_t v;
  std::memcpy(&v, &x, sizeof v);
  const uint64_t f = 2;
  TimeGet();
  Time1Hi = TimeHi;
  Time1Lo = TimeLo;
  for (int i = 0; i < LoopRounds; ++i) Round(v, f);
  TimeGet();
  Time2Hi = TimeHi;
  Time2Lo = TimeLo;
}

void BusClock() {
  if (!(ElTime > 0)) {
    ClkFrq = 0;
    BusFrq = 0;
    return;
  }
  ClkFrq = static_cast<double>(Ticks()) / ElTime;
  BusFrq = 4 * ClkFrq;
}

void CPUClock() {
  if (!(ElTime > 0) || !(BusFrq > 0)) {
    ClkFrq = 0;
    return;
  }
  // Half steps of the bus clock (x 2) with 5 % allowance (x 1.05).
  double r = LoopCycles / ElTime * 2.1 / BusFrq;
  if (!(r < 2147483648.0)) {
    ClkFrq = 0;
    return;
  }
  int32_t k = static_cast<int32_t>(r);
  ClkFrq = k * BusFrq / 2;
}

void ClockGet() {
  int8_t oldPri = SetTaskPri(MyTask, 20);

  TimeGet();
  TimeStart();
  Time1Hi = TimeHi;
  Time1Lo = TimeLo;
  Delay(20);
  TimeGet();
  TimeElapsed();
  Time2Hi = TimeHi;
  Time2Lo = TimeLo;
  BusClock();

  double fastest = 0;
  double fastestTime = 0;
  for (int i = 0; i < LoopMeasurements; ++i) {
    TimeStart();
    TimeGet2(3.0);
    TimeElapsed();
    CPUClock();
    if (i == 0 || ClkFrq > fastest) {
      fastest = ClkFrq;
      fastestTime = ElTime;
    }
  }
  SetTaskPri(MyTask, oldPri);
  ClkFrq = fastest;
  ElTime = fastestTime;
}

void CPUStuff() {
  const size_t size = sizeof CPUStrBuf;
  if (BusFrq == 0) {
    std::snprintf(CPUStrBuf, size, "%sCPU clock could not be measured. ", CpuName);
    return;
  }
  std::snprintf(CPUStrBuf, size, "%s", CpuName);
  size_t n = std::strlen(CPUStrBuf);
  if (ClkFrq == 0)
    // Short, so that the line still fits the information window.
    std::snprintf(CPUStrBuf + n, size - n, "CPU clock not measured, ");
  else
    std::snprintf(CPUStrBuf + n, size - n, "CPU at %#.2f MHz ", ClkFrq / 1000000);
  n = std::strlen(CPUStrBuf);
  std::snprintf(CPUStrBuf + n, size - n, "with %s of %#.2f MHz. ", CounterName,
                BusFrq / 1000000);
}
