// The file commands in whole runs of the program, picked from the Project menu:
// Save Parm, a change of view and Load Parm give the same image again; Load Parm
// without a file or with a damaged one leaves the view as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "automation.h"
#include "machine.h"
#include "scenario.h"
#include "test_files_machine.h"

#include "display/windows.h"
#include "shared/iteration.h"
#include "shared/view.h"

namespace {

// The start click and the first image.
constexpr const char *Begin = "wait 50\nstart\nwait 100\n";

// A menu pick, after a click on the drawing window's drag bar makes it the
// active window again.
std::string Pick(int menu, int item) {
  return "click 200 5\nmenu " + std::to_string(menu) + " " + std::to_string(item) + "\nwait 1\n";
}

struct View {
  double xc, yc, factor, dx;
  int32_t maxCnt;
  int16_t power;
  static View Now() { return {XCenter, YCenter, Factor, DX, MaxCnt, Power}; }
  bool operator==(const View &o) const {
    return xc == o.xc && yc == o.yc && factor == o.factor && dx == o.dx &&
           maxCnt == o.maxCnt && power == o.power;
  }
};

// A run in a temporary folder of its own, with the view and the drawing area as
// they are at each marker line ("move 1000 N").
struct Session {
  ScenarioResult result;
  std::vector<View> views;
  std::vector<Rgb> images;
  Bytes prm;
};

Session RunSession(const std::string &script, const Bytes *prmBefore = nullptr) {
  Session s;
  const auto home = std::filesystem::current_path();
  char pattern[] = "/tmp/orvi-files-session-XXXXXX";
  if (!mkdtemp(pattern)) {
    ADD_FAILURE() << "no temporary folder";
    return s;
  }
  std::filesystem::current_path(pattern);
  if (prmBefore) WriteAll("Mand.prm", *prmBefore);
  host::SetScriptObserver([&](const std::string &line) {
    if (line.rfind("move 1000 ", 0) != 0) return;
    s.views.push_back(View::Now());
    s.images.push_back(ShownImage());
  });
  s.result = RunProgram(script, "800x600x8");
  host::SetScriptObserver(nullptr);
  s.prm = ReadAll("Mand.prm");
  std::filesystem::current_path(home);
  std::filesystem::remove_all(pattern);
  return s;
}

TEST(FilesSession, SaveParmMagnifyLoadParmGivesTheSameImage) {
  // Save Parm (Project 4), Magnify (Changes 4) twice, Load Parm (Project 5).
  Session s = RunSession(std::string(Begin) + "move 1000 1\n" + Pick(0, 4) + Pick(2, 4) +
                         Pick(2, 4) + "move 1000 2\n" + Pick(0, 5) + "move 1000 3\n");
  ASSERT_EQ(s.result.exitCode, 0);
  EXPECT_EQ(s.result.unreleased, 0);
  EXPECT_EQ(s.result.console, "");
  ASSERT_EQ(s.views.size(), 3u);
  EXPECT_EQ(s.prm.size(), 48u);
  EXPECT_FALSE(s.views[1] == s.views[0]) << "Magnify changed nothing";
  EXPECT_TRUE(s.views[2] == s.views[0]) << "the loaded view is not the saved one";
  EXPECT_EQ(Difference(s.images[2], s.images[0]), "");
  // Restore would go back to the magnified view.
  EXPECT_EQ(LastX, s.views[1].xc);
  EXPECT_EQ(LastY, s.views[1].yc);
  EXPECT_EQ(LastFactor, s.views[1].factor);
}

TEST(FilesSession, LoadParmWithoutAFileKeepsTheView) {
  Session s = RunSession(std::string(Begin) + "move 1000 1\n" + Pick(0, 5) + "move 1000 2\n");
  ASSERT_EQ(s.result.exitCode, 0);
  EXPECT_EQ(s.result.console, "The file Mand.prm can't be found!\n");
  ASSERT_EQ(s.views.size(), 2u);
  EXPECT_TRUE(s.views[1] == s.views[0]);
  EXPECT_EQ(Difference(s.images[1], s.images[0]), "");
}

TEST(FilesSession, LoadParmOfADamagedFileKeepsTheView) {
  const Bytes damaged(40, 0);  // no Factor
  Session s = RunSession(std::string(Begin) + "move 1000 1\n" + Pick(0, 5) + "move 1000 2\n",
                  &damaged);
  ASSERT_EQ(s.result.exitCode, 0);
  EXPECT_EQ(s.result.console, "The file Mand.prm holds no usable view!\n");
  ASSERT_EQ(s.views.size(), 2u);
  EXPECT_TRUE(s.views[1] == s.views[0]);
  EXPECT_EQ(Difference(s.images[1], s.images[0]), "");
  EXPECT_EQ(s.prm, damaged);
}

}  // namespace
