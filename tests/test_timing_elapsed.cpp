// The elapsed-time rule: two readings of the system time to seconds.
#include <gtest/gtest.h>

#include "timing/timer.h"

namespace {

TEST(TimingElapsed, SecondsBetweenTwoReadings) {
  struct Case {
    uint32_t startS, startUs, endS, endUs;
    double elapsed;
    uint32_t adjustedS, adjustedUs;  // CurTime after the rule
  };
  const Case cases[] = {
      {5, 250000, 5, 750000, 0.5, 5, 750000},
      {7, 999999, 8, 1, 0.000002, 7, 1000001},
      {10, 900000, 12, 100000, 1.2, 11, 1100000},
      {3, 0, 3, 0, 0, 3, 0},
      // Across the wrap of the seconds counter the unsigned differences still hold.
      {0xFFFFFFFF, 500000, 0, 250000, 0.75, 0xFFFFFFFF, 1250000},
  };
  for (const Case &c : cases) {
    Secs = c.startS;
    Micros = c.startUs;
    CurTime = {c.endS, c.endUs};
    ElapsedRule();
    EXPECT_DOUBLE_EQ(ElTime, c.elapsed) << c.startS << "." << c.startUs << " to " << c.endS
                                        << "." << c.endUs;
    EXPECT_EQ(CurTime.Seconds, c.adjustedS);
    EXPECT_EQ(CurTime.Microseconds, c.adjustedUs);
  }
}

}  // namespace
