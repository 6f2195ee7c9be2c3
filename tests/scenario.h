// Runs the whole program once, on a fresh headless machine with the fast clock,
// fed by a script, and looks at the program's state as the script's lines
// arrive. ctest runs every test in a process of its own; the program's state
// lives in program-wide variables, so one process runs the program once.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "automation.h"
#include "machine.h"
#include "test_machine.h"

#include "core/startup.h"

struct ScenarioResult {
  int exitCode = -1;
  long unreleased = -1;   // blocks the program left allocated
  std::string console;    // what the program printed on standard output
};

inline ScenarioResult RunProgram(const std::string &script,
                                 const std::string &screen = "1024x768x24",
                                 const std::vector<std::string> &extra = {}) {
  static bool ranBefore = false;
  if (ranBefore) {
    ADD_FAILURE() << "the program runs once per process: run this test through ctest";
    return {};
  }
  ranBefore = true;
  std::vector<std::string> args = {"--exit-after-script"};
  args.insert(args.end(), extra.begin(), extra.end());
  host::Options options;
  options.scriptText = script;
  if (!Succeeded(StartHeadless(screen, args, options))) return {};
  ScenarioResult result;
  testing::internal::CaptureStdout();
  result.exitCode = OrviMain(0, nullptr);
  std::fflush(stdout);
  result.unreleased = host::MachineStop();
  result.console = testing::internal::GetCapturedStdout();
  return result;
}

// One script line, and what to check (or prepare) when it arrives: the host
// calls the observer once the line's input has been delivered and before the
// program has read it, so the check sees what the lines before it have done.
// Waits are not reported; they only delay the next line.
struct Step {
  std::string line;
  std::function<void()> onArrival;
};

// Runs the steps as one script; a line the host never reports leaves its check
// (and the following) unrun, which fails the test.
inline ScenarioResult RunSteps(const std::vector<Step> &steps,
                               const std::string &screen = "1024x768x24",
                               const std::vector<std::string> &extra = {}) {
  std::string script;
  for (const Step &s : steps) script += s.line + "\n";
  size_t next = 0;
  host::SetScriptObserver([&](const std::string &line) {
    while (next < steps.size() && steps[next].line.rfind("wait", 0) == 0) next++;
    if (next < steps.size() && line == steps[next].line) {
      if (steps[next].onArrival) steps[next].onArrival();
      next++;
    }
  });
  ScenarioResult result = RunProgram(script, screen, extra);
  host::SetScriptObserver({});
  // A check that failed while the program ran wrote its message into the
  // console the run took.
  if (testing::Test::HasFailure()) std::printf("%s", result.console.c_str());
  while (next < steps.size() && steps[next].line.rfind("wait", 0) == 0) next++;
  EXPECT_EQ(steps.size(), next) << "stopped before: "
                                << (next < steps.size() ? steps[next].line : "");
  EXPECT_EQ(0, result.exitCode);
  EXPECT_EQ(0, result.unreleased);
  return result;
}

// steps and then more.
inline std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step> &more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

// The start click, the first image, and a click that gives the drawing window
// back the focus that start-up handed to the information window.
inline std::vector<Step> FirstImage(std::function<void()> onFirstImage) {
  return {{"wait 50", nullptr},
          {"click 150 150", nullptr},
          {"wait 5", nullptr},
          {"click 150 151", std::move(onFirstImage)},
          {"wait 2", nullptr}};
}
