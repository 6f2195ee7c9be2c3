// Scripts whose waits add up past what the timeline can count: the parser refuses
// them at the line that goes too far, instead of letting the due times wrap round
// and run later lines before earlier ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script.h"

namespace {

TEST(FaultsScript, WaitsBeyondTheTimelineAreRefusedAtTheirLine) {
  // 2^31 - 1 ticks a line: some 215,000 such lines reach the end of int64_t.
  const int longWaits = 230000;
  std::string text;
  for (int i = 0; i < longWaits; ++i) text += "wait 0x7FFFFFFF\nclick 1 1\n";
  std::vector<host::ScriptLine> lines;
  std::string error;
  const bool good = host::ParseScriptText(text, "long.txt", 0, lines, error);
  for (size_t i = 1; i < lines.size(); ++i)
    ASSERT_GE(lines[i].dueMicros, lines[i - 1].dueMicros) << "line " << lines[i].number;
  ASSERT_FALSE(good);
  EXPECT_NE(error.find("script long.txt, line "), std::string::npos) << error;
  EXPECT_NE(error.find(": the waits add up to too long a time"), std::string::npos) << error;
  const int badLine = std::stoi(error.substr(error.find(" line ") + 6));
  EXPECT_EQ(badLine % 2, 1) << "the refused line is a wait";
  EXPECT_GT(badLine, 2 * 100000) << "waits of many years are still taken";
}

TEST(FaultsScript, ALongButCountableTimelineIsKept) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "wait 0x7FFFFFFF\n";
  text += "quit\n";
  std::vector<host::ScriptLine> lines;
  std::string error;
  ASSERT_TRUE(host::ParseScriptText(text, "", 500, lines, error)) << error;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].dueMicros, 500 + 1000 * int64_t{0x7FFFFFFF} * 20000);
}

}  // namespace
