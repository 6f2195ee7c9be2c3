// A headless machine started for one test and stopped after it, with the lines
// of its script recorded as they are applied.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal.h"
#include "machine.h"
#include "test_machine.h"

class HeadlessMachine : public MachineTest {
 protected:
  void Start(const std::string &script, host::ClockMode clock = host::ClockMode::Fast,
             bool exitAfterScript = false) {
    host::Options options;
    options.scriptText = script;
    std::vector<std::string> extra;
    if (clock == host::ClockMode::Real) extra = {"--clock", "real"};
    if (exitAfterScript) extra.push_back("--exit-after-script");
    ASSERT_TRUE(StartMachine("640x480x8", options, extra));
    // The script's timeline starts at the program's first read of its input; these
    // tests drive the clock directly, so they start it as that read would.
    host::StartScriptClock();
    host::SetScriptObserver([this](const std::string &line) { applied.push_back(line); });
  }

  std::vector<std::string> applied;
};
