// The host's command line, and the script check the entry point makes before
// anything starts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "machine.h"

#include "main/options.h"

namespace {

// Feeds command lines to ParseOptions and script texts to CheckScript, and looks at the values
// they set or at the words of the error they give. Parse turns a list of strings into an argc and
// argv pair and gathers the outcome in one Parsed, so a test can state a whole command line in one
// expression. The refusals are tables of input and expected fragment, where a new case is one more
// row. No machine is started here: both functions work on an Options object and an error string
// alone.
struct Parsed {
  bool ok;
  bool help;
  host::Options options;
  std::string error;
};

Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "orvi");
  std::vector<char *> argv;
  // By reference, since the pointers must lead into args itself, which lives until Parse returns;
  // a copy would be gone after each pass.
  for (auto &a : args) argv.push_back(a.data());
  Parsed result{};
  // argv has no closing null pointer here, so the count is what ends it.
  result.ok = host::ParseOptions(static_cast<int>(argv.size()), argv.data(), result.options,
                                 result.help, result.error);
  return result;
}

TEST(MachineOptions, GoodCommandLinesSetWhatTheySay) {
  Parsed p = Parse({"--screen", "640x256x5", "--scale=3", "--headless", "--script", "s.txt",
                    "--clock", "fast", "--exit-after-script", "--attn-flags", "0x0c",
                    "--without", "cybergraphics.library", "--without=timer.device",
                    "--fail-alloc", "7"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_FALSE(p.help);
  EXPECT_EQ(p.options.screenWidth, 640);
  EXPECT_EQ(p.options.screenHeight, 256);
  EXPECT_EQ(p.options.screenDepth, 5);
  EXPECT_EQ(p.options.scale, 3);
  EXPECT_EQ(p.options.backend, host::Backend::Headless);
  EXPECT_EQ(p.options.scriptFile, "s.txt");
  EXPECT_EQ(p.options.clock, host::ClockMode::Fast);
  EXPECT_TRUE(p.options.exitAfterScript);
  EXPECT_EQ(p.options.attnFlags, 0x0C);
  // A repeated --without adds to the list in the order given, whether its value follows a space or
  // an equals sign.
  EXPECT_EQ(p.options.without,
            (std::vector<std::string>{"cybergraphics.library", "timer.device"}));
  EXPECT_EQ(p.options.failAllocAt, 7);
}

TEST(MachineOptions, DefaultsAndTheLimitsOfTheScreen) {
  Parsed none = Parse({});
  ASSERT_TRUE(none.ok);
  EXPECT_EQ(none.options.screenWidth, 1024);
  EXPECT_EQ(none.options.screenHeight, 768);
  EXPECT_EQ(none.options.screenDepth, 24);
  EXPECT_EQ(none.options.backend, host::Backend::Shown);
  EXPECT_EQ(none.options.clock, host::ClockMode::Real);
  EXPECT_EQ(none.options.attnFlags, 0x3F);
  // Sizes from 320x200 to 16384x16384 pass; the 319, 199 and 16385 of the next test lie one step
  // outside.
  for (const char *screen : {"320x200x4", "16384x16384x32", "800x600x8", "800x600x15",
                             "800x600x16", "1024x768x24"})
    EXPECT_TRUE(Parse({"--screen", screen}).ok) << screen;
  EXPECT_TRUE(Parse({"--help"}).help);
}

TEST(MachineOptions, BadCommandLinesAreRefusedNamingTheProblem) {
  struct Case {
    std::vector<std::string> args;
    const char *mention;
  };
  // Each row is refused for one reason: a size one step over a limit, a value with something left
  // over (2x), a number that needs a 17th bit (0x10000), a switch given a value (--headless=yes),
  // or two options that exclude each other (--demo with --script).
  const Case cases[] = {
      {{"--screen", "319x200x8"}, "--screen"},
      {{"--screen", "320x199x8"}, "--screen"},
      {{"--screen", "16385x200x8"}, "--screen"},
      {{"--screen", "640x480x9"}, "depth"},
      {{"--screen", "640x480x3"}, "depth"},
      {{"--screen", "640x480"}, "--screen"},
      {{"--screen", "640x480x8x1"}, "--screen"},
      {{"--screen", "-640x480x8"}, "--screen"},
      {{"--screen"}, "needs a value"},
      {{"--scale", "0"}, "--scale"},
      {{"--scale", "9"}, "--scale"},
      {{"--scale", "2x"}, "--scale"},
      {{"--clock", "slow"}, "--clock"},
      {{"--attn-flags", "0x10000"}, "--attn-flags"},
      {{"--attn-flags", "twelve"}, "--attn-flags"},
      {{"--fail-alloc", "0"}, "--fail-alloc"},
      {{"--fail-alloc", "-3"}, "--fail-alloc"},
      {{"--without", ""}, "--without"},
      {{"--frobnicate"}, "--frobnicate"},
      {{"--headless=yes"}, "--headless"},
      {{"stray"}, "stray"},
      {{"--demo", "--script", "x"}, "--script"},
  };
  for (const Case &c : cases) {
    Parsed p = Parse(c.args);
    std::string shown = testing::PrintToString(c.args);
    EXPECT_FALSE(p.ok) << shown;
    // The error has to contain the fragment, usually the option's own name, so the rest of its
    // wording may change freely.
    EXPECT_NE(p.error.find(c.mention), std::string::npos) << shown << ": " << p.error;
  }
}

TEST(MachineScriptCheck, EveryCommandOfTheLanguageIsAccepted) {
  host::Options options;
  // No window is open, so "menu 0 6" and the menu names are checked for their form alone. Names
  // may hold spaces, and ramiga++ is Right-Amiga with the + character: only the first + separates.
  options.scriptText =
      "# a comment line\n"
      "\n"
      "wait 0x10\n"
      "move 10 20   # trailing comment\n"
      "press left\n"
      "release left\n"
      "press right\n"
      "release right\n"
      "click 0x20 30\n"
      "menu 0 6\n"
      "menu Fractional Power/Set Increment Size to 0.1\n"
      "start\n"
      "key s\n"
      "key ramiga+S\n"
      "key ramiga++\n"
      "resize 400 300\n"
      "screenshot shot.png\n"
      "quit\n";
  std::string error;
  EXPECT_TRUE(host::CheckScript(options, error)) << error;
}

TEST(MachineScriptCheck, ABadLineIsNamedByItsNumber) {
  struct Case {
    const char *script;
    const char *expected;
  };
  const Case cases[] = {
      {"jump 3\n", "line 1: unknown command \"jump\""},
      {"wait 1\n\n# note\nwait\n", "line 4:"},
      {"wait -1\n", "line 1:"},
      {"wait 1.5\n", "line 1:"},
      {"wait 0x\n", "line 1:"},
      {"move 10\n", "line 1: move takes 2 arguments"},
      {"move 10 20 30\n", "line 1:"},
      {"click 10 y\n", "line 1:"},
      {"press thumb\n", "line 1: the button is left, right or middle"},
      {"press ramiga+left\n", "line 1:"},
      {"menu 0\n", "line 1: menu takes 2 arguments (or MENU/ITEM as the menus show them)"},
      {"menu Changes/\n", "line 1: a menu by name is MENU/ITEM, as the menus show them"},
      {"menu /Magnify\n", "line 1: a menu by name is MENU/ITEM"},
      {"start now\n", "line 1: start takes 0 arguments"},
      {"key\n", "line 1:"},
      {"key ab\n", "line 1:"},
      {"key ramiga+\n", "line 1:"},
      {"key meta+a\n", "line 1:"},
      {"key page-up\n", "line 1:"},
      {"wheel sideways\n", "line 1: wheel takes away or towards"},
      {"wheel away 101\n", "line 1:"},
      {"resize 0x 5\n", "line 1:"},
      {"screenshot\n", "line 1: screenshot takes a file name"},
      {"quit now\n", "line 1:"},
      {"move 1 2\nMOVE 1 2\n", "line 2:"},
  };
  for (const Case &c : cases) {
    host::Options options;
    options.scriptText = c.script;
    std::string error;
    EXPECT_FALSE(host::CheckScript(options, error)) << c.script;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.script << " gave: " << error;
  }
}

TEST(MachineScriptCheck, AScriptFileIsReadOrReportedUnreadable) {
  std::string path = testing::TempDir() + "orvi_script_check.txt";
  {
    // The inner block closes the stream, which writes out its buffer, before CheckScript opens the
    // file.
    std::ofstream out(path);
    out << "wait 2\nclick 5 5\nbogus\n";
  }
  host::Options options;
  options.scriptFile = path;
  std::string error;
  EXPECT_FALSE(host::CheckScript(options, error));
  // An error in a file names the path as well as the line; bogus stands on the third.
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;

  options.scriptFile = path + ".missing";
  EXPECT_FALSE(host::CheckScript(options, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  options.scriptFile = testing::TempDir();  // a folder is no script either
  EXPECT_FALSE(host::CheckScript(options, error));
  std::remove(path.c_str());
}

}  // namespace
