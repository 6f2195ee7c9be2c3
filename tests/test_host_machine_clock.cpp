// Program time: the script's timeline runs on the program's waiting time;
// with --clock fast the system time moves only by it, and busy polling jumps
// to the next scripted line.
#include <chrono>

#include "dos.h"
#include "exec.h"
#include "internal.h"
#include "probe.h"
#include "timer_device.h"

#include "tests/host_machine_fixture.h"

namespace {

int64_t Micros(const TimeVal &t) {
  return static_cast<int64_t>(t.Seconds) * 1000000 + t.Microseconds;
}

int64_t SysMicros() {
  TimeVal now{};
  GetSysTime(&now);
  return Micros(now);
}

using MachineClock = HeadlessMachine;

TEST_F(MachineClock, FastDelayMovesTheSystemTimeByItsTicksAndNothingElseDoes) {
  Start("wait 1000\nmove 1 1\n");
  const int64_t start = SysMicros();
  // Computing, polling with a message in between, reading the time: none of it waits.
  volatile double x = 1;
  for (int i = 0; i < 1000000; ++i) x = x * 1.0000001;
  EXPECT_EQ(SysMicros(), start);

  const auto realStart = std::chrono::steady_clock::now();
  Delay(20);
  EXPECT_EQ(SysMicros() - start, 400000);
  Delay(0);
  Delay(-5);
  EXPECT_EQ(SysMicros() - start, 400000);
  Delay(500);  // ten seconds of program time
  EXPECT_EQ(SysMicros() - start, 10400000);
  // Waiting was free: nowhere near the ten seconds it stands for.
  EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(5));
}

TEST_F(MachineClock, ALineArrivesOnceTheProgramHasWaitedItsTicks) {
  Start("wait 10\nmove 1 1\nmove 2 2\nwait 0x5\nmove 3 3\n");
  Delay(9);
  EXPECT_TRUE(applied.empty());
  Delay(1);
  EXPECT_EQ(applied, (std::vector<std::string>{"move 1 1", "move 2 2"}));
  Delay(4);
  EXPECT_EQ(applied.size(), 2u);
  EXPECT_FALSE(host::ScriptDone());
  Delay(3);  // overshooting the due time applies the line all the same
  EXPECT_EQ(applied.back(), "move 3 3");
  EXPECT_TRUE(host::ScriptDone());
}

TEST_F(MachineClock, BusyPollingJumpsToTheNextLineAfterEightEmptyPolls) {
  Start("wait 100\nmove 4 4\nwait 50\nmove 5 5\n");
  MsgPort *port = host::CreatePrivatePort();
  const int64_t start = SysMicros();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(GetMsg(port), nullptr);
  EXPECT_TRUE(applied.empty()) << "eight polls in a row are not yet a wait";
  EXPECT_EQ(SysMicros(), start);

  GetMsg(port);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(SysMicros() - start, 100 * 20000);
  GetMsg(port);
  ASSERT_EQ(applied.size(), 2u);
  EXPECT_EQ(SysMicros() - start, 150 * 20000);
  host::DeletePrivatePort(port);
}

TEST_F(MachineClock, ADelayOrAProbeReadBetweenPollsMeansNoBusyWait) {
  Start("wait 100\nmove 4 4\n");
  MsgPort *port = host::CreatePrivatePort();
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 6; ++i) GetMsg(port);
    if (round % 2) Delay(1);
    else ReadReg8(HwReg8{CIAA_PRA});
  }
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(host::WaitedMicros(), 2 * 20000);  // only the two Delay(1)
  host::DeletePrivatePort(port);
}

TEST_F(MachineClock, RealClockBusyPollingSleepsAndCountsTheSleepAsWaiting) {
  Start("wait 2\nmove 4 4\n", host::ClockMode::Real);
  MsgPort *port = host::CreatePrivatePort();
  const auto realStart = std::chrono::steady_clock::now();
  // 40 ms of program waiting is reached only by sleeping about 1 ms a poll.
  int polls = 0;
  while (applied.empty() && polls < 10000) {
    GetMsg(port);
    ++polls;
  }
  EXPECT_EQ(applied.size(), 1u);
  EXPECT_GE(host::WaitedMicros(), 40000);
  EXPECT_GE(std::chrono::steady_clock::now() - realStart, std::chrono::milliseconds(40));
  EXPECT_GT(polls, 8 + 10) << "each poll past the eighth sleeps only about a millisecond";
  host::DeletePrivatePort(port);
}

TEST_F(MachineClock, RealClockTimeIsTheHostsAndDelaySleeps) {
  Start("", host::ClockMode::Real);
  const int64_t host = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  EXPECT_NEAR(static_cast<double>(SysMicros()), static_cast<double>(host), 2e6);
  const int64_t before = SysMicros();
  Delay(3);
  EXPECT_GE(SysMicros() - before, 60000 - 1000);
  EXPECT_EQ(host::WaitedMicros(), 60000);
}

// After the script the program waits for whoever drives it, in real time;
// once the run is asked to end (the script's quit, --exit-after-script, the
// desktop window closed) nothing is waited for, and with the fast clock the
// waits before the program ends are free. The real clock still sleeps them.
TEST_F(MachineClock, FastWaitsOfARunThatEndsAreFreeAfterTheScript) {
  Start("");
  host::CloseRequest(false);
  const int64_t start = SysMicros();
  const auto realStart = std::chrono::steady_clock::now();
  Delay(250);  // five seconds of program time
  EXPECT_EQ(SysMicros() - start, 5000000);
  EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::milliseconds(2500));
}

TEST_F(MachineClock, RealWaitsOfARunThatEndsStillSleep) {
  Start("", host::ClockMode::Real);
  host::CloseRequest(false);
  const auto sleepStart = std::chrono::steady_clock::now();
  Delay(3);
  EXPECT_GE(std::chrono::steady_clock::now() - sleepStart, std::chrono::milliseconds(59));
}

TEST_F(MachineClock, QueuedLinesCountTheirWaitsFromNow) {
  Start("");
  Delay(30);  // the script is over; program time goes on
  host::QueueScript("move 1 1\nwait 5\nmove 2 2\n");
  EXPECT_EQ(applied, (std::vector<std::string>{"move 1 1"}));
  Delay(4);
  EXPECT_EQ(applied.size(), 1u);
  Delay(1);
  EXPECT_EQ(applied.back(), "move 2 2");
}

}  // namespace
