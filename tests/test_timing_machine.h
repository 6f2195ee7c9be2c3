// A headless machine for the timing tests, stopped at the end of the test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine.h"
#include "test_machine.h"

class TimingMachine : public MachineTest {
 protected:
  void Start(host::ClockMode clock, const std::vector<std::string> &without = {}) {
    host::Options options;
    options.without = without;
    ASSERT_TRUE(StartMachine("1024x768x24", options,
                             {"--clock", clock == host::ClockMode::Real ? "real" : "fast"}));
  }
};
