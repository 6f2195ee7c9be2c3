// The probe: button bits as the delivered events left them, the keyboard byte
// queue with its handshake, and the time base with its test hook.
#include <vector>

#include "automation.h"
#include "dos.h"
#include "inspect.h"
#include "probe.h"
#include "script.h"
#include "timer_device.h"

#include "tests/host_machine_fixture.h"

namespace {

uint8_t PortA() { return ReadReg8(HwReg8{CIAA_PRA}); }
uint16_t Pots() { return ReadReg16(HwReg16{CUSTOM_POTGOR}); }

// What InputCheck does with the keyboard register: read, and acknowledge a byte.
uint8_t TakeKeyByte() {
  uint8_t byte = ReadReg8(HwReg8{CIAA_SDR});
  if (byte) WriteReg8(HwReg8{CIAA_SDR}, 0);
  return byte;
}

using MachineProbe = HeadlessMachine;

TEST_F(MachineProbe, ButtonBitsFollowPressAndRelease) {
  Start("");
  struct Step {
    const char *line;
    uint8_t portA;
    uint16_t pots;
  };
  const Step steps[] = {
      {"move 10 10", 0xFF, 0xFFFF},     {"press left", 0xBF, 0xFFFF},
      {"press right", 0xBF, 0xFBFF},    {"release left", 0xFF, 0xFBFF},
      {"press middle", 0xFF, 0xFAFF},   {"release right", 0xFF, 0xFEFF},
      {"release middle", 0xFF, 0xFFFF}, {"click 20 20", 0xFF, 0xFFFF},
  };
  for (const Step &step : steps) {
    host::QueueScript(step.line);
    EXPECT_EQ(PortA(), step.portA) << step.line;
    EXPECT_EQ(Pots(), step.pots) << step.line;
  }
}

TEST_F(MachineProbe, RightAmigaDownIsSeenOnceInArrivalOrder) {
  Start("");
  host::QueueScript("key ramiga+m");
  uint8_t m = 0;
  ASSERT_TRUE(host::RawKeyOf('m', m));
  // Unacknowledged, the byte stays.
  EXPECT_EQ(ReadReg8(HwReg8{CIAA_SDR}), 0x31);
  EXPECT_EQ(ReadReg8(HwReg8{CIAA_SDR}), 0x31);
  std::vector<uint8_t> seen;
  for (uint8_t b; (b = TakeKeyByte()) != 0;) seen.push_back(b);
  EXPECT_EQ(seen, (std::vector<uint8_t>{0x31, KeyboardByte(m), KeyboardByte(m | 0x80),
                                        KeyboardByte(0xE7)}));
  EXPECT_EQ(TakeKeyByte(), 0);
  // A plain key never reads as Right-Amiga going down.
  host::QueueScript("key m");
  EXPECT_EQ(TakeKeyByte(), KeyboardByte(m));
  EXPECT_EQ(TakeKeyByte(), KeyboardByte(m | 0x80));
}

TEST_F(MachineProbe, AFullKeyQueueDropsItsOldestBytes) {
  Start("");
  // Ten keys, twenty bytes: the four oldest (1 and 2, down and up) are lost.
  host::QueueScript("key 1\nkey 2\nkey 3\nkey 4\nkey 5\nkey 6\nkey 7\nkey 8\nkey 9\nkey 0\n");
  std::vector<uint8_t> seen;
  for (uint8_t b; (b = TakeKeyByte()) != 0;) seen.push_back(b);
  ASSERT_EQ(seen.size(), 16u);
  uint8_t three = 0, zero = 0;
  ASSERT_TRUE(host::RawKeyOf('3', three));
  ASSERT_TRUE(host::RawKeyOf('0', zero));
  EXPECT_EQ(seen.front(), KeyboardByte(three));
  EXPECT_EQ(seen.back(), KeyboardByte(zero | 0x80));
}

TEST(MachineTimeBase, TheHookFeedsBothHalvesAndCanBeRemoved) {
  std::vector<uint64_t> readings = {0x00000001FFFFFFFFull, 0x0000000200000003ull};
  size_t next = 0;
  host::SetTimeBaseSource([&] { return readings[next++ % readings.size()]; });
  EXPECT_EQ(ReadTimeBaseUpper(), 1u);
  EXPECT_EQ(ReadTimeBaseLower(), 3u);  // the lower half wrapped between the reads
  EXPECT_EQ(ReadTimeBaseUpper(), 1u);
  EXPECT_EQ(ReadTimeBaseLower(), 3u);

  host::SetTimeBaseSource(nullptr);
  auto read = [] {
    return static_cast<uint64_t>(ReadTimeBaseUpper()) << 32 | ReadTimeBaseLower();
  };
  uint64_t first = read();
  uint64_t later = first;
  for (int i = 0; i < 1000000 && later == first; ++i) later = read();
  EXPECT_GT(later, first) << "the processor's own counter moves";
}

using MachineFastTimeBase = HeadlessMachine;

TEST_F(MachineFastTimeBase, FollowsTheMachineTimeSoThatRunsRepeat) {
  Start("wait 100000\nmove 1 1\n");  // a line far ahead keeps waiting free
  auto read = [] {
    return static_cast<uint64_t>(ReadTimeBaseUpper()) << 32 | ReadTimeBaseLower();
  };
  TimeVal t1{}, t2{};
  const uint64_t first = read();
  GetSysTime(&t1);
  volatile double x = 1;
  for (int i = 0; i < 1000000; ++i) x = x * 1.0000001;
  EXPECT_EQ(read(), first) << "computing moves neither clock";
  Delay(20);
  GetSysTime(&t2);
  const uint64_t ticks = read() - first;
  const double seconds = (t2.Seconds - t1.Seconds) + (t2.Microseconds - t1.Microseconds) / 1e6;
  EXPECT_DOUBLE_EQ(seconds, 0.4);
  EXPECT_NEAR(ticks / seconds, 16666667.0, 3.0) << "a 66.67 MHz bus";
  Delay(50 * 60 * 10);  // ten minutes: the lower half wraps into the upper one
  EXPECT_EQ(read() - first, (400000ull + 600000000ull) * 50 / 3);
}

}  // namespace
