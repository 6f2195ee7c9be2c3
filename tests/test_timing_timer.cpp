// Opening and closing the timer, with and without the device, and reading the
// time through it.
#include <gtest/gtest.h>

#include "dos.h"
#include "exec.h"
#include "inspect.h"
#include "test_timing_machine.h"

#include "timing/timer.h"

namespace {

using TimingTimer = TimingMachine;

TEST_F(TimingTimer, OpenAndCloseLeaveNothingBehind) {
  Start(host::ClockMode::Fast);
  long before = host::OutstandingBlocks();
  OpenTimer();
  ASSERT_NE(tr, nullptr);
  EXPECT_EQ(TimerBase, tr->Request.Device);
  ASSERT_NE(TimerBase, nullptr);
  MsgPort *port = FindPort("MyTimer");
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port, TimerPort);
  EXPECT_EQ(port->Pri, 32);
  CloseTimer();
  EXPECT_EQ(FindPort("MyTimer"), nullptr);
  EXPECT_EQ(tr, nullptr);
  EXPECT_EQ(TimerBase, nullptr);
  EXPECT_EQ(TimerPort, nullptr);
  EXPECT_EQ(host::OutstandingBlocks(), before);
  CloseTimer();  // a second close finds nothing to release
  EXPECT_EQ(host::MemoryFaults(), 0);
}

TEST_F(TimingTimer, ElapsedTimeThroughTheDevice) {
  Start(host::ClockMode::Fast);
  OpenTimer();
  TimeStart();
  EXPECT_EQ(Secs, CurTime.Seconds);
  EXPECT_EQ(Micros, CurTime.Microseconds);
  Delay(10);
  TimeElapsed();
  EXPECT_DOUBLE_EQ(ElTime, 0.2);
  CloseTimer();
}

// A device that does not open: no request, no port left, and no time is read
// through it. Every reading is 0, and so is every interval.
TEST_F(TimingTimer, WithoutTheDevice) {
  Start(host::ClockMode::Fast, {"timer.device"});
  long before = host::OutstandingBlocks();
  OpenTimer();
  EXPECT_EQ(tr, nullptr);
  EXPECT_EQ(TimerBase, nullptr);
  EXPECT_EQ(TimerPort, nullptr);
  EXPECT_EQ(FindPort("MyTimer"), nullptr);
  EXPECT_EQ(host::OutstandingBlocks(), before);
  CurTime = {9, 9};
  TimeStart();
  EXPECT_EQ(CurTime.Seconds, 0u);
  EXPECT_EQ(CurTime.Microseconds, 0u);
  Delay(10);
  TimeElapsed();
  EXPECT_EQ(ElTime, 0);
  CloseTimer();
  EXPECT_EQ(host::OutstandingBlocks(), before);
  EXPECT_EQ(host::MemoryFaults(), 0);
}

}  // namespace
