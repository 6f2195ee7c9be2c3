// Runs the whole program once, on a fresh headless machine with the fast clock,
// fed by a script. ctest runs every test in a process of its own; the program's
// state lives in program-wide variables, so one process runs the program once.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
