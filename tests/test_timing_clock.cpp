// The processor clock: the time-base reading, the arithmetic of the two
// measurements and the description.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "exec.h"
#include "inspect.h"
#include "test_timing_machine.h"
#include "timer_device.h"

#include "shared/system.h"
#include "timing/clock.h"
#include "timing/timer.h"

namespace {

#if defined(__x86_64__)
const std::string Cpu = "x86-64 ", Counter = "TSC";
#elif defined(__aarch64__)
const std::string Cpu = "AArch64 ", Counter = "system counter";
#elif defined(__powerpc__)
const std::string Cpu = "PowerPC ", Counter = "bus clock";
#else
const std::string Cpu = "", Counter = "time counter";
#endif

void SetReadings(uint64_t first, uint64_t second) {
  Time1Hi = static_cast<uint32_t>(first >> 32);
  Time1Lo = static_cast<uint32_t>(first);
  Time2Hi = static_cast<uint32_t>(second >> 32);
  Time2Lo = static_cast<uint32_t>(second);
}

TEST(TimingClock, BusClockIsFourTimesTheTimeBase) {
  struct Case {
    uint64_t first, second;
    double seconds, timeBase;
  };
  const Case cases[] = {
      {1000, 1000 + 6666667, 0.4, 16666667.5},
      // Across a wrap of the lower half the 64-bit difference still counts.
      {0x00000003FFFFFF00ull, 0x0000000400000100ull, 0.5, 1024},
      {0xFFFFFFFFFFFFFF00ull, 0x0000000000000100ull, 0.25, 2048},
  };
  for (const Case &c : cases) {
    SetReadings(c.first, c.second);
    ElTime = c.seconds;
    BusClock();
    EXPECT_DOUBLE_EQ(ClkFrq, c.timeBase);
    EXPECT_DOUBLE_EQ(BusFrq, 4 * c.timeBase);
  }
}

TEST(TimingClock, ProcessorClockInHalfStepsOfTheBusClock) {
  // The busy loop counts 19,660,800 cycles; a ratio q of processor to bus clock
  // means a loop of 19,660,800 / (q * BusFrq) seconds.
  struct Case {
    double ratio, reported;
  };
  const Case cases[] = {{3.30, 3.0}, {3.34, 3.5}, {2.0, 2.0}, {2.5, 2.5},
                        {4.0, 4.0},  {4.5, 4.5}, {0.4, 0.0}, {7.35 / 2, 3.5}};
  for (const Case &c : cases) {
    BusFrq = 66666668;
    ElTime = 19660800 / (c.ratio * BusFrq);
    CPUClock();
    EXPECT_DOUBLE_EQ(ClkFrq, c.reported * BusFrq) << "ratio " << c.ratio;
  }
}

TEST(TimingClock, DescriptionOfAMeasuredClock) {
  // A time base of 16,666,667 Hz and a loop of 0.084258 s: r = 7.35, k = 7.
  SetReadings(0, 16666667);
  ElTime = 1;
  BusClock();
  EXPECT_DOUBLE_EQ(BusFrq, 66666668);
  ElTime = 0.084258;
  CPUClock();
  EXPECT_DOUBLE_EQ(ClkFrq, 233333338);
  CPUStuff();
  EXPECT_EQ(std::string(CPUStrBuf),
            Cpu + "CPU at 233.33 MHz with " + Counter + " of 66.67 MHz. ");
}

// No elapsed time (no timer, or a clock that did not move) measures nothing:
// no division by zero, and the text says so.
TEST(TimingClock, UnmeasurableClocks) {
  SetReadings(0, 16666667);
  ElTime = 0;
  BusClock();
  EXPECT_EQ(BusFrq, 0);
  EXPECT_EQ(ClkFrq, 0);
  CPUClock();
  EXPECT_EQ(ClkFrq, 0);
  CPUStuff();
  EXPECT_EQ(std::string(CPUStrBuf), Cpu + "CPU clock could not be measured. ");

  BusFrq = 66666668;
  for (double loop : {0.0, 1e-300}) {
    ElTime = loop;
    CPUClock();
    EXPECT_EQ(ClkFrq, 0) << "loop of " << loop << " s";
  }
  CPUStuff();
  EXPECT_EQ(std::string(CPUStrBuf), Cpu + "CPU clock not measured, with " + Counter +
                                        " of 66.67 MHz. ");
}

using TimingClockMachine = TimingMachine;

// A reading whose lower half wraps between the two reads of the upper half is
// taken again; without that it would be 2^32 ticks off.
TEST_F(TimingClockMachine, ReadingAcrossAWrapIsRepeated) {
  Start(host::ClockMode::Fast);
  const uint64_t readings[] = {0x4FFFFFFFEull, 0x500000003ull, 0x500000004ull,
                               0x500000005ull, 0x500000006ull, 0x500000007ull};
  size_t next = 0;
  host::SetTimeBaseSource([&] { return readings[next < 5 ? next++ : 5]; });
  TimeGet();
  EXPECT_EQ(TimeHi, 5u);
  EXPECT_EQ(TimeLo, 6u);
  EXPECT_EQ(next, 5u) << "two upper halves and a lower one per attempt";
}

// The whole measurement on the fast clock, with a time base of 16,666,667 Hz
// that follows the machine's time and wraps its lower half during the pause.
// The pause is 0.4 s of machine time; the busy loop takes none, so the
// processor clock cannot be measured, and the task's priority is restored.
TEST_F(TimingClockMachine, MeasurementOnTheFastClock) {
  Start(host::ClockMode::Fast);
  OpenTimer();
  MyTask = FindTask(nullptr);
  const int8_t priority = MyTask->Pri;
  TimeVal t0;
  GetSysTime(&t0);
  auto micros = [t0] {
    TimeVal t;
    GetSysTime(&t);
    return (static_cast<uint64_t>(t.Seconds) - t0.Seconds) * 1000000 + t.Microseconds -
           t0.Microseconds;
  };
  constexpr uint64_t offset = 0x100000000ull - 3000000;
  auto base = [](uint64_t us) { return offset + us * 16666667 / 1000000; };
  std::vector<int> priorities;
  host::SetTimeBaseSource([&] {
    priorities.push_back(MyTask->Pri);
    return base(micros());
  });
  ClockGet();
  const double ticks = static_cast<double>(base(400000) - base(0));
  EXPECT_DOUBLE_EQ(BusFrq, 4 * (ticks / 0.4));
  EXPECT_EQ(ClkFrq, 0);
  EXPECT_EQ(ElTime, 0);
  EXPECT_EQ(MyTask->Pri, priority);
  ASSERT_FALSE(priorities.empty());
  for (int p : priorities) EXPECT_EQ(p, 20);
  CPUStuff();
  EXPECT_EQ(std::string(CPUStrBuf), Cpu + "CPU clock not measured, with " + Counter +
                                        " of 66.67 MHz. ");
  CloseTimer();
}

// Injected readings: a time base of 16,666,667 Hz that follows a system time
// of the test's own, which moves by the length of each measured interval (the
// pause, then each busy loop) at the interval's first reading. A loop of
// 0.084258 s reads 233.33 MHz; one interrupted for half its run (twice as long)
// alone would read 100.00 MHz, and must not lower the line wherever it falls.
TEST_F(TimingClockMachine, AnInterruptedLoopDoesNotLowerTheClock) {
  const double loop = 0.084258;
  const std::vector<std::vector<double>> runs = {
      {2 * loop}, {loop, 2 * loop}, {loop, loop, loop, loop, 2 * loop}};
  for (const std::vector<double> &loops : runs) {
    SCOPED_TRACE(testing::Message() << "first loops " << loops.size() << ", last of "
                                    << loops.back() << " s");
    Start(host::ClockMode::Fast);
    OpenTimer();
    MyTask = FindTask(nullptr);
    int64_t now = 1700000000LL * 1000000;
    size_t reads = 0;
    auto interval = [&](size_t n) {
      if (n == 0) return 0.4;
      return n - 1 < loops.size() ? loops[n - 1] : loop;
    };
    host::SetSystemTimeSource([&] {
      int64_t reading = now;
      if (reads % 2 == 0) now += static_cast<int64_t>(interval(reads / 2) * 1e6 + 0.5);
      reads++;
      return reading;
    });
    host::SetTimeBaseSource([&] { return static_cast<uint64_t>(now) * 50 / 3; });
    ClockGet();
    CPUStuff();
    EXPECT_EQ(std::string(CPUStrBuf),
              Cpu + "CPU at 233.33 MHz with " + Counter + " of 66.67 MHz. ");
    EXPECT_GE(reads, 4u) << "the pause and at least one loop";
    CloseTimer();
    StopMachine();
  }
  // The interrupted loop on its own.
  ElTime = 2 * loop;
  CPUClock();
  EXPECT_NEAR(ClkFrq, 100e6, 1e3);
}

// On the real clock the busy loop's chain of 19.6 million dependent steps
// cannot finish in less than 2 ms on any processor of 10 GHz or less: the loop
// is not folded away.
TEST_F(TimingClockMachine, BusyLoopTakesRealTime) {
  Start(host::ClockMode::Real);
  OpenTimer();
  TimeStart();
  TimeGet2(1.5);
  TimeElapsed();
  EXPECT_GE(ElTime, 0.0019);
  uint64_t first = (static_cast<uint64_t>(Time1Hi) << 32) | Time1Lo;
  uint64_t second = (static_cast<uint64_t>(Time2Hi) << 32) | Time2Lo;
  EXPECT_GT(second, first);
  CloseTimer();
}

}  // namespace
