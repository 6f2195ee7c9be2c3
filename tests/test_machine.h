// Starting and stopping a headless machine for a test, the same way in every
// fixture: the options as the command line gives them, a failure to start that
// says why, and a stop that tells what the test's code left allocated. Also the
// libraries and windows as the program's display setup opens them, and
// MachineTest, the one machine fixture every area's fixture builds on.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "automation.h"
#include "exec.h"
#include "inspect.h"
#include "intuition.h"
#include "machine.h"

#include "display/windows.h"
#include "main/options.h"
#include "palette/palette.h"
#include "shared/screen.h"
#include "shared/system.h"

// The "WxHxD" text the --screen option takes.
inline std::string ScreenText(int width, int height, int depth) {
  return std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
}

// Options for a headless machine on the fast clock with a screen of "WxHxD",
// followed by extra command-line options (which may override those), parsed onto
// options: fields set beforehand that the command line does not name stay.
inline testing::AssertionResult HeadlessOptions(const std::string &screen,
                                                const std::vector<std::string> &extra,
                                                host::Options &options) {
  std::vector<std::string> args = {"orvi", "--headless", "--clock", "fast", "--screen", screen};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char *> argv;
  for (auto &a : args) argv.push_back(a.data());
  bool help = false;
  std::string error;
  if (!host::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, help, error))
    return testing::AssertionFailure() << "bad options: " << error;
  return testing::AssertionSuccess();
}

inline testing::AssertionResult MachineStarts(const host::Options &options) {
  std::string error;
  if (!host::MachineStart(options, error))
    return testing::AssertionFailure() << "machine did not start: " << error;
  return testing::AssertionSuccess();
}

// The headless machine of HeadlessOptions, started.
inline testing::AssertionResult StartHeadless(const std::string &screen,
                                              const std::vector<std::string> &extra = {},
                                              host::Options options = {}) {
  testing::AssertionResult parsed = HeadlessOptions(screen, extra, options);
  return parsed ? MachineStarts(options) : parsed;
}

// For a step whose failure the caller handles itself (it returns false rather
// than ending the test): reports why the step failed and tells whether it went well.
inline bool Succeeded(const testing::AssertionResult &step) {
  if (!step) ADD_FAILURE() << step.message();
  return static_cast<bool>(step);
}

// Stops the machine; what is left allocated then is the fault `leftover` names.
inline void StopMachineClean(const char *leftover) {
  EXPECT_EQ(host::MachineStop(), 0) << leftover;
}

// The libraries display setup reads, opened as the program opens them, with the
// palette option the program starts with. False when graphics did not open.
inline bool OpenDisplayLibraries() {
  GfxBase = reinterpret_cast<GraphicsLibrary *>(OpenLibrary("graphics.library", 0));
  CyberGfxBase = OpenLibrary("cybergraphics.library", 40);
  PalOpt = 3;
  return GfxBase != nullptr;
}

// Closes every window and frees every table the program code made for the
// screen, and forgets the screen, so that the next test starts as a fresh run.
inline void CloseProgramScreens() {
  if (WBScreen && OldColorTable) WBScreen->ViewPort.ColorMap->ColorTable = OldColorTable;
  ScreensClose();
  if (NewColorTable) FreeMem(NewColorTable, static_cast<uint32_t>(TableSize));
  NewColorTable = nullptr;
  ColorTable32 = nullptr;
  OldColorTable = nullptr;
  NumColors = TopCol = 0;
  TableSize = 0;
  BPP = 0;
  SDepth = 0;
  WBScreen = nullptr;
}

inline void CloseDisplayLibraries() {
  if (CyberGfxBase) CloseLibrary(CyberGfxBase);
  if (GfxBase) CloseLibrary(&GfxBase->Lib);
  CyberGfxBase = nullptr;
  GfxBase = nullptr;
}

// The one machine fixture: a headless machine started for a test and stopped
// after it (or when the test starts another), with what a test may have set on
// it undone first (the script observer, the time sources) and what the
// program's display code made closed (its windows, tables and libraries), so
// that tests also pass one after another in one process.
class MachineTest : public testing::Test {
 protected:
  // The machine of HeadlessOptions(screen, extra) over options.
  bool StartMachine(const std::string &screen, host::Options options = {},
                    const std::vector<std::string> &extra = {}) {
    StopMachine();
    started_ = Succeeded(StartHeadless(screen, extra, options));
    return started_;
  }

  // With leftover, what is left allocated is the fault it names.
  void StopMachine(const char *leftover = nullptr) {
    if (!started_) return;
    started_ = false;
    host::SetScriptObserver(nullptr);
    host::SetTimeBaseSource(nullptr);
    host::SetSystemTimeSource(nullptr);
    CloseProgramScreens();
    CloseDisplayLibraries();
    if (leftover)
      StopMachineClean(leftover);
    else
      host::MachineStop();
  }

  void TearDown() override { StopMachine(); }

  bool MachineRunning() const { return started_; }

 private:
  bool started_ = false;
};
