// A headless machine started for one test and stopped after it, with the lines
// of its script recorded as they are applied.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal.h"
#include "machine.h"
#include "test_machine.h"

class HeadlessMachine : public testing::Test {
 protected:
  void Start(const std::string &script, host::ClockMode clock = host::ClockMode::Fast,
             bool exitAfterScript = false) {
    host::Options options;
    ASSERT_TRUE(HeadlessOptions("640x480x8", {}, options));
    options.clock = clock;
    options.exitAfterScript = exitAfterScript;
    options.scriptText = script;
    ASSERT_TRUE(MachineStarts(options));
    started_ = true;
    // The script's timeline starts at the program's first read of its input; these
    // tests drive the clock directly, so they start it as that read would.
    host::StartScriptClock();
    host::SetScriptObserver([this](const std::string &line) { applied.push_back(line); });
  }

  void TearDown() override {
    host::SetScriptObserver(nullptr);
    if (started_) host::MachineStop();
  }

  std::vector<std::string> applied;

 private:
  bool started_ = false;
};
