// A headless machine for the timing tests, stopped at the end of the test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspect.h"
#include "machine.h"
#include "test_machine.h"

class TimingMachine : public testing::Test {
 protected:
  void Start(host::ClockMode clock, const std::vector<std::string> &without = {}) {
    host::Options options;
    ASSERT_TRUE(HeadlessOptions("1024x768x24", {}, options));
    options.clock = clock;
    options.without = without;
    ASSERT_TRUE(MachineStarts(options));
    started_ = true;
  }
  void TearDown() override {
    host::SetTimeBaseSource(nullptr);
    host::SetSystemTimeSource(nullptr);
    if (started_) host::MachineStop();
  }
  bool started_ = false;
};
