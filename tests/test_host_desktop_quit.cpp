// The desktop's quit request (its close button, Ctrl-C) ends the program even
// when it comes while the colours are shown at the start, where the program
// takes a close of the drawing window only as the start click.
#include <gtest/gtest.h>

#include <string>

#include "internal.h"
#include "scenario.h"

TEST(HostDesktopQuit, AtTheColourDisplayEndsTheProgram) {
  bool wentOn = false;
  host::SetScriptObserver([&](const std::string &line) {
    if (line == "move 0 0") host::DesktopQuit();  // while the colours are shown
    if (line == "move 2 2") wentOn = true;
  });
  // Without a standing request the program would idle on until the script ends;
  // with it, the request waits in the port at the first line the idle loop lets in.
  ScenarioResult run = RunProgram("wait 40\nmove 0 0\nwait 500\nmove 1 1\nwait 500\nmove 2 2\n");
  EXPECT_FALSE(wentOn) << "the program went on after the desktop asked it to end";
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.unreleased, 0);
}
