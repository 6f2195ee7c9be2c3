// A headless machine for the timing tests, stopped at the end of the test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/machine.h"

class TimingMachine : public testing::Test {
 protected:
  void Start(host::ClockMode clock, const std::vector<std::string> &without = {}) {
    host::Options options;
    options.backend = host::Backend::Headless;
    options.clock = clock;
    options.without = without;
    std::string error;
    ASSERT_TRUE(host::MachineStart(options, error)) << error;
    started_ = true;
  }
  void TearDown() override {
    host::SetTimeBaseSource(nullptr);
    if (started_) host::MachineStop();
  }
  bool started_ = false;
};
